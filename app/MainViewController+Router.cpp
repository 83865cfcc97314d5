// The router of external requests: it compares the whole request string with the request table
// and performs one camera action (a shooting-mode change, a manual screen, a reset, a camera
// switch, the shutter, the camera roll), or parks the string while the application is not active.
//
// Touches: whoever sends a request from outside switched them off on the root view; the router
// gives them back, at once after the shutter, the resets, the camera switches and strings not in
// the table, 0.5 s after single shot and the camera roll, 1.0 s after the other mode changes and
// the manual screens. A mode change also keeps the camera view from taking touches until then.
#include "capture/MainViewController.h"
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "common/CameraResetValues.h"
#include "common/CurrentDevice.h"
#include "common/KeptShootingModes.h"
#include "common/SettingsKey.h"
#include "capture/PhotoSettingsFormats.h"
#include "capture/DeviceConfigurationLock.h"

#include "common/ExternalRequestTable.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/ShootingModeFileFormat.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/capture/MediaTime.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace main_view_controller_router {

using app::ExternalRequestAction;
using Self = std::shared_ptr<MainViewController>;

constexpr double kSingleShotTouchDelay = 0.5;
constexpr double kModeTouchDelay = 1.0;

// How a request for a shooting mode is handled, by mode.
struct ModeRequestHandling {
    // Whether asking for the mode the camera is already in warns.
    bool warnsWhenCurrent;
    // Whether the mode is kept before the format and the mode are chosen rather than after: the
    // order the settings store sees, which those requests have always kept.
    bool keptFirst;
    // When touches come back.
    double touchDelay;
};

ModeRequestHandling handling(ShootingMode mode) {
    switch (mode) {
        //                                         warns  kept first  touches
        case ShootingMode::singleShot: return {false, false,      kSingleShotTouchDelay};
        case ShootingMode::timer10:
        case ShootingMode::livePhoto:  return {true,  true,       kModeTouchDelay};
        case ShootingMode::burst:
        case ShootingMode::timer5:
        case ShootingMode::timer30:
        case ShootingMode::bracket:
        case ShootingMode::depth:
        case ShootingMode::dualPhoto:  return {true,  false,      kModeTouchDelay};
    }
    return {true, false, kModeTouchDelay};
}
constexpr double kScreenTouchDelay = 1.0;
constexpr double kCameraRollTouchDelay = 0.5;

void playSuccess() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
}

// Touches return to the root view (the parent controller's view); without a parent nothing
// changes.
void giveTouchesBack(MainViewController& camera) {
    if (const auto root = camera.parent()) root->view()->setUserInteractionEnabled(true);
}

void setCameraViewTakesTouches(MainViewController& camera, bool takes) {
    camera.view()->setUserInteractionEnabled(takes);
}

bool photoOutputOffersHEVC(const std::shared_ptr<capture::PhotoOutput>& output) {
    return output && photo_settings_formats::offersHEVC(*output);
}
// Any RAW file type counts, Bayer or processed: a kept RAW choice is honoured whenever the output
// can write a RAW file at all.
bool photoOutputOffersRAW(const std::shared_ptr<capture::PhotoOutput>& output) {
    return output && !output->availableRawPhotoFileTypes().empty();
}

// Runs `work` on the session queue with the current video device locked for configuration. A
// device that cannot be locked is left as it was and the failure is logged.
void onLockedVideoDevice(const Self& self, std::function<void(capture::Device&)> work) {
    self->sessionWorkQueue()->async([self, work = std::move(work)] {
        const auto device = self->videoDevice;
        if (!device) return;
        const DeviceConfigurationLock lock(*device);
        if (lock) work(*device);
    });
}

// The pulse on a control at its centre, taken from the view that lays the control out.
void pulse(MainViewController& camera, const std::shared_ptr<ui::View>& control,
           const std::shared_ptr<ui::View>& layoutView) {
    if (!control || !layoutView) return;
    camera.showPulseAnimation(control, layoutView->convertPointTo(control->center(), camera.view().get()));
}

// ---- Actions -----------------------------------------------------------------------------------------

void changeShootingMode(const Self& self, ShootingMode mode) {
    MainViewController& camera = *self;
    const ModeRequestHandling handled = handling(mode);
    if (camera.shootingModeNumber() == mode) {
        if (handled.warnsWhenCurrent) app::hapticWarning();
        giveTouchesBack(camera);
        return;
    }
    setCameraViewTakesTouches(camera, false);

    const auto storeMode = [&camera, mode] {
        const bool back = camera.videoDevice && camera.videoDevice->position() == capture::DevicePosition::back;
        KeptShootingModes(*camera.settings).keep(mode, back);
    };
    if (handled.keptFirst) storeMode();

    const auto format = app::fileFormatForShootingModeRequest(
        mode, *camera.settings, photoOutputOffersHEVC(camera.currentPhotoOutput()), photoOutputOffersRAW(camera.currentPhotoOutput()));
    if (format) camera.fileFormatModel().choose(*format);
    camera.shootingModeModel().choose(mode);

    if (!handled.keptFirst) storeMode();
    if (mode == ShootingMode::livePhoto) {
        const bool kept = camera.settings->intValue(app::fileFormatKeyForShootingMode(mode)).has_value();
        foundation::logMessage(foundation::LogLevel::Info, kept ? "saved file format" : "NO saved file format");
    }

    dispatch::Queue::main()->after(handled.touchDelay, [self] {
        setCameraViewTakesTouches(*self, true);
        giveTouchesBack(*self);
    });
}

void openManualScreen(const Self& self, ActivePreviewViewController screen,
                      const std::shared_ptr<ControlCenterButton>& button) {
    if (self->activePreviewVC == screen) {
        app::hapticWarning();
        giveTouchesBack(*self);
        return;
    }
    // As if the user had tapped the button, on the next turn of the main queue.
    dispatch::Queue::main()->async([self, button] {
        if (!button) return;
        button->select(true);
        self->controlCenterButtonPressed(button);
    });
    dispatch::Queue::main()->after(kScreenTouchDelay, [self] { giveTouchesBack(*self); });
}

void showLastPhoto(const Self& self) {
    self->openCameraRoll(true, false);
    dispatch::Queue::main()->after(kCameraRollTouchDelay, [self] { giveTouchesBack(*self); });
}

void resetFocus(const Self& self) {
    playSuccess();
    self->cancelSubjectTracking();
    onLockedVideoDevice(self, [](capture::Device& device) {
        if (device.isFocusModeSupported(capture::FocusMode::continuousAutoFocus))
            device.setFocusMode(capture::FocusMode::continuousAutoFocus);
        if (device.isFocusPointOfInterestSupported()) device.setFocusPointOfInterest(app::kCentrePointOfInterest);
        if (device.videoZoomFactor() > 1.0) device.rampToVideoZoomFactor(1.0, app::kZoomResetRate);
    });
    self->pulseManualControlButton(ActivePreviewViewController::focusVC);
    giveTouchesBack(*self);
}

void resetExposure(const Self& self) {
    playSuccess();
    self->removeTapFocusShape();
    onLockedVideoDevice(self, [](capture::Device& device) {
        device.setExposureMode(capture::ExposureMode::continuousAutoExposure);
        device.setExposureTargetBias(0, [](capture::MediaTime) {});
        if (device.isExposurePointOfInterestSupported()) device.setExposurePointOfInterest(app::kCentrePointOfInterest);
    });
    if (const auto screen = self->activeExposureScreen()) {
        const auto view = screen->viewIfLoaded();
        // The screen's bias ruler goes back to the centre, without a tick of its own: the reset
        // already played its success haptic.
        if (view && view->window()) screen->resetBias(false);
    }
    self->pulseManualControlButton(ActivePreviewViewController::exposureVC);
    giveTouchesBack(*self);
}

void resetWhiteBalance(const Self& self) {
    playSuccess();
    onLockedVideoDevice(self, [](capture::Device& device) {
        device.setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    });
    self->pulseManualControlButton(ActivePreviewViewController::whiteBalanceVC);
    giveTouchesBack(*self);
}

void resetWholeCamera(const Self& self) {
    playSuccess();
    if (const auto picker = self->cameraPicker) {
        if (app::isPhone()) {
            self->showPulseAnimation(picker, picker->center());
        } else {
            pulse(*self, picker, self->controlCenterView);
        }
    }
    self->resetCurrentCamera();
    giveTouchesBack(*self);
}

// A switch to the first device found; a device the camera lacks plays the warning and gives
// touches back.
void switchToDevice(const Self& self, const std::shared_ptr<capture::Device>& device, capture::DevicePosition position,
                    const capture::DeviceType& pickerType, capture::DevicePosition pickerPosition) {
    if (!device) {
        app::hapticWarning();
        giveTouchesBack(*self);
        return;
    }
    if (self->videoDevice == device) {
        app::hapticWarning();
        setCameraViewTakesTouches(*self, true);
    } else {
        self->changeCamera(device, position, 1.0);
    }
    if (self->cameraPicker) self->cameraPicker->updateCameraList(pickerType.rawValue(), pickerPosition, true);
    giveTouchesBack(*self);
}

void switchToBackCamera(const Self& self, const capture::DeviceType& type) {
    const auto& current = self->videoDevice;
    if (current && current->deviceType() == type &&
        (type != capture::DeviceType::builtInWideAngleCamera() || current->position() == capture::DevicePosition::back)) {
        giveTouchesBack(*self);
        return;
    }
    const capture::DiscoverySession discovery({type}, capture::MediaType::video, capture::DevicePosition::back);
    const auto device = discovery.devices().empty() ? nullptr : discovery.devices().front();
    switchToDevice(self, device, capture::DevicePosition::unspecified, type, capture::DevicePosition::back);
}

void switchToFrontCamera(const Self& self) {
    const auto& current = self->videoDevice;
    const auto& wide = capture::DeviceType::builtInWideAngleCamera();
    const auto& trueDepth = capture::DeviceType::builtInTrueDepthCamera();
    if (current && ((current->deviceType() == wide && current->position() == capture::DevicePosition::front) ||
                    current->deviceType() == trueDepth)) {
        giveTouchesBack(*self);
        return;
    }
    const bool hasTrueDepth =
        capture::Device::defaultDevice(trueDepth, capture::MediaType::video, capture::DevicePosition::front) != nullptr;
    const capture::DiscoverySession discovery({hasTrueDepth ? trueDepth : wide}, capture::MediaType::video,
                                              capture::DevicePosition::front);
    const auto device = discovery.devices().empty() ? nullptr : discovery.devices().front();
    switchToDevice(self, device, capture::DevicePosition::front, wide, capture::DevicePosition::front);
}

}  // namespace main_view_controller_router

void MainViewController::performExternalRequest(const std::string& request) {
    if (ui::Application::shared()->applicationState() != ui::ApplicationState::active) {
        // Parked: only the latest waits, and touches stay off until it is replayed.
        settings_key::externalRequestWhenActive.write(*settings, request);
        return;
    }
    const auto self = weakSelf().lock();
    const auto entry = app::ExternalRequestTable::lookup(request);
    switch (entry ? entry->action : app::ExternalRequestAction::touchesOnly) {
        case app::ExternalRequestAction::shutter:
            if (volumeSnapPossible) shutterButton->triggerShutter();
            main_view_controller_router::giveTouchesBack(*this);
            break;
        case app::ExternalRequestAction::shootingMode:
            if (entry->shootingMode) main_view_controller_router::changeShootingMode(self,
                *entry->shootingMode);
            break;
        case app::ExternalRequestAction::focusScreen:
            main_view_controller_router::openManualScreen(self,
                                                          ActivePreviewViewController::focusVC,
                                                          focusButton);
            break;
        case app::ExternalRequestAction::exposureScreen:
            main_view_controller_router::openManualScreen(self,
                                                          ActivePreviewViewController::exposureVC,
                                                          exposureButton);
            break;
        case app::ExternalRequestAction::whiteBalanceScreen:
            main_view_controller_router::openManualScreen(self,
                                                          ActivePreviewViewController::whiteBalanceVC, whiteBalanceButton);
            break;
        case app::ExternalRequestAction::lastPhoto: main_view_controller_router::showLastPhoto(self); break;
        case app::ExternalRequestAction::resetFocus: ::main_view_controller_router::resetFocus(self); break;
        case app::ExternalRequestAction::resetExposure: ::main_view_controller_router::resetExposure(self); break;
        case app::ExternalRequestAction::resetWhiteBalance: main_view_controller_router::resetWhiteBalance(self); break;
        case app::ExternalRequestAction::resetCurrentCamera: main_view_controller_router::resetWholeCamera(self); break;
        case app::ExternalRequestAction::frontCamera: main_view_controller_router::switchToFrontCamera(self); break;
        case app::ExternalRequestAction::backWideAngleCamera:
            ::main_view_controller_router::switchToBackCamera(self,
                capture::DeviceType::builtInWideAngleCamera());
            break;
        case app::ExternalRequestAction::backTelephotoCamera:
            ::main_view_controller_router::switchToBackCamera(self,
                capture::DeviceType::builtInTelephotoCamera());
            break;
        case app::ExternalRequestAction::backUltraWideCamera:
            ::main_view_controller_router::switchToBackCamera(self,
                capture::DeviceType::builtInUltraWideCamera());
            break;
        case app::ExternalRequestAction::previousLens:
            if (cameraPicker) cameraPicker->selectPreviousCamera();
            main_view_controller_router::giveTouchesBack(*this);
            break;
        case app::ExternalRequestAction::touchesOnly: main_view_controller_router::giveTouchesBack(*this); break;
    }
}

void MainViewController::pulseManualControlButton(ActivePreviewViewController screen) {
    const auto button = screen == ActivePreviewViewController::focusVC          ? focusButton
                         : screen == ActivePreviewViewController::whiteBalanceVC ? whiteBalanceButton
                                                                                 : exposureButton;
    main_view_controller_router::pulse(*this, button, controlCenterMiddleStackView);
}

void MainViewController::replayParkedExternalRequest() {
    const auto parked = settings_key::externalRequestWhenActive.stored(*settings);
    if (!parked) return;
    settings_key::externalRequestWhenActive.remove(*settings);
    const auto self = weakSelf().lock();
    dispatch::Queue::main()->async([self, request = *parked] { self->handleExternalRequest(request); });
}
