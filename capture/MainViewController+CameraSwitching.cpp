// Switching the running session to another camera in three hops: the main queue freezes the
// interface and saves what belongs to the camera being left; the session queue swaps the input,
// restores the new camera's zoom, shooting mode and file format and rebuilds the photo output for
// that mode; the main queue then brings the controls in line and gives the interface back.
//
// Also the lens choices of the camera screen (switchCamera), and the small services of the camera
// screen the switch relies on: the flash button, the dual-photo frame, the notch badge and the
// focus magnifier.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "capture/DeviceConfigurationLock.h"
#include "capture/DepthFrameDuration.h"
#include "capture/PhotoSettingsFormats.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/CameraFileFormats.h"
#include "common/KeptShootingModes.h"
#include "common/SettingsKey.h"
#include "common/StoredPhotoQuality.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/Device.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace main_view_controller_camera_switching {

using Type = ControlCenterButtonType;

constexpr double kSecondTelephotoZoom = 2.0;

bool isBack(const std::shared_ptr<capture::Device>& device) {
    return device && device->position() == capture::DevicePosition::back;
}

using photo_settings_formats::heifOrJPG;

// The photo output's switches are written only where they change, so that turning off what a
// camera cannot do is never a refused write.
void setLivePhoto(capture::PhotoOutput& output, bool on) {
    on = on && output.isLivePhotoCaptureSupported();
    if (output.isLivePhotoCaptureEnabled() != on) output.setLivePhotoCaptureEnabled(on);
    if (output.isLivePhotoAutoTrimmingEnabled() != on) output.setLivePhotoAutoTrimmingEnabled(on);
}

void setPortraitMatte(capture::PhotoOutput& output, bool on) {
    on = on && output.isPortraitEffectsMatteDeliverySupported();
    if (output.isPortraitEffectsMatteDeliveryEnabled() != on) output.setPortraitEffectsMatteDeliveryEnabled(on);
}

void setDepthDelivery(capture::PhotoOutput& output, bool on) {
    on = on && output.isDepthDataDeliverySupported();
    if (!on) setPortraitMatte(output, false);
    if (output.isDepthDataDeliveryEnabled() != on) output.setDepthDataDeliveryEnabled(on);
}

void setConstituentDelivery(capture::PhotoOutput& output, bool on) {
    on = on && output.isVirtualDeviceConstituentPhotoDeliverySupported();
    if (output.isVirtualDeviceConstituentPhotoDeliveryEnabled() != on)
        output.setVirtualDeviceConstituentPhotoDeliveryEnabled(on);
}

void setProRAW(capture::PhotoOutput& output, bool on) {
    on = on && output.isProRAWSupported();
    if (output.isProRAWEnabled() != on) output.setProRAWEnabled(on);
}

bool isSystemAtLeast(int major, int minor = 0) { return ui::Device::current()->isSystemVersionAtLeast(major, minor); }

// The shooting mode a back camera takes from the stored one: dual photo needs a virtual camera,
// depth a dual camera or a wide-angle camera whose photos carry depth.
ShootingMode backShootingMode(std::optional<ShootingMode> stored, const capture::Device& camera,
                              const capture::PhotoOutput& output, bool* fellBack) {
    *fellBack = false;
    if (!stored) return ShootingMode::singleShot;
    const auto& type = camera.deviceType();
    using T = capture::DeviceType;
    bool cameraServes = true;
    switch (shooting_mode::output(*stored)) {
        case ShootingModeOutput::photo:
        case ShootingModeOutput::livePhoto: break;
        case ShootingModeOutput::depth:
            cameraServes = type == T::builtInDualWideCamera() || type == T::builtInDualCamera() ||
                           (type == T::builtInWideAngleCamera() && output.isDepthDataDeliverySupported());
            break;
        case ShootingModeOutput::dualCamera:
            cameraServes = type == T::builtInTripleCamera() || type == T::builtInDualWideCamera() || type == T::builtInDualCamera();
            break;
    }
    if (!cameraServes) {
        *fellBack = true;
        return ShootingMode::singleShot;
    }
    return *stored;
}

// ---- The open manual screen ---------------------------------------------------------------------

// Stops the adjustment in progress on the open manual screen and keeps the camera's reports from
// it until the switch is over.
void closeAdjustment(MainViewController& camera) {
    switch (camera.activePreviewVC) {
        case ActivePreviewViewController::whiteBalanceVC:
            if (const auto& screen = camera.activeWhiteBalanceScreen()) {
                screen->setCanTakeStatusUpdates(false);
                screen->setListenToScroll(false);
                // A drag or pinch in progress ends, and an open gray card closes.
                screen->endTouchesInProgress();
                screen->closeGrayCard();
            }
            break;
        case ActivePreviewViewController::exposureVC:
            if (const auto& screen = camera.isoDurationScreenVC) {
                screen->setCanTakeStatusUpdates(false);
                // The clipping preview closes with its state: the switch would otherwise drop
                // its renderer (or keep it over a depth preview) behind the screen's back.
                screen->cancelAdjustment(true);
            }
            break;
        case ActivePreviewViewController::focusVC:
            if (const auto& screen = camera.focusScreenVC) {
                screen->setCanTakeStatusUpdates(false);
                screen->cancelAdjustment(true);
                if (camera.settings) settings_key::focusPeakingViewVisible.remove(*camera.settings);
                if (camera.magnifierIsUp()) {
                    screen->setIsMagnifierPresent(false);
                    camera.hideMagnifier(true);
                }
            }
            break;
        default:
            if (const auto& screen = camera.activeExposureScreen()) {
                screen->setCanTakeStatusUpdates(false);
                // The clipping preview closes and its button goes out with it.
                screen->cancelAdjustment(true);
            }
            break;
    }
}

// The open manual screen reads the new camera again and takes the camera's reports again; on a
// notched phone the control strip follows the camera's mode of that screen.
void refreshManualScreen(MainViewController& camera) {
    const auto device = camera.videoDevice;
    std::function<void(ControlStripView&)> stripUpdate;
    switch (camera.activePreviewVC) {
        case ActivePreviewViewController::whiteBalanceVC:
            if (const auto& screen = camera.activeWhiteBalanceScreen()) {
                if (device) {
                    screen->updateFromDevice(true);
                    stripUpdate = [mode = device->whiteBalanceMode()](ControlStripView& strip) { strip.updateButtonStates(mode); };
                }
                screen->setCanTakeStatusUpdates(true);
            }
            break;
        case ActivePreviewViewController::exposureVC:
            if (const auto& screen = camera.isoDurationScreenVC) {
                // The new camera's ranges and values; the rulers move there.
                screen->updateFromDevice(true);
                if (device) stripUpdate = [mode = device->exposureMode()](ControlStripView& strip) { strip.updateButtonStates(mode); };
                screen->setCanTakeStatusUpdates(true);
            }
            break;
        case ActivePreviewViewController::focusVC:
            if (const auto& screen = camera.focusScreenVC) {
                if (device) {
                    screen->updateFromDevice(true);
                    stripUpdate = [mode = device->focusMode()](ControlStripView& strip) { strip.updateButtonStates(mode); };
                }
                screen->setCanTakeStatusUpdates(true);
            }
            break;
        default:
            if (const auto& screen = camera.activeExposureScreen()) {
                screen->updateFromDevice(true);
                if (device) stripUpdate = [mode = device->exposureMode()](ControlStripView& strip) { strip.updateButtonStates(mode); };
                screen->setCanTakeStatusUpdates(true);
                // The ISO and duration read-outs are fed by the camera's reports of a change; a
                // new camera whose values hold still would leave the former one's shown.
                camera.isoChanged();
                camera.exposureDurationChanged();
            }
            break;
    }
    if (camera.isNotchedPhone && camera.controlStripView && stripUpdate) stripUpdate(*camera.controlStripView);
}

// ---- Lens choices -------------------------------------------------------------------------------

struct LensChoice {
    capture::DeviceType type;
    capture::DevicePosition position;
    double zoomFactor;
    // The camera counts as in use when it is current at this zoom factor (none: at any zoom).
    std::optional<double> inUseAtZoom;
    // Written under `settings_key::depthModeCameraChoice` afterwards.
    bool isDepthChoice = false;
};

std::optional<LensChoice> lensChoice(Type type) {
    using D = capture::DeviceType;
    const auto back = capture::DevicePosition::back;
    switch (type) {
        case Type::cameraChangeButtonWide:
        case Type::cameraChangeButtonWideSmall: return LensChoice{D::builtInWideAngleCamera(), back, 1.0, 1.0};
        case Type::cameraChangeButtonTele:
        case Type::cameraChangeButtonTeleSmall: return LensChoice{D::builtInTelephotoCamera(), back, 1.0, std::nullopt};
        case Type::cameraChangeButtonUltraWide:
        case Type::cameraChangeButtonUltraWideSmall:
            return LensChoice{D::builtInUltraWideCamera(), back, 1.0, std::nullopt};
        case Type::cameraChangeButtonDual:
        case Type::cameraChangeButtonDualSmall: return LensChoice{D::builtInDualCamera(), back, 1.0, std::nullopt, true};
        case Type::cameraChangeButtonDualWide:
        case Type::cameraChangeButtonDualWideSmall:
            return LensChoice{D::builtInDualWideCamera(), back, 1.0, std::nullopt, true};
        case Type::cameraChangeButtonSecondTele:
        case Type::cameraChangeButtonSecondTeleSmall:
            return LensChoice{D::builtInWideAngleCamera(), back, kSecondTelephotoZoom, kSecondTelephotoZoom};
        case Type::cameraChangeButtonFront: {
            const bool trueDepth = capture::Device::defaultDevice(D::builtInTrueDepthCamera(), capture::MediaType::video,
                                                                  capture::DevicePosition::front) != nullptr;
            return LensChoice{trueDepth ? D::builtInTrueDepthCamera() : D::builtInWideAngleCamera(),
                              capture::DevicePosition::front, 1.0, std::nullopt};
        }
        default: return std::nullopt;
    }
}

// The camera view and the root view (which an outside request leaves without touches) take
// touches again.
void giveTouchesBack(MainViewController& camera) {
    camera.view()->setUserInteractionEnabled(true);
    if (const auto root = camera.parent()) root->view()->setUserInteractionEnabled(true);
}

}  // namespace main_view_controller_camera_switching

// ---- Lens choices ---------------------------------------------------------------------------------

void MainViewController::switchCamera(ControlCenterButtonType to) {
    const auto choice = main_view_controller_camera_switching::lensChoice(to);
    if (!choice) return;
    const capture::DiscoverySession discovery({choice->type}, capture::MediaType::video, choice->position);
    const auto candidate = discovery.devices().empty() ? nullptr : discovery.devices().front();
    if (!candidate) {
        // A lens this device does not have: nothing to switch to.
        app::hapticWarning();
        main_view_controller_camera_switching::giveTouchesBack(*this);
        return;
    }
    const bool inUse = candidate == videoDevice && (!choice->inUseAtZoom || videoDevice->videoZoomFactor() == *choice->inUseAtZoom);
    if (inUse) {
        view()->setUserInteractionEnabled(true);
    } else {
        changeCamera(candidate, choice->position, choice->zoomFactor);
    }
    if (choice->isDepthChoice) settings_key::depthModeCameraChoice.write(*settings, choice->type.rawValue());
    // The standard lenses offer their switch as a voice shortcut, whether or not a switch was needed.
    switch (to) {
        case ControlCenterButtonType::cameraChangeButtonWide:
        case ControlCenterButtonType::cameraChangeButtonWideSmall: donateShortcut("switchToBackCamera", "Switch to Back Camera"); break;
        case ControlCenterButtonType::cameraChangeButtonTele:
        case ControlCenterButtonType::cameraChangeButtonTeleSmall:
            donateShortcut("switchToTelephotoCamera", "Switch to Telephoto Camera");
            break;
        case ControlCenterButtonType::cameraChangeButtonUltraWide:
        case ControlCenterButtonType::cameraChangeButtonUltraWideSmall:
            donateShortcut("switchToUltraWideCamera", "Switch to Ultra Wide Camera");
            break;
        case ControlCenterButtonType::cameraChangeButtonFront: donateShortcut("switchToSelfieCamera", "Switch to Selfie Camera"); break;
        default: break;
    }
}

// ---- Main-queue preparation -------------------------------------------------------------------------

void MainViewController::changeCamera(std::shared_ptr<capture::Device> device, capture::DevicePosition position,
                                      double zoomFactor) {
    if (!device) {
        // No camera to switch to: the interface stays as it is, and takes touches.
        app::hapticWarning();
        main_view_controller_camera_switching::giveTouchesBack(*this);
        return;
    }
    previewContainerView->setUserInteractionEnabled(false);
    view()->setUserInteractionEnabled(false);
    volumeSnapPossible = false;
    // A burst in progress ends here: its next shot would come from the new camera before its
    // exposure, focus and white balance have settled. A new press starts a new burst.
    burstIdentifier_.clear();

    endFocusTracking(true);

    main_view_controller_camera_switching::closeAdjustment(*this);

    for (const auto& [button, type] : {std::pair{focusButton, ControlCenterButtonType::focusButtonAuto},
                                       std::pair{exposureButton, ControlCenterButtonType::exposureButtonAuto},
                                       std::pair{whiteBalanceButton, ControlCenterButtonType::whiteBalanceButtonAuto}}) {
        button->setButtonType(type);
        button->updateIcon("fade");
    }

    settings_key::highlightShadowAlertVisible.remove(*settings);
    settings_key::focusPeakingViewVisible.remove(*settings);
    settings_key::whiteBalancePresetNumber.remove(*settings);

    // What belongs to the camera being left.
    const ShootingMode shootingMode = shootingModeNumber();
    CameraFileFormats formats(*settings);
    if (main_view_controller_camera_switching::isBack(videoDevice)) {
        const bool ultraWideLike =
            videoDevice->deviceType() == capture::DeviceType::builtInUltraWideCamera() || nativeZoomFactor == main_view_controller_camera_switching::kSecondTelephotoZoom;
        if (ultraWideLike) {
            // These cameras keep a format of their own while the back camera's is RAW, which they
            // cannot take; the back camera's stays as it is.
            const auto backFormat = formats.kept(FormatCamera::back);
            if (backFormat && file_format::isBayerRaw(*backFormat)) {
                if (!file_format::isBayerRaw(fileFormatNumber())) formats.keep(fileFormatNumber(), FormatCamera::ultraWide);
                if (isNotchedPhone) setLeftNotchIcon(*backFormat, true);
            }
        } else {
            formats.keep(fileFormatNumber(), FormatCamera::back);
        }
        KeptShootingModes(*settings).keep(shootingMode, true);
        const auto& chosen = position == capture::DevicePosition::front ? videoDevice : device;
        settings_key::cameraChoice.write(*settings, chosen->deviceType().rawValue());
    } else if (videoDevice) {
        formats.keep(fileFormatNumber(), FormatCamera::front);
        KeptShootingModes(*settings).keep(shootingMode, false);
    }

    if (const auto connection = previewView->videoPreviewLayer()->connection()) connection->setEnabled(true);

    // The depth preview survives only a switch between virtual cameras in depth mode.
    if (metalObject && !(shooting_mode::output(shootingMode) == ShootingModeOutput::depth && device->isVirtualDevice())) {
        metalObject->metalView->removeFromSuperview();
        // The frame queue reads it.
        std::atomic_store(&metalObject, std::shared_ptr<MetalObject>());
    }
    if (shootingModeVC) shootingModeVC->setShootingModeWheelDimmed(true);

    std::weak_ptr<MainViewController> weak = weakSelf();
    sessionQueue->async([weak, device, zoomFactor] {
        if (const auto self = weak.lock()) self->performCameraChange(device, zoomFactor);
    });
}

// ---- Session-queue step ------------------------------------------------------------------------------

void MainViewController::performCameraChange(std::shared_ptr<capture::Device> device, double zoomFactor) {
    std::weak_ptr<MainViewController> weak = weakSelf();
    const auto onMain = [weak](void (*work)(MainViewController&)) {
        dispatch::Queue::main()->async([weak, work] {
            if (const auto self = weak.lock()) work(*self);
        });
    };

    // A torch left on goes off with the camera it lights.
    if (videoDevice && videoDevice->isTorchActive()) {
        if (const DeviceConfigurationLock lock(*videoDevice); lock) videoDevice->setTorchMode(capture::TorchMode::off);
        onMain([](MainViewController& self) {
            self.flashModeButton->setButtonType(ControlCenterButtonType::flashModeButtonAutoOff);
            self.flashModeButton->updateIcon("fade");
        });
    }

    const ShootingMode previousMode = shootingModeNumber();
    if (depthDataOutput && shooting_mode::output(previousMode) != ShootingModeOutput::depth) {
        session->removeOutput(depthDataOutput);
        depthDataOutput.reset();
    }

    capture::Error inputError(capture::ErrorCode::unknown);
    const auto input = capture::DeviceInput::make(device, &inputError);
    if (!input) foundation::logDebug("Could not create video device input: ", inputError.description(), ".");

    session->stopRunning();
    removeObservers();
    session->beginConfiguration();
    const auto previousInput = videoDeviceInput;
    if (previousInput) session->removeInput(previousInput);
    if (input && session->canAddInput(input)) {
        // The main queue reads the current camera (the preview blur, the control centre) while
        // a switch runs: it is swapped atomically.
        std::atomic_store(&videoDevice, std::shared_ptr<capture::Device>());
        videoDeviceInput.reset();
        session->addInput(input);
        videoDeviceInput = input;
        std::atomic_store(&videoDevice, device);
    } else if (previousInput) {
        // The session keeps the camera it had.
        session->addInput(previousInput);
    }

    // The zoom factor is the new camera's: 2.0 for the second telephoto, 1.0 otherwise.
    if (videoDevice) {
        const bool zoomDiffers = videoDevice->videoZoomFactor() != zoomFactor;
        if (zoomFactor != 1.0 || zoomDiffers) {
            if (const DeviceConfigurationLock lock(*videoDevice); lock) videoDevice->setVideoZoomFactor(zoomFactor);
        }
    }
    nativeZoomFactor = zoomFactor;
    if (zoomFactor != 1.0)
        settings_key::nativeZoomFactor.write(*settings, zoomFactor);
    else
        settings_key::nativeZoomFactor.remove(*settings);

    auto& output = *photoOutput;
    const auto prioritization = StoredPhotoQuality(*settings).forNewOutput();
    if (output.maxPhotoQualityPrioritization() != prioritization) output.setMaxPhotoQualityPrioritization(prioritization);

    if (main_view_controller_camera_switching::isSystemAtLeast(16) && videoDevice) {
        if (const auto format = videoDevice->activeFormat(); format && !format->supportedMaxPhotoDimensions().empty()) {
            const auto& sizes = format->supportedMaxPhotoDimensions();
            if (!(output.maxPhotoDimensions() == sizes.back())) output.setMaxPhotoDimensions(sizes.back());
            maxPhotoResolution = settings_key::maxResolutionEnabled.read(*settings) ? sizes.back() : sizes.front();
        }
    }

    const bool proRAWAvailable = main_view_controller_camera_switching::isSystemAtLeast(14, 3);
    if (proRAWAvailable) main_view_controller_camera_switching::setProRAW(output, false);

    // The new camera's shooting mode.
    const bool back = main_view_controller_camera_switching::isBack(videoDevice);
    ShootingMode mode = ShootingMode::singleShot;
    if (back) {
        bool fellBack = false;
        mode = main_view_controller_camera_switching::backShootingMode(KeptShootingModes(*settings).kept(true), *videoDevice, output, &fellBack);
        // The kept file format stays: it suits single shot as well, and a RAW format the camera
        // cannot take is handled by the interface step.
        if (fellBack)
            KeptShootingModes(*settings).keep(ShootingMode::singleShot, true);
    } else {
        mode = KeptShootingModes(*settings).mode(false);
    }
    dispatch::Queue::main()->async([weak, mode] {
        if (const auto self = weak.lock()) self->shootingModes_->set(mode, true);
    });
    // Depth mode left for a camera that cannot keep it: its depth output and preview go too.
    if (shooting_mode::output(mode) != ShootingModeOutput::depth &&
        (depthDataOutput || shooting_mode::output(previousMode) == ShootingModeOutput::depth))
        removeDepthDataOutput();

    // The new camera's file format, set by the interface step on the main queue (which owns the
    // format), and the notch badge's icon preset so that the badge pulses there only where the
    // icon changes (on the front camera always: it is preset to none).
    const auto storedFormat = CameraFileFormats(*settings).kept(back ? FormatCamera::back : FormatCamera::front);
    const FileFormat cameraFormat = storedFormat ? *storedFormat : photo_settings_formats::heifOrJPG(output);
    NotchButton::Icon presetBadge;
    if (back) presetBadge = storedFormat && isNotchedPhone ? *storedFormat : FileFormat::jpg;
    dispatch::Queue::main()->async([weak, presetBadge] {
        const auto self = weak.lock();
        if (self && self->leftNotchedIcon) self->leftNotchedIcon->setIcon(presetBadge);
    });

    // The photo output for the shooting mode.
    switch (mode) {
        case ShootingMode::livePhoto:
            foundation::logDebug("####### Live Photo");
            main_view_controller_camera_switching::setLivePhoto(output, true);
            main_view_controller_camera_switching::setDepthDelivery(output, false);
            addLivePhotoMicrophoneInput();
            break;
        case ShootingMode::dualPhoto:
            foundation::logDebug("####### Dual Photo");
            main_view_controller_camera_switching::setLivePhoto(output, false);
            main_view_controller_camera_switching::setDepthDelivery(output, false);
            main_view_controller_camera_switching::setConstituentDelivery(output, true);
            removeMicrophoneInput();
            break;
        case ShootingMode::depth: {
            main_view_controller_camera_switching::setLivePhoto(output, false);
            main_view_controller_camera_switching::setDepthDelivery(output, true);
            if (settings_key::portraitEffectsMatte.read(*settings)) {
                main_view_controller_camera_switching::setPortraitMatte(output, true);
                const auto available = output.availableSemanticSegmentationMatteTypes();
                if (output.enabledSemanticSegmentationMatteTypes() != available)
                    output.setEnabledSemanticSegmentationMatteTypes(available);
            } else {
                main_view_controller_camera_switching::setPortraitMatte(output, false);
                if (!output.enabledSemanticSegmentationMatteTypes().empty()) output.setEnabledSemanticSegmentationMatteTypes({});
            }
            if (output.isDepthDataDeliverySupported() && videoDevice) {
                if (const auto depthFormat = videoDevice->activeDepthDataFormat())
                    adoptDepthFrameDuration(*videoDevice, *depthFormat);
            }
            // A failure there has already committed the configuration: the session is restarted
            // below all the same, with what it has.
            if (!configureDepthDataOutput(true)) session->beginConfiguration();
            removeMicrophoneInput();
            break;
        }
        case ShootingMode::burst:
        case ShootingMode::singleShot:
        case ShootingMode::timer5:
        case ShootingMode::timer10:
        case ShootingMode::timer30:
        case ShootingMode::bracket:
            foundation::logDebug("####### Timer or Single or Burst");
            foundation::logDebug("####### Normal Shooting Mode Mic Remove");
            main_view_controller_camera_switching::setLivePhoto(output, false);
            main_view_controller_camera_switching::setDepthDelivery(output, false);
            main_view_controller_camera_switching::setConstituentDelivery(output, false);
            if (removeMicrophoneInput()) foundation::logDebug("####### Mic Removed");
            if (proRAWAvailable) main_view_controller_camera_switching::setProRAW(output, true);
            break;
    }

    turnDataConnectionsUpright();
    session->commitConfiguration();
    // The new camera's connections are made at the commit.
    turnDataConnectionsUpright();
    addObservers();
    session->startRunning();

    auto monitoring = capture::PhotoSettings::make();
    monitoring->setFlashMode(flashMode);
    output.setPhotoSettingsForSceneMonitoring(std::move(monitoring));

    dispatch::Queue::main()->async([weak, cameraFormat] {
        if (const auto self = weak.lock()) self->updateInterfaceAfterCameraChange(cameraFormat);
    });
}

void MainViewController::addLivePhotoMicrophoneInput() {
    const auto access = capture::Authorization::authorizationStatus(capture::MediaType::audio);
    if (access == capture::AuthorizationStatus::restricted || access == capture::AuthorizationStatus::denied) {
        std::weak_ptr<MainViewController> weak = weakSelf();
        dispatch::Queue::main()->after(1.0, [weak] {
            if (const auto self = weak.lock()) self->showMicrophoneWarning();
        });
        return;
    }
    // Already there from an earlier Live Photo configuration.
    for (const auto& input : session->inputs())
        if (const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
            deviceInput && deviceInput->device() && deviceInput->device()->deviceType() == capture::DeviceType::builtInMicrophone())
            return;
    capture::Error error(capture::ErrorCode::unknown);
    const auto audioInput = capture::DeviceInput::make(capture::Device::defaultDevice(capture::MediaType::audio), &error);
    if (!audioInput) {
        foundation::logDebug("Could not create audio device input: ", error.description(), ".");
        return;
    }
    if (session->canAddInput(audioInput))
        session->addInput(audioInput);
    else
        foundation::logDebug("Could not add audio device input to the session.");
}

bool MainViewController::removeMicrophoneInput() {
    for (const auto& input : session->inputs()) {
        const auto deviceInput = std::dynamic_pointer_cast<capture::DeviceInput>(input);
        if (deviceInput && deviceInput->device() &&
            deviceInput->device()->deviceType() == capture::DeviceType::builtInMicrophone()) {
            session->removeInput(input);
            return true;
        }
    }
    return false;
}

// ---- Main-queue interface step ----------------------------------------------------------------------

void MainViewController::updateInterfaceAfterCameraChange(FileFormat cameraFormat) {
    const auto& output = *photoOutput;
    const bool back = main_view_controller_camera_switching::isBack(videoDevice);
    const bool ultraWide = videoDevice && videoDevice->deviceType() == capture::DeviceType::builtInUltraWideCamera();
    const bool secondTelephoto = nativeZoomFactor == main_view_controller_camera_switching::kSecondTelephotoZoom;

    // A RAW format the new camera cannot take gives way.
    FileFormat format = cameraFormat;
    if (file_format::isBayerRaw(format)) {
        enum class Outcome { keep, ultraWideFormat, ultraWideFormatSaved, heifOrJPGSaved };
        Outcome outcome = Outcome::keep;
        if (main_view_controller_camera_switching::isSystemAtLeast(14, 3)) {
            const auto raw = output.availableRawPhotoPixelFormatTypes();
            const bool bayer = std::any_of(raw.begin(), raw.end(), capture::PhotoOutput::isBayerRAWPixelFormat);
            if (bayer)
                outcome = secondTelephoto ? Outcome::ultraWideFormatSaved : Outcome::keep;
            else if (!raw.empty())
                outcome = ultraWide ? Outcome::ultraWideFormat : Outcome::heifOrJPGSaved;
            else
                outcome = ultraWide || secondTelephoto ? Outcome::ultraWideFormat : Outcome::heifOrJPGSaved;
        } else if (output.availableRawPhotoFileTypes().empty()) {
            outcome = ultraWide || secondTelephoto ? Outcome::ultraWideFormat : Outcome::heifOrJPGSaved;
        }
        CameraFileFormats formats(*settings);
        const FormatCamera position = back ? FormatCamera::back : FormatCamera::front;
        switch (outcome) {
            case Outcome::keep: break;
            case Outcome::ultraWideFormat:
            case Outcome::ultraWideFormatSaved: {
                // Without a kept one, HEIF where the output writes HEVC (a HEIF photo cannot be
                // taken otherwise), else JPG.
                const auto kept = formats.kept(FormatCamera::ultraWide);
                format = kept ? *kept : photo_settings_formats::heifOrJPG(output);
                if (outcome == Outcome::ultraWideFormatSaved) formats.keep(format, position);
                break;
            }
            case Outcome::heifOrJPGSaved:
                format = photo_settings_formats::heifOrJPG(output);
                formats.keep(format, position);
                break;
        }
    }
    // The badge (or the quick-settings button's icon) follows with a pulse.
    fileFormats_->set(format, true);

    if (videoDevice && videoDevice->hasFlash()) {
        flashModeButton->setAlpha(1.0);
        flashModeButton->setUserInteractionEnabled(true);
        std::optional<capture::FlashMode> stored;
        if (const auto raw = settings_key::flashMode.stored(*settings)) stored = capture::flash_mode::fromRaw(*raw);
        flashMode = stored.value_or(capture::FlashMode::automatic);
    } else {
        flashModeButton->setAlpha(0);
        flashModeButton->setUserInteractionEnabled(false);
        flashMode = capture::FlashMode::off;
    }
    updateFlashModeButton();

    if (tapFocusExposeShapeLayer) tapFocusExposeShapeLayer->setHidden(true);

    main_view_controller_camera_switching::refreshManualScreen(*this);

    if (shooting_mode::output(shootingModeNumber()) == ShootingModeOutput::dualCamera)
        addDualPhotoOverlay();
    else
        removeDualPhotoOverlay();

    view()->setUserInteractionEnabled(true);
    previewContainerView->setUserInteractionEnabled(true);
    volumeSnapPossible = true;
    if (shootingModeVC) shootingModeVC->setShootingModeWheelDimmed(false);

    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak] {
        if (const auto self = weak.lock()) self->updateLensCapabilities();
    });

    if (gpsLocationManager) {
        gpsLocationManager->stopUpdatingHeading();
        gpsLocationManager->startUpdatingHeading();
    }
}

// ---- Services of the camera screen the switch relies on ----------------------------------------------

