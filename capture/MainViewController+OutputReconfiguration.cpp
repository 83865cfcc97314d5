// Rebuilding the outputs after a choice in the quick settings or the settings sheet: the shooting
// mode (Live Photo needs the microphone, depth the depth data and mattes, dual photo the photos of
// each camera of a virtual device), the options of the settings sheet (quality prioritisation,
// portrait matte, depth preview), the file format (RAW takes no zoom), and the geotagging tile.
//
// A rebuild that touches inputs or mattes blurs the preview, stops the session and its observers,
// changes the configuration between begin and commit, restarts and fades the blur out. Session
// work runs on the session queue, interface work on the main queue. Every switch of the photo
// output is written only where the output supports it and only when it changes, so nothing is
// refused.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "capture/DeviceConfigurationLock.h"
#include "capture/PhotoSettingsFormats.h"

#include "common/AlertVC.h"
#include "artwork/ControlCenterButtonIcons.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "common/CameraFileFormats.h"
#include "common/ControlCenterButtonType.h"
#include "common/SettingsKey.h"
#include "common/StoredPhotoQuality.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoQualityPrioritization.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/ImageContext.h"
#include "platform/location/LocationManager.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace main_view_controller_output_reconfiguration {

using Weak = std::weak_ptr<MainViewController>;


// The blur's fade after a mode's rebuild, and after leaving a mode.
constexpr double kModeFade = 0.3;
constexpr double kLeaveFade = 0.2;
constexpr float kZoomRampRate = 10000;

// Runs `step` on the session queue, unless the controller has gone by then.
void onSessionQueue(MainViewController& camera, void (MainViewController::*step)()) {
    // The queued job holds only a weak pointer, so waiting work does not keep the controller
    // alive. lock() then gives a strong one that lasts for the whole step. Steps passed here take
    // no arguments; the ones that need a value, such as a quality or a matte flag, queue their own
    // lambda with that value copied in.
    camera.sessionWorkQueue()->async([weak = camera.weakSelf(), step] {
        if (const auto self = weak.lock()) ((*self).*step)();
    });
}

// The work gets the controller as its argument instead of capturing it. A lambda that captured the
// reference would outlive the weak check and could touch a destroyed controller.
void onMainQueue(MainViewController& camera, std::function<void(MainViewController&)> work) {
    dispatch::Queue::main()->async([weak = camera.weakSelf(), work = std::move(work)] {
        if (const auto self = weak.lock()) work(*self);
    });
}

// Called as the last act of a rebuild on the session queue. The removal is posted after the
// restart, so the blur still covers the preview while the session is stopped.
void fadeBlurOut(MainViewController& camera, double duration) {
    onMainQueue(camera, [duration](MainViewController& self) { self.removePreviewBlur(duration); });
}

// The camera side back after the settings sheet.
void resume(MainViewController& camera) {
    // Each settings update below ends here once, also when it finds nothing to change. A new
    // branch that returns without this call would leave the camera side paused.
    onMainQueue(camera, [](MainViewController& self) { self.setCameraPaused(false, false, false); });
}

// Opens the bracket that startFrame closes. The session stops before its observers go, and the
// configuration is left open on return, so the caller must reach a commit on every path, by
// startFrame or by a depth set-up that failed and committed already.
void stopFrame(MainViewController& camera) {
    camera.captureSession()->stopRunning();
    camera.removeObservers();
    camera.captureSession()->beginConfiguration();
}

// The mirror of stopFrame. The commit has to come before startRunning, since a capture session may
// not be started between begin and commit. The data connections are turned after the commit,
// because a rebuild may have added or removed the outputs they belong to.
void startFrame(MainViewController& camera) {
    camera.captureSession()->commitConfiguration();
    camera.turnDataConnectionsUpright();
    camera.addObservers();
    camera.captureSession()->startRunning();
}

// ProRAW came with iOS 14.3. Callers test this first and rely on short-circuiting, so an older
// system is not asked for any ProRAW property.
bool proRAWSwitchable() { return ui::Device::current()->isSystemVersionAtLeast(14, 3); }

// Used by the modes that deliver Live Photo, depth or dual photos. Support is tested before the
// enabled state, and an output that is already off gets no write.
void proRAWOff(capture::PhotoOutput& output) {
    if (proRAWSwitchable() && output.isProRAWSupported() && output.isProRAWEnabled()) output.setProRAWEnabled(false);
}

// Brings the switch in line with support in both directions: supported and off turns it on,
// unsupported and on turns it off. Called after the microphone and depth output have been removed,
// so support is read for the plain photo set-up.
void proRAWBack(capture::PhotoOutput& output) {
    if (!proRAWSwitchable()) return;
    const bool supported = output.isProRAWSupported();
    if (output.isProRAWEnabled() != supported) output.setProRAWEnabled(supported);
}

// The output's switches, each written only when it changes; an "on" becomes the output's
// support.
void setDualPhotoDelivery(capture::PhotoOutput& output, bool on) {
    // Asking for "on" can therefore switch off: with on true, support false and delivery enabled,
    // value is false, differs from the state and is written. With on false the support is not even
    // asked, because the && stops first.
    const bool value = on && output.isDualCameraDualPhotoDeliverySupported();
    if (output.isDualCameraDualPhotoDeliveryEnabled() != value) output.setDualCameraDualPhotoDeliveryEnabled(value);
}
void setConstituentPhotoDelivery(capture::PhotoOutput& output, bool on) {
    // Support depends on the session's current camera, so this is asked again at each rebuild and
    // not kept from an earlier one.
    const bool value = on && output.isVirtualDeviceConstituentPhotoDeliverySupported();
    if (output.isVirtualDeviceConstituentPhotoDeliveryEnabled() != value)
        output.setVirtualDeviceConstituentPhotoDeliveryEnabled(value);
}
void setDepthDelivery(capture::PhotoOutput& output, bool on) {
    // The mattes build on depth delivery, so callers that want both switch this on before they
    // call setMattes.
    const bool value = on && output.isDepthDataDeliverySupported();
    if (output.isDepthDataDeliveryEnabled() != value) output.setDepthDataDeliveryEnabled(value);
}
void setLivePhotoCapture(capture::PhotoOutput& output, bool on) {
    const bool value = on && output.isLivePhotoCaptureSupported();
    if (output.isLivePhotoCaptureEnabled() != value) output.setLivePhotoCaptureEnabled(value);
    // Auto-trimming follows the same value as the capture itself but is compared separately, so it
    // is corrected even when capture was already in the wanted state. Capture is written first, so
    // trimming is not switched on ahead of it.
    if (output.isLivePhotoAutoTrimmingEnabled() != value) output.setLivePhotoAutoTrimmingEnabled(value);
}
// The portrait-effects matte and the semantic segmentation mattes: as supported and all
// available ones, or off and none.
void setMattes(capture::PhotoOutput& output, bool on) {
    // Support is read at the moment of the call, so it reflects the depth delivery set before.
    // Without support the portrait matte goes off even when on is true.
    const bool matte = on && output.isPortraitEffectsMatteDeliverySupported();
    if (output.isPortraitEffectsMatteDeliveryEnabled() != matte) output.setPortraitEffectsMatteDeliveryEnabled(matte);
    // Off is expressed as an empty list. The comparison below is of whole vectors, so the same
    // types in another order count as a change and are written again.
    const auto types = on ? output.availableSemanticSegmentationMatteTypes() : std::vector<std::string>{};
    if (output.enabledSemanticSegmentationMatteTypes() != types) output.setEnabledSemanticSegmentationMatteTypes(types);
}

// Meant to run inside an open configuration: it neither begins nor commits. With no stored quality
// the output keeps its present maximum.
void qualityStep(MainViewController& camera) {
    const auto quality = StoredPhotoQuality(*camera.settings).kept();
    if (quality && *quality != camera.currentPhotoOutput()->maxPhotoQualityPrioritization())
        camera.currentPhotoOutput()->setMaxPhotoQualityPrioritization(*quality);
}

// `settings_key::portraitEffectsMatte`: the settings form changes the mattes only when the stored
// Bool differs from the matte's state; the mode form switches them on unless the Bool is false.
void matteStepSettingsForm(MainViewController& camera) {
    // stored() keeps "nothing stored" apart from false. Nothing stored leaves the mattes as they
    // are; a stored false with the matte on switches it and the segmentation mattes off; a stored
    // true with the matte already on writes nothing.
    const auto stored = settings_key::portraitEffectsMatte.stored(*camera.settings);
    if (stored && *stored != camera.currentPhotoOutput()->isPortraitEffectsMatteDeliveryEnabled())
        setMattes(*camera.currentPhotoOutput(), *stored);
}

// This form does not switch anything off: a stored false just skips the call. It must follow
// setDepthDelivery, on which matte support rests.
void matteStepModeForm(MainViewController& camera) {
    if (settings_key::portraitEffectsMatte.read(*camera.settings)) setMattes(*camera.currentPhotoOutput(), true);
}

// Looks at what the session really holds instead of a remembered flag, so the answer is right
// whichever earlier step added or removed the input.
bool hasMicrophoneInput(const capture::Session& session) {
    for (const auto& input : session.inputs()) {
        // The inputs are held by their base type, and one that is not a device input gives null
        // from the cast and is passed over.
        const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
        if (deviceInput && deviceInput->device()->deviceType() == capture::DeviceType::builtInMicrophone()) return true;
    }
    return false;
}

// True for the cameras made up of several lenses. Null counts as not virtual, so a mode choice
// without a camera takes the reconfigure branch and not the camera switch.
bool isVirtualCamera(const std::shared_ptr<capture::Device>& device) {
    if (!device) return false;
    const auto& type = device->deviceType();
    return type == capture::DeviceType::builtInDualCamera() || type == capture::DeviceType::builtInDualWideCamera() ||
           type == capture::DeviceType::builtInTripleCamera();
}

// Null when the device has no such camera at the back. The mode code uses this both to fetch a
// camera and as a plain test of whether one exists.
std::shared_ptr<capture::Device> backCamera(const capture::DeviceType& type) {
    return capture::Device::defaultDevice(type, capture::MediaType::video, capture::DevicePosition::back);
}

std::shared_ptr<capture::Device> firstBackCamera(const capture::DeviceType& type) {
    const capture::DiscoverySession discovery({type}, capture::MediaType::video, capture::DevicePosition::back);
    // front() on an empty list is undefined, hence the test first; callers get null and must check
    // it.
    return discovery.devices().empty() ? nullptr : discovery.devices().front();
}

// The three depth steps differ in whether dual-photo delivery goes off and where the depth data
// output is set up.
enum class DepthStep { frontCamera, backWideCamera, modeChange };

// The shared depth rebuild, run on the session queue with the blur already up. It takes away what
// Live Photo and dual photo had set, then turns on depth delivery, the mattes and the depth data
// output, and fades the blur whether or not the set-up succeeded.
void configureOutputsForDepth(MainViewController& camera, DepthStep step) {
    auto& output = *camera.currentPhotoOutput();
    stopFrame(camera);
    camera.removeMicrophoneInput();
    // Only modeChange keeps the dual-photo switch as it stands; the two single-camera steps turn
    // it off.
    if (step != DepthStep::modeChange) setDualPhotoDelivery(output, false);
    setLivePhotoCapture(output, false);
    // Comes after Live Photo is off and before the mattes, whose support is read later in this
    // method and depends on depth delivery.
    setDepthDelivery(output, true);
    // A failed set-up has committed the configuration itself.
    bool open = true;
    // The front camera gets its depth output before the mattes and the ProRAW switch, the back
    // cameras after them. The two conditions exclude each other, so the output is set up exactly
    // once per run.
    if (step == DepthStep::frontCamera) open = camera.configureDepthDataOutput(true);
    matteStepModeForm(camera);
    proRAWOff(output);
    if (open && step != DepthStep::frontCamera) open = camera.configureDepthDataOutput(true);
    if (open) {
        // open still true means that stopFrame's configuration is waiting for its commit, which
        // startFrame makes.
        startFrame(camera);
    } else {
        // The configuration is already closed here, so startFrame would commit a second time. Only
        // the observers and the restart remain, and without them the preview would stay frozen
        // under the fading blur.
        camera.addObservers();
        camera.captureSession()->startRunning();
    }
    fadeBlurOut(camera, kModeFade);
}

// The steps that leave Live Photo, depth or dual photo with a preview renderer up.
void restoreOutputs(MainViewController& camera, bool restoresFrameDuration) {
    // Returns the session to plain photos: depth output and microphone go, ProRAW comes back where
    // supported. The Live Photo and depth switches of the photo output are not touched here.
    stopFrame(camera);
    camera.removeDepthDataOutput();
    camera.removeMicrophoneInput();
    proRAWBack(*camera.currentPhotoOutput());
    startFrame(camera);
    // A strong copy, so the device tested here is the one configured below even if videoDevice is
    // changed meanwhile.
    const auto device = camera.videoDevice;
    if (restoresFrameDuration && device) {
        const auto depthFormat = device->activeDepthDataFormat();
        const auto format = device->activeFormat();
        // Only the first frame-rate range of the depth format is consulted. No depth format, or
        // one without ranges, skips the whole frame-duration step.
        if (depthFormat && !depthFormat->videoSupportedFrameRateRanges().empty()) {
            const auto duration = depthFormat->videoSupportedFrameRateRanges().front().minFrameDuration();
            // A duration the video format cannot run at is left alone.
            const auto& ranges = format ? format->videoSupportedFrameRateRanges()
                                        : std::vector<capture::FrameRateRange>{};
            // For example, a depth minimum of 1/30 s fits a video range from 1/60 s to 1/2 s and
            // is set. A video range that starts at 1/24 s does not contain it, so the duration is
            // left alone. With no active video format the list is empty and nothing fits.
            const bool fits = std::any_of(ranges.begin(), ranges.end(), [&](const capture::FrameRateRange& range) {
                return range.minFrameDuration() <= duration && duration <= range.maxFrameDuration();
            });
            if (fits) {
                // The device may be configured only while it is locked. If the lock cannot be had,
                // the old duration stays and the rebuild still finishes with its fade.
                const DeviceConfigurationLock lock(*device, DeviceConfigurationLock::FailureLog::debug);
                if (lock) device->setActiveVideoMinFrameDuration(duration);
            }
        }
    }
    fadeBlurOut(camera, kLeaveFade);
}

// The once-only notice of the high-quality formats: its settings key, icon and text.
struct HighQualityNotice {
    // Set to true once the notice has been presented, which is what makes it appear only once per
    // format.
    SettingsKey<bool> key;
    ControlCenterButtonType icon;
    const char* body;
    // The note for translators, handed to localizedString together with the body.
    const char* comment;
};

// The two high-quality formats have separate keys, so seeing the JPEG notice does not silence the
// HEIF one. Any other format gives nullopt, which ends the picker's work early.
std::optional<HighQualityNotice> highQualityNotice(FileFormat fileFormat) {
    if (fileFormat == FileFormat::jpgHigh)
        return HighQualityNotice{settings_key::jpegHiWarning, ControlCenterButtonType::quickSettingsJPEGHI,
                                 "Save JPEG photos with minimized compression levels for highest quality. Image file "
                                 "sizes may increase significantly.",
                                 "Alert message displayed when JPEG-HI file format is selected."};
    if (fileFormat == FileFormat::heifHigh)
        return HighQualityNotice{settings_key::heifHiWarning, ControlCenterButtonType::quickSettingsHEIFHI,
                                 "Save HEIF photos with minimized compression levels for highest quality. Image file "
                                 "sizes may increase significantly.",
                                 "Alert message displayed when HEIF-HI file format is selected."};
    return std::nullopt;
}

}  // namespace main_view_controller_output_reconfiguration

// ---- The settings sheet ----------------------------------------------------------------------

void MainViewController::updatePhotoQualityPrioritization() {
    // The comparison is made before queueing, so an unchanged quality costs no session
    // configuration and the camera resumes at once. The value is copied into the job, which does
    // not read the settings again.
    const auto quality = StoredPhotoQuality(*settings).kept();
    if (quality && *quality != photoOutput->maxPhotoQualityPrioritization()) {
        sessionQueue->async([weak = weakSelf(), quality = *quality] {
            if (const auto self = weak.lock()) self->applyPhotoQualityPrioritization(quality);
        });
        return;
    }
    main_view_controller_output_reconfiguration::resume(*this);
}

void MainViewController::applyPhotoQualityPrioritization(capture::PhotoQualityPrioritization prioritization) {
    // A single switch changes here, so the session keeps running and no blur is laid; begin and
    // commit are enough.
    session->beginConfiguration();
    photoOutput->setMaxPhotoQualityPrioritization(prioritization);
    session->commitConfiguration();
    main_view_controller_output_reconfiguration::resume(*this);
}

void MainViewController::updatePortraitEffectsMatteDelivery() {
    // Without depth delivery the matte setting has nothing to act on, so only the quality is
    // looked at. The same fallback serves an unchanged matte, which makes this the entry point
    // that covers both settings.
    if (!photoOutput->isDepthDataDeliveryEnabled()) {
        updatePhotoQualityPrioritization();
        return;
    }
    const auto stored = settings_key::portraitEffectsMatte.stored(*settings);
    if (stored && *stored != photoOutput->isPortraitEffectsMatteDeliveryEnabled()) {
        sessionQueue->async([weak = weakSelf(), enabled = *stored] {
            if (const auto self = weak.lock()) self->applyPortraitEffectsMatteDelivery(enabled);
        });
        return;
    }
    updatePhotoQualityPrioritization();
}

void MainViewController::applyPortraitEffectsMatteDelivery(bool enabled) {
    session->beginConfiguration();
    // When both settings changed, the quality is applied here too, within the same begin and
    // commit. updatePhotoQualityPrioritization is not called on this path, so without this line
    // the new quality would be lost until the next update.
    main_view_controller_output_reconfiguration::qualityStep(*this);
    main_view_controller_output_reconfiguration::setMattes(*photoOutput, enabled);
    session->commitConfiguration();
    main_view_controller_output_reconfiguration::resume(*this);
}

// Brings quality, mattes and depth output up to date in one configuration, without stopping the
// session. Unlike the mode rebuilds it follows the settings form, so a stored false can switch the
// mattes off.
void MainViewController::enableDepthPreviewOutputs() {
    session->beginConfiguration();
    main_view_controller_output_reconfiguration::qualityStep(*this);
    main_view_controller_output_reconfiguration::matteStepSettingsForm(*this);
    // A failed set-up has committed the configuration itself.
    if (configureDepthDataOutput(false)) session->commitConfiguration();
    // Runs after the configuration is closed on either path, since the connection of a newly added
    // depth output has to be turned as well.
    turnDataConnectionsUpright();
    main_view_controller_output_reconfiguration::resume(*this);
}

void MainViewController::disableDepthPreviewOutputs() {
    session->beginConfiguration();
    main_view_controller_output_reconfiguration::qualityStep(*this);
    main_view_controller_output_reconfiguration::matteStepSettingsForm(*this);
    // Removal reports no failure, so the commit below is unconditional, unlike in
    // enableDepthPreviewOutputs.
    removeDepthDataOutput();
    session->commitConfiguration();
    main_view_controller_output_reconfiguration::resume(*this);
}

// ---- Shooting modes --------------------------------------------------------------------------

void MainViewController::reconfigureForLivePhoto() {
    // The blur goes up before the rebuild is queued. The queued step must end by fading it, or the
    // preview would stay blurred.
    addPreviewBlur();
    main_view_controller_output_reconfiguration::onSessionQueue(*this,
        &MainViewController::configureOutputsForLivePhoto);
    removeDualPhotoOverlay();
}

void MainViewController::configureOutputsForLivePhoto() {
    auto& output = *photoOutput;
    main_view_controller_output_reconfiguration::stopFrame(*this);
    // What conflicts with Live Photo goes off first, because setLivePhotoCapture reads its support
    // at the moment it is called; switched on earlier, it could find capture unsupported and stay
    // off.
    main_view_controller_output_reconfiguration::setDualPhotoDelivery(output, false);
    main_view_controller_output_reconfiguration::setDepthDelivery(output, false);
    main_view_controller_output_reconfiguration::setMattes(output, false);
    main_view_controller_output_reconfiguration::setLivePhotoCapture(output, true);
    main_view_controller_output_reconfiguration::proRAWOff(output);
    // The microphone supplies the sound of the Live Photo's movie. It is added inside the open
    // configuration, so the session restarts with it in place.
    addLivePhotoMicrophoneInput();
    removeDepthDataOutput();
    main_view_controller_output_reconfiguration::startFrame(*this);
    main_view_controller_output_reconfiguration::fadeBlurOut(*this,
        main_view_controller_output_reconfiguration::kModeFade);
}

void MainViewController::configureOutputsForFrontDepth() { main_view_controller_output_reconfiguration::configureOutputsForDepth(*this, main_view_controller_output_reconfiguration::DepthStep::frontCamera); }

void MainViewController::configureOutputsForBackWideDepth() {
    main_view_controller_output_reconfiguration::configureOutputsForDepth(*this,
        main_view_controller_output_reconfiguration::DepthStep::backWideCamera);
}

void MainViewController::configureOutputsForModeChange() { main_view_controller_output_reconfiguration::configureOutputsForDepth(*this, main_view_controller_output_reconfiguration::DepthStep::modeChange); }

// The depth choice for a device with none of the triple, dual-wide and dual cameras at the back.
// It either rebuilds around the wide-angle camera in use or switches to it.
void MainViewController::reconfigureForBackWideCamera() {
    const auto wide = main_view_controller_output_reconfiguration::backCamera(capture::DeviceType::builtInWideAngleCamera());
    // A device without a back wide-angle camera has no depth mode to offer here.
    if (!wide) return;
    // Shared pointers compare by object, so this asks whether the very same device is in use. If
    // so there is no camera switch to trigger a rebuild, and it must be queued here.
    if (wide == videoDevice) {
        addPreviewBlur();
        main_view_controller_output_reconfiguration::onSessionQueue(*this,
            &MainViewController::configureOutputsForBackWideDepth);
        return;
    }
    // The switch rebuilds the outputs itself.
    changeCamera(wide, capture::DevicePosition::back, 1.0);
    // Only the picker's list follows here; the camera itself was changed above. There may be no
    // picker on screen.
    if (cameraPicker)
        cameraPicker->updateCameraList(capture::DeviceType::builtInWideAngleCamera().rawValue(),
                                       capture::DevicePosition::back, false);
}

// Used when the wanted depth camera is already active. Only the outputs change, so no camera
// switch takes place.
void MainViewController::reconfigureForShootingModeChange() {
    foundation::logDebug("CHANGE MODE");
    addPreviewBlur();
    main_view_controller_output_reconfiguration::onSessionQueue(*this,
        &MainViewController::configureOutputsForModeChange);
}

void MainViewController::reconfigureForDualPhoto() {
    addPreviewBlur();
    main_view_controller_output_reconfiguration::onSessionQueue(*this,
        &MainViewController::configureOutputsForDualPhoto);
}

void MainViewController::configureOutputsForDualPhoto() {
    auto& output = *photoOutput;
    // This step expects a virtual camera to be active already, as constituent photo delivery is a
    // feature of virtual devices; picker3ValueChanged checks that before it queues the rebuild.
    main_view_controller_output_reconfiguration::stopFrame(*this);
    removeMicrophoneInput();
    main_view_controller_output_reconfiguration::proRAWOff(output);
    // The matte only where the output supports it; turning depth delivery off next takes it
    // with it.
    main_view_controller_output_reconfiguration::setMattes(output, true);
    main_view_controller_output_reconfiguration::setDepthDelivery(output, false);
    main_view_controller_output_reconfiguration::setLivePhotoCapture(output, false);
    // Asked after depth and Live Photo have gone off, so support is judged for the set-up in which
    // the dual photos will be taken.
    main_view_controller_output_reconfiguration::setConstituentPhotoDelivery(output, true);
    removeDepthDataOutput();
    main_view_controller_output_reconfiguration::startFrame(*this);
    if (const auto device = videoDevice) {
        const DeviceConfigurationLock lock(*device, DeviceConfigurationLock::FailureLog::debug);
        // If the lock fails, the zoom stays as it was and dual photo mode is entered all the same.
        if (lock) device->setVideoZoomFactor(1.0);
    }
    // Overlay and blur go in one job on the main queue, in this order, so the overlay is in place
    // before the preview clears.
    main_view_controller_output_reconfiguration::onMainQueue(*this, [](MainViewController& self) {
        self.addDualPhotoOverlay();
        self.removePreviewBlur(main_view_controller_output_reconfiguration::kModeFade);
    });
}

void MainViewController::switchToBackCamera(const capture::DeviceType& type) {
    const auto device = main_view_controller_output_reconfiguration::firstBackCamera(type);
    // Without such a camera, or with it already in use, nothing happens: no switch, no rebuild and
    // no change in the picker.
    if (!device || device == videoDevice) return;
    changeCamera(device, capture::DevicePosition::back, 1.0);
    if (cameraPicker) cameraPicker->updateCameraList(type.rawValue(), capture::DevicePosition::back, false);
}

// The way back to plain photos from Live Photo, depth or dual photo when the active camera is not
// a virtual one. What has to be undone is judged by the preview renderer: the depth filter had a
// frame duration tied to the depth format, other renderers did not.
void MainViewController::reconfigureForDepthMode() {
    if (const auto renderer = metalObject) {
        addPreviewBlur();
        main_view_controller_output_reconfiguration::onSessionQueue(*this,
            renderer->filterType == MetalObject::depthBlurFilter
                                  ? &MainViewController::restoreOutputsAfterDepthPreview
                                  : &MainViewController::restoreOutputsWithPreviewRenderer);
    } else {
        // It lays the blur itself, and only when it has work to do.
        main_view_controller_output_reconfiguration::onSessionQueue(*this,
            &MainViewController::restoreOutputsWithoutPreviewRenderer);
    }
    removeDualPhotoOverlay();
}

void MainViewController::restoreOutputsAfterDepthPreview() { main_view_controller_output_reconfiguration::restoreOutputs(*this, true); }

void MainViewController::restoreOutputsWithPreviewRenderer() { main_view_controller_output_reconfiguration::restoreOutputs(*this, false); }

void MainViewController::restoreOutputsWithoutPreviewRenderer() {
    auto& output = *photoOutput;
    const bool microphone = main_view_controller_output_reconfiguration::hasMicrophoneInput(*session);
    // ProRAW counts as work only if it is supported and currently off. Without a microphone and
    // with ProRAW already on, or unsupported, the method returns before the session is stopped, so
    // the preview does not flicker.
    const bool proRAWToRestore = main_view_controller_output_reconfiguration::proRAWSwitchable() && output.isProRAWSupported() && !output.isProRAWEnabled();
    if (!microphone && !proRAWToRestore) return;
    // Posted before the fade at the end of this method. The main queue keeps its order, so the
    // blur cannot be added after its own removal and stay on.
    main_view_controller_output_reconfiguration::onMainQueue(*this,
        [](MainViewController& self) { self.addPreviewBlur(); });
    main_view_controller_output_reconfiguration::stopFrame(*this);
    if (microphone) removeMicrophoneInput();
    main_view_controller_output_reconfiguration::proRAWBack(output);
    main_view_controller_output_reconfiguration::startFrame(*this);
    main_view_controller_output_reconfiguration::fadeBlurOut(*this,
        main_view_controller_output_reconfiguration::kLeaveFade);
}

// ---- File format and geotagging --------------------------------------------------------------

void MainViewController::rampZoomBackToOne() {
    const auto device = videoDevice;
    // A factor of 1 needs no ramp, and returning here avoids taking the device lock. A factor of
    // 2.5, say, goes on to the ramp.
    if (!device || device->videoZoomFactor() <= 1) return;
    const DeviceConfigurationLock lock(*device, DeviceConfigurationLock::FailureLog::debug);
    if (lock) device->rampToVideoZoomFactor(1.0,
                                            main_view_controller_output_reconfiguration::kZoomRampRate);
}

// Only 1 means on; 0, 2 or any other tile value means off.
void MainViewController::setGeoLocationOn(int tileValue) { geoLocationOn = tileValue == 1; }

void MainViewController::readStoredGeoLocationOn() {
    // The same rule as for the tile: the stored number is compared with 1, not tested for being
    // non-zero.
    geoLocationOn = settings_key::geoLocationOn.read(*settings) == 1;
}

// ---- The quick-settings pickers --------------------------------------------------------------

void MainViewController::picker2ValueChanged(FileFormat fileFormat) {
    foundation::logDebug("picker2ValueChanged : ", file_format::rawValue(fileFormat));
    // Its badge (or the quick-settings button's icon) follows with a pulse.
    fileFormats_->set(fileFormat, true);

    // The ultra-wide camera (or the second telephoto's zoom) keeps its own format while the back
    // camera's is RAW, which it cannot take.
    bool storesForCamera = true;
    CameraFileFormats formats(*settings);
    // Both cases share the ultraWide slot of the stored formats. A missing device fails the first
    // test but can still match by its zoom factor.
    const bool ultraWideLike =
        (videoDevice && videoDevice->deviceType() == capture::DeviceType::builtInUltraWideCamera()) ||
        nativeZoomFactor == 2.0;
    if (ultraWideLike) {
        // With Bayer RAW kept for the back camera, choosing HEIF here stores HEIF for ultraWide
        // only and the back camera stays on RAW. With JPEG kept, HEIF is stored for both. With
        // nothing kept for the back camera, only the ordinary slot below is written.
        if (const auto back = formats.kept(FormatCamera::back)) {
            formats.keep(fileFormat, FormatCamera::ultraWide);
            if (file_format::isBayerRaw(*back)) storesForCamera = false;
        }
    }
    if (storesForCamera) {
        // No device counts as the back camera.
        const bool front = videoDevice && videoDevice->position() == capture::DevicePosition::front;
        formats.keep(fileFormat, front ? FormatCamera::front : FormatCamera::back);
    }

    // RAW is taken without zoom, so the zoom returns to 1. The device work goes to the session
    // queue, where it cannot cut into a rebuild in progress.
    if (file_format::isBayerRaw(fileFormat)) main_view_controller_output_reconfiguration::onSessionQueue(*this, &MainViewController::rampZoomBackToOne);

    const auto notice = main_view_controller_output_reconfiguration::highQualityNotice(fileFormat);
    // Everything below concerns the one-time notice, so work that must happen for every format
    // belongs above this line.
    if (!notice || notice->key.isSet(*settings)) return;
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 1.0;
    auto icon = gfx::renderImage({64, 64}, scale, false, [&] {
        drawControlCenterButtonIcon(notice->icon, gfx::Rect(0, 0, 64, 64), false);
    });
    const auto alert = app::AlertVC::make(ui::Image::withBitmap(std::move(icon)), std::nullopt,
                                          resources::localizedString(notice->body, notice->comment),
                                          resources::localizedString("CONTINUE", "Alert button title."), std::nullopt,
                                          64, 0);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    // The alert acts as its own transitioning delegate, which together with the custom style lets
    // it draw its own presentation.
    alert->setTransitioningDelegate(alert);
    present(alert, true);
    // Written as soon as the notice is presented, not when it is dismissed, so choosing the format
    // again while it is open shows no second one.
    notice->key.write(*settings, true);
    // The notice speaks of this format only: once another is set it closes, and the observation
    // goes with the next notice.
    const std::weak_ptr<app::AlertVC> shownNotice = alert;
    // The observation holds the alert weakly and does not prolong its life. Assigning the member
    // replaces the observation of the previous notice, so at most one is followed at a time.
    highQualityNoticeFollow_ = fileFormats_->observe([shownNotice, fileFormat](FileFormat format, bool) {
        if (format == fileFormat) return;
        const auto shown = shownNotice.lock();
        // dismiss is called only on an alert that is still presented and not already closing, for
        // the user may have pressed the button first.
        if (shown && shown->presentingViewController() && !shown->isBeingDismissed()) shown->dismiss(true);
    });
}

void MainViewController::picker3ValueChanged(ShootingMode shootingMode) {
    foundation::logDebug("picker3ValueChanged ", shooting_mode::rawValue(shootingMode));
    // The model is set before the outputs are touched. The steps below work with the device copied
    // next, so one choice is judged against one camera throughout.
    shootingModes_->set(shootingMode, true);
    const auto device = videoDevice;
    const auto wideType = capture::DeviceType::builtInWideAngleCamera();

    // A value that names no mode changes no output.
    if (!shooting_mode::fromNumber(shooting_mode::rawValue(shootingMode))) return;

    switch (shooting_mode::output(shootingMode)) {
        case ShootingModeOutput::photo:
            // A virtual camera is left for the wide-angle one, and changeCamera rebuilds the
            // outputs on the way. Any other camera stays, and only its outputs are changed.
            if (main_view_controller_output_reconfiguration::isVirtualCamera(device))
                switchToBackCamera(wideType);
            else
                reconfigureForDepthMode();
            if (activePreviewVC == ActivePreviewViewController::exposureVC) removeTapFocusShape();
            return;
        case ShootingModeOutput::livePhoto:
            // The same split as for photo, but the camera that stays gets the Live Photo rebuild.
            if (main_view_controller_output_reconfiguration::isVirtualCamera(device))
                switchToBackCamera(wideType);
            else
                reconfigureForLivePhoto();
            return;
        case ShootingModeOutput::depth: {
            // Depth is chosen separately for each side. With no device neither branch runs, and
            // only the overlay and the shortcut below are dealt with.
            if (device && device->position() == capture::DevicePosition::front) {
                if (device->deviceType() == capture::DeviceType::builtInTrueDepthCamera()) {
                    addPreviewBlur();
                    main_view_controller_output_reconfiguration::onSessionQueue(*this,
                        &MainViewController::configureOutputsForFrontDepth);
                } else {
                    // The front camera in use gives no depth here, so the TrueDepth camera is
                    // looked for. If there is none, the present camera and its outputs stay.
                    const capture::DiscoverySession discovery({capture::DeviceType::builtInTrueDepthCamera()},
                                                              capture::MediaType::video, capture::DevicePosition::front);
                    if (!discovery.devices().empty() && discovery.devices().front() != device)
                        changeCamera(discovery.devices().front(), capture::DevicePosition::front, 1.0);
                }
            } else if (device && device->position() == capture::DevicePosition::back) {
                // The depth camera: the stored choice on a device with a triple camera (the dual camera
                // when there is none), else the dual-wide or the dual camera.
                std::optional<capture::DeviceType> depthType;
                // The triple camera is asked for first because a device that has it can also have
                // a dual or dual-wide camera; tested later, it would be hidden by them and the
                // stored choice would never be read.
                if (main_view_controller_output_reconfiguration::backCamera(capture::DeviceType::builtInTripleCamera())) {
                    depthType = capture::DeviceType(settings_key::depthModeCameraChoice.read(*settings));
                } else if (main_view_controller_output_reconfiguration::backCamera(capture::DeviceType::builtInDualWideCamera())) {
                    depthType = capture::DeviceType::builtInDualWideCamera();
                } else if (main_view_controller_output_reconfiguration::backCamera(capture::DeviceType::builtInDualCamera())) {
                    depthType = capture::DeviceType::builtInDualCamera();
                }
                // None of the three exists, so depth falls to the wide-angle camera.
                if (!depthType) {
                    reconfigureForBackWideCamera();
                } else if (device->deviceType() == *depthType) {
                    reconfigureForShootingModeChange();
                } else if (const auto depthCamera = main_view_controller_output_reconfiguration::backCamera(*depthType)) {
                    // Reached when another camera is active. If the stored choice names a type
                    // this device lacks, backCamera gives null and nothing is switched.
                    changeCamera(depthCamera,
                                 capture::DevicePosition::back, 1.0);
                    if (cameraPicker) {
                        // The picker is told one of two types only: a dual-wide choice is listed
                        // as itself, and any other, the triple camera included, is listed as the
                        // dual camera.
                        const auto& listed = *depthType == capture::DeviceType::builtInDualWideCamera()
                                                 ? capture::DeviceType::builtInDualWideCamera()
                                                 : capture::DeviceType::builtInDualCamera();
                        cameraPicker->updateCameraList(listed.rawValue(), capture::DevicePosition::back, false);
                    }
                }
            }
            // Done for each way through the depth case, also where the camera did not change,
            // since the overlay belongs to dual photo alone.
            removeDualPhotoOverlay();
            donateShortcut(shooting_mode::facts(ShootingMode::depth).activityName, "Depth Mode", {"depth", "map", "portrait", "effects", "matte", "blur"});
            return;
        }
        case ShootingModeOutput::dualCamera: {
            donateShortcut(shooting_mode::facts(ShootingMode::dualPhoto).activityName, "Dual Photo Mode", {"dual", "photo", "telephoto", "wide-angle", "double"});
            // The first of the triple, dual-wide and dual cameras the device has at the back.
            for (const auto* type : {&capture::DeviceType::builtInTripleCamera(), &capture::DeviceType::builtInDualWideCamera(),
                                     &capture::DeviceType::builtInDualCamera()}) {
                // The first type present decides, because the return below ends the search: a
                // device with triple and dual cameras uses the triple one and the dual is not
                // tried.
                if (!main_view_controller_output_reconfiguration::backCamera(*type)) continue;
                if (device && device->deviceType() == *type) {
                    reconfigureForDualPhoto();
                } else if (const auto camera = main_view_controller_output_reconfiguration::firstBackCamera(*type); camera && camera != device) {
                    changeCamera(camera, capture::DevicePosition::back,
                                 1.0);
                    if (cameraPicker) cameraPicker->updateCameraList(type->rawValue(), capture::DevicePosition::back, false);
                    // The rebuild branch puts the overlay up in its own last step. This branch
                    // changes the camera instead, so it queues the overlay itself.
                    main_view_controller_output_reconfiguration::onMainQueue(*this,
                        [](MainViewController& self) { self.addDualPhotoOverlay(); });
                }
                return;
            }
            // Without any of the three cameras at the back the outputs stay as they are.
            return;
        }
    }
}
