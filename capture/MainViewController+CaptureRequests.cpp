// The entry of every photo capture: the shutter blacks out the preview, locks the control centre
// (except in burst mode) and queues the request of the shooting mode on the session queue. The
// burst and single-shot requests live here with the steps every request shares, the capture
// steps the delegates call back, and the hardware capture buttons.
#include "capture/MainViewController.h"
#include "capture/VolumeCapture.h"

#include "common/FileFormat.h"
#include "common/SettingsKey.h"
#include "capture/CaptureRequestSteps.h"
#include "capture/ErrorAlertQueue.h"
#include "capture/PhotoEncodingPipeline.h"
#include "capture/PhotoCaptureDelegate.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/HardwareButtons.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/photos/Library.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <limits>
#include <utility>

namespace main_view_controller_capture_requests {

using Self = std::shared_ptr<MainViewController>;
using Weak = std::weak_ptr<MainViewController>;
using Thumbnail = std::shared_ptr<const imaging::Image>;


// Runs `step` on the main queue with the controller, if it is still there.
void onMain(const Weak& weak, std::function<void(MainViewController&)> step) {
    dispatch::Queue::main()->async([weak, step = std::move(step)] {
        if (const auto self = weak.lock()) step(*self);
    });
}

std::shared_ptr<const gfx::Bitmap> bitmapOf(const Thumbnail& thumbnail) {
    if (!thumbnail) return nullptr;
    auto bitmap = imaging::bitmapFromImage(*thumbnail);
    if (!bitmap) return nullptr;
    return std::make_shared<const gfx::Bitmap>(std::move(*bitmap));
}

// What the burst and single-shot requests add to the built settings.
void applyQualityAndSize(MainViewController& camera, capture::PhotoSettings& settings, bool burst) {
    const bool bayerRaw = file_format::isBayerRaw(camera.fileFormatNumber());
    if (!bayerRaw) {
        settings.setPhotoQualityPrioritization(burst ? capture::PhotoQualityPrioritization::speed
                                                     : camera.currentPhotoOutput()->maxPhotoQualityPrioritization());
    }
    if (!burst && camera.requestedMaxPhotoResolution() && ui::Device::current()->isSystemVersionAtLeast(16)) {
        settings.setMaxPhotoDimensions(*camera.requestedMaxPhotoResolution());
    }
}

}  // namespace main_view_controller_capture_requests

// ---- The shutter entry ------------------------------------------------------------------------

void MainViewController::capturePhoto() {
    const ShootingMode mode = shootingModeNumber();
    // A value that names no mode has no request and leaves the preview as it is.
    if (!shooting_mode::fromNumber(shooting_mode::rawValue(mode))) {
        foundation::logDebug("No capture request for shooting mode ", shooting_mode::rawValue(mode), ".");
        return;
    }
    // A library that cannot be written (a read-only home) would lose the photo: the shutter does
    // not fire, and the user is told why.
    if (const auto library = photos::Library::shared(); !library->canBeWritten()) {
        foundation::logDebug("No capture: the photo library cannot be written.");
        ErrorAlertQueue::shared().present(photos::Library::kCannotBeWrittenMessage);
        reenableCaptureControls();
        return;
    }
    previewView->layer()->setOpacity(0);
    if (metalObject && metalObject->metalView) metalObject->metalView->layer()->setOpacity(0);
    if (shooting_mode::shutter(mode) != ShootingModeShutter::whileHeld && controlCenterContainerView)
        controlCenterContainerView->setUserInteractionEnabled(false);

    // A new hold of the shutter starts a new burst; a shot fired by the one before goes on with it.
    if (mode == ShootingMode::burst && (!std::exchange(burstGoesOn_, false) || burstIdentifier_.empty())) {
        burstIdentifier_ = foundation::UUID::random().string();
    }
    const auto self = weakSelf().lock();
    sessionQueue->async([self, mode, burst = burstIdentifier_] {
        // The camera stopped before the press's turn came (a sheet, the camera roll or the
        // background took the screen; a burst's next shot after the finger left with it): a stopped
        // camera refuses every capture, so none is asked of it, and the camera is given back.
        if (!self->session->isRunning()) {
            foundation::logDebug("No capture: the camera stopped before the shot.");
            capture_request::giveCameraBack(*self);
            return;
        }
        switch (mode) {
            case ShootingMode::burst: self->captureBurst(burst); break;
            case ShootingMode::singleShot:
            case ShootingMode::timer5:
            case ShootingMode::timer10:
            case ShootingMode::timer30: self->captureSinglePhoto(); break;
            case ShootingMode::bracket: self->captureBracket(); break;
            case ShootingMode::livePhoto: self->captureLivePhoto(); break;
            case ShootingMode::depth: self->captureDepthPhoto(); break;
            case ShootingMode::dualPhoto: self->captureDualPhoto(); break;
        }
    });
}

// ---- Burst, single shot and self-timer ----------------------------------------------------------

void MainViewController::captureBurst(const std::string& burstIdentifier) {
    capture_request::orientPhotoConnection(*this);
    const auto photoSettings = makePhotoSettings();
    main_view_controller_capture_requests::applyQualityAndSize(*this, *photoSettings, true);

    const main_view_controller_capture_requests::Weak weak = weakSelf();
    capture_request::Steps steps;
    steps.willCapture = [weak] {
        if (const auto self = weak.lock()) self->endShutterBlackout(0.1);
    };
    steps.didFinishProcessing = [weak, burstIdentifier](main_view_controller_capture_requests::Thumbnail thumbnail) {
        main_view_controller_capture_requests::onMain(weak, [thumbnail, burstIdentifier](MainViewController& camera) {
            camera.continueBurst(thumbnail, burstIdentifier);
        });
    };
    steps.completed = [weak](CaptureDelegateBase& delegate) {
        if (const auto self = weak.lock()) {
            self->captureCompleted(delegate, [weak] {
                if (const auto camera = weak.lock()) camera->reenableCaptureControlsAndCountShot();
            });
        }
    };
    capture_request::startPhotoCapture(*this, photoSettings, 1, std::move(steps), false, burstIdentifier);
}

void MainViewController::captureSinglePhoto() {
    capture_request::orientPhotoConnection(*this);
    const auto photoSettings = makePhotoSettings();
    main_view_controller_capture_requests::applyQualityAndSize(*this, *photoSettings, false);
    capture_request::startPhotoCapture(*this, photoSettings, 1, capture_request::singleShotSteps(*this), false);
}

// ---- Capture steps ----------------------------------------------------------------------------

void MainViewController::endShutterBlackout(double duration) {
    main_view_controller_capture_requests::onMain(weakSelf(),
                                                  [duration](MainViewController& camera) {
        const main_view_controller_capture_requests::Weak weak = camera.weakSelf();
        ui::View::animate(duration, [weak] {
            if (const auto self = weak.lock()) self->restorePreviewOpacity();
        });
    });
}

void MainViewController::restorePreviewOpacity() {
    previewView->layer()->setOpacity(1);
    if (metalObject && metalObject->metalView) metalObject->metalView->layer()->setOpacity(1);
}

void MainViewController::captureDidCapturePhoto() {
    if (!ui::Device::current()->isSystemVersionAtLeast(17)) return;
    main_view_controller_capture_requests::onMain(weakSelf(),
                                                  [](MainViewController& camera) { camera.reenableCaptureControls(); });
}

void MainViewController::reenableCaptureControls() {
    shutterButton->readyForNextCapture();
    shutterButton->setUserInteractionEnabled(true);
    if (controlCenterContainerView) controlCenterContainerView->setUserInteractionEnabled(true);
}

void MainViewController::captureDidFinishProcessing(std::shared_ptr<const imaging::Image> thumbnail, int badgeNumber) {
    main_view_controller_capture_requests::onMain(weakSelf(), [thumbnail,
                                                  badgeNumber](MainViewController& camera) {
        camera.cameraRollButton->setThumbnail(main_view_controller_capture_requests::bitmapOf(thumbnail), badgeNumber);
        if (!ui::Device::current()->isSystemVersionAtLeast(17)) camera.reenableCaptureControls();
    });
}

void MainViewController::continueBurst(std::shared_ptr<const imaging::Image> thumbnail, const std::string& burstIdentifier) {
    // A shot goes on only with the burst it belongs to: one that a camera switch ended (or a new
    // press replaced) takes no more photos, so that no frame comes from a camera that has not
    // settled, nor in the mode the new camera keeps.
    if (burstIdentifier != burstIdentifier_) {
        cameraRollButton->setThumbnail(main_view_controller_capture_requests::bitmapOf(thumbnail), 0);
        return;
    }
    if (shutterButton->isShutterButtonPressed()) {
        burstGoesOn_ = true;
        capturePhoto();
    } else if (volumeCapture_->volumeUpEvent) {
        foundation::logDebug("Burst Shutter Again");
        burstGoesOn_ = true;
        shutterButton->triggerShutter();
    }
    // A shot the shutter did not take (it was locked, or the mode changed) leaves the next one free.
    burstGoesOn_ = false;
    cameraRollButton->setThumbnail(main_view_controller_capture_requests::bitmapOf(thumbnail), 0);
}

void MainViewController::captureCompleted(const capture::PhotoCaptureDelegate& delegate, std::function<void()> then) {
    bool last = false;
    {
        const std::lock_guard lock(inProgressPhotoCaptureDelegatesMutex);
        for (auto entry = inProgressPhotoCaptureDelegates.begin(); entry != inProgressPhotoCaptureDelegates.end();
             ++entry) {
            if (entry->second.get() == &delegate) {
                inProgressPhotoCaptureDelegates.erase(entry);
                break;
            }
        }
        last = inProgressPhotoCaptureDelegates.empty();
    }
    // The last capture saved: what the encoders and the saves worked in goes back to the system,
    // so that a burst leaves the process as large as it found it.
    if (last) dispatch::Queue::global(dispatch::QualityOfService::utility)->async(PhotoEncodingPipeline::handBackMemory);
    dispatch::Queue::main()->async(std::move(then));
}

void MainViewController::recordCaptureInFlight(std::int64_t identifier,
                                               std::shared_ptr<capture::PhotoCaptureDelegate> delegate) {
    const std::lock_guard lock(inProgressPhotoCaptureDelegatesMutex);
    inProgressPhotoCaptureDelegates[identifier] = std::move(delegate);
}

void MainViewController::forgetCaptureInFlight(std::int64_t identifier) {
    const std::lock_guard lock(inProgressPhotoCaptureDelegatesMutex);
    inProgressPhotoCaptureDelegates.erase(identifier);
}

std::size_t MainViewController::capturesInFlightCount() {
    const std::lock_guard lock(inProgressPhotoCaptureDelegatesMutex);
    return inProgressPhotoCaptureDelegates.size();
}

void MainViewController::bracketCaptureCompleted(const capture::PhotoCaptureDelegate& delegate) {
    const main_view_controller_capture_requests::Weak weak = weakSelf();
    captureCompleted(delegate, [weak] {
        if (const auto self = weak.lock()) self->reenableCaptureControlsAndCountShot();
    });
}

void MainViewController::incrementShotCount() {
    const auto count = settings_key::shotCount.read(*settings);
    // The count stops at its largest value rather than wrapping.
    const auto next = count < std::numeric_limits<std::int64_t>::max() ? count + 1 : count;
    settings_key::shotCount.write(*settings, next);
}

void MainViewController::reenableCaptureControlsAndCountShot() {
    reenableCaptureControls();
    incrementShotCount();
}

void MainViewController::captureProcessingChanged(bool processing) {
    main_view_controller_capture_requests::onMain(weakSelf(),
                                                  [processing](MainViewController& camera) {
        camera.cameraRollButton->setWaitingAnimation(processing);
    });
}

// ---- Hardware capture buttons -------------------------------------------------------------------

void MainViewController::setUpVolumeButtonInteraction() {
    if (volumeCapture_->captureButtonsHandlerID != 0) return;
    const main_view_controller_capture_requests::Weak weak = weakSelf();
    // A press of a capture button is its press and its release. The handlers run on the pressing
    // thread; the events go to the main queue in their order.
    volumeCapture_->captureButtonsHandlerID = device::HardwareButtons::addHandler([weak](device::HardwareButton button) {
        // The interaction takes the volume buttons as well, in place of the hidden volume view:
        // volume down is its primary button (the next back camera), volume up its secondary (the
        // shutter), as the capture button's two actions are.
        const bool primary = button == device::HardwareButton::capturePrimary || button == device::HardwareButton::volumeDown;
        const bool secondary = button == device::HardwareButton::captureSecondary || button == device::HardwareButton::volumeUp;
        if (!primary && !secondary) return false;
        const auto deliver = [weak, primary](CaptureEvent::Phase phase) {
            const auto step = [weak, primary, phase] {
                const auto self = weak.lock();
                if (!self) return;
                if (primary)
                    self->handlePrimaryCaptureEvent({phase});
                else
                    self->handleSecondaryCaptureEvent({phase});
            };
            if (dispatch::RunLoop::main().isCurrent())
                step();
            else
                dispatch::Queue::main()->async(step);
        };
        deliver(CaptureEvent::Phase::began);
        deliver(CaptureEvent::Phase::ended);
        return weak.lock() != nullptr;
    });
}

void MainViewController::handlePrimaryCaptureEvent(const CaptureEvent& event) {
    if (event.phase == CaptureEvent::Phase::began) {
        volumeCapture_->volumeDownEvent = std::make_shared<CaptureEvent>(event);
        return;
    }
    volumeCapture_->volumeDownEvent.reset();
    if (event.phase == CaptureEvent::Phase::ended && !volumeCapture_->volumeUpEvent) {
        performExternalRequest("orvela://selectNextBackCamera");
    }
}

void MainViewController::handleSecondaryCaptureEvent(const CaptureEvent& event) {
    const bool whileHeld = shooting_mode::shutter(shootingModeNumber()) == ShootingModeShutter::whileHeld;
    if (event.phase == CaptureEvent::Phase::began) {
        volumeCapture_->volumeUpEvent = std::make_shared<CaptureEvent>(event);
        if (whileHeld) shutterButton->triggerShutter();
        return;
    }
    if (event.phase == CaptureEvent::Phase::ended && !volumeCapture_->volumeDownEvent && !whileHeld) shutterButton->triggerShutter();
    volumeCapture_->volumeUpEvent.reset();
}
