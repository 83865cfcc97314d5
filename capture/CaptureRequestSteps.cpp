/*
 * Turns built photo settings into a running capture. The values that go into the photo are read
 * from the controller when the request is made, so a setting changed later affects only later
 * requests. The delegate made from the request is recorded in the in-flight table and then handed
 * to the photo output. Its progress comes back through step closures that hold the controller
 * weakly. If the output refuses, the record is undone and the screen is given back on the main
 * queue.
 */
#include "capture/CaptureRequestSteps.h"
#include "common/SettingsKey.h"

#include "capture/MainViewController.h"
#include "capture/PhotoCaptureDelegate.h"
#include "platform/capture/Connection.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/ui/Device.h"


namespace capture_request {

namespace capture_request_steps {

using Weak = std::weak_ptr<MainViewController>;

}  // namespace capture_request_steps

// Device and video landscape are named from opposite sides, so the two cases cross: landscapeLeft
// gives landscapeRight and the reverse. The portrait cases map straight across.
capture::VideoOrientation photoOrientation(MainViewController& camera) {
    // A device turned with its top to the left has its home side on the right: the photo's
    // landscape right.
    switch (ui::Device::current()->orientation()) {
        case ui::DeviceOrientation::portrait: return capture::VideoOrientation::portrait;
        case ui::DeviceOrientation::portraitUpsideDown: return capture::VideoOrientation::portraitUpsideDown;
        case ui::DeviceOrientation::landscapeLeft: return capture::VideoOrientation::landscapeRight;
        case ui::DeviceOrientation::landscapeRight: return capture::VideoOrientation::landscapeLeft;
        // These three leave the switch without an answer, and the screen's orientation below
        // decides.
        case ui::DeviceOrientation::unknown:
        case ui::DeviceOrientation::faceUp:
        case ui::DeviceOrientation::faceDown: break;
    }
    return camera.currentStillImageOrientation();
}

// Sets the connection only and captures nothing, so it has to run before the capture it is meant
// for.
void orientPhotoConnection(MainViewController& camera) {
    if (!camera.currentPhotoOutput()) return;
    if (const auto connection = camera.currentPhotoOutput()->connection(capture::MediaType::video))
        connection->setVideoOrientation(photoOrientation(camera));
}

// The delegate keeps these closures for the whole capture, so each holds the controller weakly and
// does nothing once it is gone. The Live Photo step stays empty.
Steps singleShotSteps(MainViewController& camera) {
    const capture_request_steps::Weak weak = camera.weakSelf();
    Steps steps;
    steps.willCapture = [weak] {
        if (const auto self = weak.lock()) self->endShutterBlackout(0.3);
    };
    steps.didCapture = [weak] {
        if (const auto self = weak.lock()) self->captureDidCapturePhoto();
    };
    steps.didFinishProcessing = [weak](std::shared_ptr<const imaging::Image> thumbnail) {
        if (const auto self = weak.lock()) self->captureDidFinishProcessing(std::move(thumbnail), 0);
    };
    steps.completed = [weak](CaptureDelegateBase& delegate) {
        if (const auto self = weak.lock()) {
            // The counting closure locks the weak pointer again instead of taking `self`, so
            // holding it does not keep the controller alive.
            self->captureCompleted(delegate, [weak] {
                if (const auto owner = weak.lock()) owner->incrementShotCount();
            });
        }
    };
    steps.processing = [weak](bool processing) {
        if (const auto self = weak.lock()) self->captureProcessingChanged(processing);
    };
    return steps;
}

std::string softwareText() {
    const auto info = foundation::Bundle::infoDictionary();
    std::string version;
    // A missing entry or one that is not a string leaves the version empty: "2.1" gives "Orvela
    // 2.1", no version gives "Orvela " with its trailing space.
    if (const auto* value = info.find("CFBundleShortVersionString")) version = value->stringValue().value_or("");
    return "Orvela " + version;
}

std::optional<std::string> copyrightText(MainViewController& camera) {
    if (!camera.settings) return std::nullopt;
    return settings_key::copyright.stored(*camera.settings);
}

std::optional<foundation::ValueDictionary> gpsDictionary(MainViewController& camera) {
    if (!camera.geoLocationOn) return std::nullopt;
    // Before the first fix and the first heading there is nothing to write: the photo gets no GPS
    // block at all rather than one holding a version number alone. A heading alone still tells
    // which way the camera looked, so it is written.
    auto dictionary = camera.copyGPSDictionary();
    // A position needs both coordinates. With a heading alone, `located` is false but the
    // direction lets the dictionary through; with a latitude alone and no heading, nothing is
    // returned.
    const bool located = dictionary.contains(imaging::property::gps::latitude) &&
                         dictionary.contains(imaging::property::gps::longitude);
    if (!located && !dictionary.contains(imaging::property::gps::imgDirection)) return std::nullopt;
    return dictionary;
}

// The photo count, depth mark and burst identifier keep their defaults of 1, false and empty;
// startPhotoCapture() sets them afterwards.
CaptureRequest makeRequest(MainViewController& camera, std::shared_ptr<const capture::PhotoSettings> settings,
                           Steps steps) {
    CaptureRequest request;
    request.settings = std::move(settings);
    request.fileFormatNumber = camera.fileFormatNumber();
    request.softwareKeyForTiff = softwareText();
    request.copyrightKeyForTiff = copyrightText(camera);
    request.gpsDictionary = gpsDictionary(camera);
    request.colorSpace = camera.workingColorSpace();
    request.steps = std::move(steps);
    return request;
}

// The delegate is returned even when the output refused the capture. Its entry has then already
// left the in-flight table, so a returned delegate is no proof that a capture is running.
std::shared_ptr<PhotoCaptureDelegate> startPhotoCapture(MainViewController& camera,
                                                        const std::shared_ptr<capture::PhotoSettings>& settings,
                                                        int photoCount, Steps steps, bool isDepthPhoto,
                                                        const std::string& burstIdentifier) {
    CaptureRequest request = makeRequest(camera, settings, std::move(steps));
    request.photoCount = photoCount;
    request.isDepthPhoto = isDepthPhoto;
    request.burstIdentifier = burstIdentifier;
    // The delegate is built from the finished request, so the three fields above must be set
    // before this line.
    auto delegate = std::make_shared<PhotoCaptureDelegate>(request);
    recordAndCapture(camera, settings, delegate);
    return delegate;
}

void recordAndCapture(MainViewController& camera, const std::shared_ptr<capture::PhotoSettings>& settings,
                      const std::shared_ptr<capture::PhotoCaptureDelegate>& delegate) {
    const auto identifier = settings->uniqueID();
    // Recorded before the capture call, because callbacks come on another thread and a completion
    // could otherwise arrive before its entry exists.
    camera.recordCaptureInFlight(identifier, delegate);
    if (const auto started = camera.currentPhotoOutput()->capturePhoto(settings, delegate); !started) {
        foundation::logDebug("Error capturing photo: ", started.error());
        // A refused capture will not complete, so its entry must go here. Left in the table, it
        // would hold CapturesInFlightTask until its time limit.
        camera.forgetCaptureInFlight(identifier);
        giveCameraBack(camera);
    }
}

void giveCameraBack(MainViewController& camera) {
    const capture_request_steps::Weak weak = camera.weakSelf();
    // Requests run on the session queue, but the preview and controls belong to the main queue.
    // The call returns before they are restored, and the controller is locked only when the block
    // runs, as it may be gone by then.
    dispatch::Queue::main()->async([weak] {
        const auto self = weak.lock();
        if (!self) return;
        self->restorePreviewOpacity();
        self->reenableCaptureControls();
    });
}

}  // namespace capture_request
