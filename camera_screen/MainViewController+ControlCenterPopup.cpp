// The camera controller's side of the control-centre popup: making and embedding it, removing it
// with or without its collapse, applying a chosen flash row, the torch and its level, the maximum
// photo resolution and the RAW capabilities; and the flash state behind the flash button.
#include "capture/MainViewController.h"
#include "camera_screen/ControlCenterTorch.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ControlCenterPopup.h"
#include "capture/ManualDeviceSteps.h"
#include "capture/DeviceConfigurationLock.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Device.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/PreviewView.h"
#include "common/SettingsKey.h"
#include "platform/gfx/AffineTransform.h"

#include <algorithm>

namespace main_view_controller_control_center_popup {

using Type = ControlCenterButtonType;

}  // namespace main_view_controller_control_center_popup

// Builds the popup and embeds it as a child controller covering the whole camera view. The control
// centre's touches and volumeSnapPossible go off here and stay off while the popup is up;
// removeControlCenterPopup() brings both back, so any new way of closing the popup has to restore
// them too.
void MainViewController::showControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypes, int selectedIndex,
                                                bool hasTorch, int buttonID, gfx::Point origin) {
    controlCenterView->setUserInteractionEnabled(false);
    volumeSnapPossible = false;
    // The selector is as tall as the quick settings button is wide, so the two match in size; 60
    // is used while that button does not exist.
    const double selectorHeight = quickSettingsButton ? quickSettingsButton->bounds().size.width : 60;
    const auto popup = std::make_shared<ControlCenterPopup>(std::move(buttonTypes), selectedIndex, buttonID, hasTorch,
                                                            origin, selectorHeight);
    if (controlCenterPopup) {
        // A popup that is still up goes at once: one popup at a time.
        controlCenterPopup->setDelegate({});
        // UIKit's containment order: the child is told it is leaving, its view comes out, then the
        // parent link is cut. viewIfLoaded() keeps a popup whose view was never loaded from
        // loading it just to remove it.
        controlCenterPopup->willMove(nullptr);
        if (const auto shown = controlCenterPopup->viewIfLoaded()) shown->removeFromSuperview();
        controlCenterPopup->removeFromParent();
    }
    controlCenterPopup = popup;
    // The controller owns the popup through controlCenterPopup, so the popup gets weak references
    // back. Strong ones would form a cycle that keeps both alive.
    popup->setDelegate(weakSelf());
    popup->setCameraProfilesDelegate(weakSelf());
    addChild(popup);
    popup->didMove(sharedThis());
    const auto popupView = popup->view();
    popupView->setFrame(view()->bounds());
    view()->addSubview(popupView);
}

// Takes the popup down in one of two ways. Animated, it collapses for 0.2 s and is detached in the
// completion; otherwise everything is reset and detached within this call. Either request is
// refused while the popup shows camera information or the dual-resolution view, so a caller can't
// assume the popup is gone afterwards.
void MainViewController::removeControlCenterPopup(bool animated) {
    if (controlCenterPopup && (controlCenterPopup->isCameraInfoVisible() || controlCenterPopup->isDualResVisible())) return;
    if (controlCenterPopup) {
        // Touches go off before the collapse starts, so a row can't be chosen a second time during
        // the 0.2 s in which the popup is still on screen.
        if (const auto shown = controlCenterPopup->viewIfLoaded()) shown->setUserInteractionEnabled(false);
    }
    controlCenterView->setUserInteractionEnabled(false);
    if (animated) {
        // The animation blocks hold the controller weakly, so a pending collapse does not keep a
        // closed camera screen alive; each block does nothing if the controller has gone.
        std::weak_ptr<MainViewController> weak = weakSelf();
        ui::ViewAnimation::Parameters parameters;
        parameters.duration = 0.2;
        parameters.options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
        ui::ViewAnimation::run(parameters, [weak] {
            if (const auto self = weak.lock()) self->collapseControlCenterPopup();
        }, [weak](bool) {
            const auto self = weak.lock();
            if (!self) return;
            // Detaching waits for the completion because the collapse needs the popup's view in
            // the hierarchy. The finished flag is ignored, so an interrupted animation still ends
            // with the popup detached and touches and volume capture restored.
            self->detachControlCenterPopup();
            self->controlCenterView->setUserInteractionEnabled(true);
            self->volumeSnapPossible = true;
        });
        return;
    }
    // The immediate path also undoes setPreviewRaisedForCameraInformation(), which moves the
    // preview up and fades the container and control centre to 0. Without these resets the camera
    // could stay shifted and invisible after the popup has gone.
    previewView->setTransform(gfx::AffineTransform::identity());
    previewContainerView->setTransform(gfx::AffineTransform::identity());
    previewContainerView->setAlpha(1);
    controlCenterView->setAlpha(1);
    if (controlCenterPopup) {
        controlCenterPopup->removeCameraInfo();
        detachControlCenterPopup();
        // The volume buttons capture again once nothing covers the camera (an immediate removal
        // otherwise left them off until the next activation).
        volumeSnapPossible = true;
    }
    controlCenterView->setTransform(gfx::AffineTransform::identity());
    controlCenterView->setAlpha(1);
    controlCenterView->setUserInteractionEnabled(true);
}

// Called inside the animation block of removeControlCenterPopup(), which is what turns these plain
// changes into a movement. The popup may have been detached before the block runs, hence the test.
void MainViewController::collapseControlCenterPopup() {
    if (!controlCenterPopup) return;
    controlCenterPopup->collapseToOrigin();
    controlCenterPopup->view()->setAlpha(0);
}

// The local copy keeps the popup alive through all the steps, and the member is cleared last. The
// delegate goes first so that nothing the teardown triggers in the popup calls back into this
// controller. With no popup it does nothing.
void MainViewController::detachControlCenterPopup() {
    const auto popup = controlCenterPopup;
    if (!popup) return;
    popup->setDelegate({});
    popup->willMove(nullptr);
    if (const auto shown = popup->viewIfLoaded()) shown->removeFromSuperview();
    popup->removeFromParent();
    controlCenterPopup.reset();
}

// Routes a chosen row by the button that opened the popup: 6 hands the type to switchCamera(), 1
// applies a flash row, and other IDs are ignored. In the flash rows flashMode is set before
// updateFlashModeButton(), because that method reads it to pick the icon and the scene monitoring
// mode.
void MainViewController::controlCenterPopupDidSelect(ControlCenterButtonType type, int buttonID) {
    if (buttonID == 6) {
        switchCamera(type);
        return;
    }
    if (buttonID != 1) return;
    const auto close = [this] { removeControlCenterPopup(true); };
    switch (type) {
        case main_view_controller_control_center_popup::Type::flashModeButtonOff:
            flashMode = capture::FlashMode::off;
            updateFlashModeButton();
            settings_key::flashMode.write(*settings, 0);
            close();
            break;
        case main_view_controller_control_center_popup::Type::flashModeButtonOn:
            flashMode = capture::FlashMode::on;
            updateFlashModeButton();
            settings_key::flashMode.write(*settings, 1);
            close();
            break;
        case main_view_controller_control_center_popup::Type::flashModeButtonAutoOff:
            flashMode = capture::FlashMode::automatic;
            updateFlashModeButton();
            // Automatic is stored as the absence of the key, while off is 0 and on is 1. Code that
            // reads the setting must therefore treat a missing value as automatic.
            settings_key::flashMode.remove(*settings);
            settings->synchronize();
            close();
            break;
        // The order matters here. updateFlashModeButton() queues a torch switch-off and puts the
        // flash-off icon on the button, so setTorch() and the torch icon have to follow it; the
        // other way round, the torch would be queued on and then off. This row leaves the popup
        // open, so the level can still be changed, and does not write the flash setting.
        case main_view_controller_control_center_popup::Type::flashModeButtonTorch:
            flashMode = capture::FlashMode::off;
            updateFlashModeButton();
            setTorch(1.0f);
            flashModeButton->setButtonType(main_view_controller_control_center_popup::Type::flashModeButtonTorch);
            flashModeButton->setNeedsDisplay();
            break;
        default: break;
    }
    updateMaxResIndicator(true);
}

// Queues the change and returns at once, so the torch may still be dark when the caller goes on.
// The block holds the controller strongly and keeps it alive until the change has run.
void MainViewController::setTorch(float level) {
    // On the session queue, as every device write is: a lock taken and given back here on the main
    // queue would take away the lock a manual screen's drag holds there.
    sessionQueue->async([self = weakSelf().lock(), level] {
        const auto device = self->videoDevice;
        if (!device) return;
        // The device is unlocked whether or not the torch took the level.
        const DeviceConfigurationLock lock(*device);
        if (!lock) return;
        // A request above the device's limit is cut down to it; a lower one passes unchanged. If
        // the torch refuses the level, the error is logged and nothing is rolled back, so the
        // remembered level can differ from the real one.
        const float capped = std::min(level, capture::Device::maxAvailableTorchLevel);
        if (const auto lit = device->setTorchModeOn(capped); !lit) manual_device::logLockFailure(lit.error());
    });
}

// Flash and torch exclude each other, so a flash mode of on or automatic is turned off first. That
// must happen before the level is stored: updateFlashModeButton() ends in switchTorchOff(), which
// resets torchLevel to 1. With 0.4 requested, the field goes to 1 and then to 0.4; in the reverse
// order it would stay at 1.
void MainViewController::controlCenterPopupSetTorchLevel(float level) {
    if (flashMode != capture::FlashMode::off) {
        flashMode = capture::FlashMode::off;
        updateFlashModeButton();
    }
    setTorch(level);
    controlCenterTorch_->torchLevel = level;
    // Level changes can arrive in quick succession, so the button is redrawn just when it does not
    // yet show the torch.
    if (flashModeButton->buttonType() != main_view_controller_control_center_popup::Type::flashModeButtonTorch) {
        flashModeButton->setButtonType(main_view_controller_control_center_popup::Type::flashModeButtonTorch);
        flashModeButton->setNeedsDisplay();
    }
}

// A dark torch reads as 0 whatever level is remembered: after switchTorchOff() the field holds 1,
// yet this returns 0. With no device at all, the remembered level is returned.
float MainViewController::controlCenterPopupGetTorchLevel() {
    if (videoDevice && !videoDevice->isTorchActive()) return 0;
    return controlCenterTorch_->torchLevel;
}

// Takes the last supported size for the largest and the first otherwise, so it relies on the
// format listing its sizes in ascending order. With a single size both choices give the same
// result. With no device, format or sizes, the stored resolution is cleared. Before system version
// 16 nothing changes.
void MainViewController::controlCenterPopupSetMaxResolution(bool largest) {
    if (!ui::Device::current()->isSystemVersionAtLeast(16)) return;
    const auto format = videoDevice ? videoDevice->activeFormat() : nullptr;
    // The conditional yields a temporary vector, and binding it to a const reference keeps it
    // alive to the end of the method.
    const auto& sizes = format ? format->supportedMaxPhotoDimensions() : std::vector<capture::VideoDimensions>{};
    if (sizes.empty())
        maxPhotoResolution.reset();
    else
        maxPhotoResolution = largest ? sizes.back() : sizes.front();
    updateMaxResIndicator(true);
}

// Returns Bayer RAW first and ProRAW second. From 14.3 on, the format list can also hold ProRAW
// formats, so each entry is tested: a list with no Bayer entry gives false for the first value.
// Before 14.3 a list that isn't empty is enough. A native zoom factor of exactly 2.0 rules out
// Bayer but leaves ProRAW as it is.
std::pair<bool, bool> MainViewController::rawCapabilities() {
    if (!photoOutput) return {false, false};
    const auto formats = photoOutput->availableRawPhotoPixelFormatTypes();
    const bool modern = ui::Device::current()->isSystemVersionAtLeast(14, 3);
    const bool bayer = (modern ? std::any_of(formats.begin(), formats.end(), capture::PhotoOutput::isBayerRAWPixelFormat)
                               : !formats.empty()) &&
                       nativeZoomFactor != 2.0;
    const bool proRAW = modern && photoOutput->isProRAWSupported();
    return {bayer, proRAW};
}

void MainViewController::setControlsShownBesideCameraInformation(bool shown) {
    const double alpha = shown ? 1 : 0;
    if (controlCenterView) controlCenterView->setAlpha(alpha);
    if (const auto screen = activePreviewScreenView()) screen->setAlpha(alpha);
}

void MainViewController::layoutControlCenterBesideCameraInformation() {
    if (controlCenterContainerView) controlCenterContainerView->setNeedsLayout();
}

// Both views get the same transform so that they stay aligned: with a top safe area of 47 they
// move up by 49 points. Raising also fades the container and control centre to 0, and passing
// false reverses all of it.
void MainViewController::setPreviewRaisedForCameraInformation(bool raised) {
    if (!previewView || !previewContainerView) return;
    const auto transform =
        raised ? gfx::AffineTransform::translation(0, -(topSafeArea + 2)) : gfx::AffineTransform::identity();
    previewView->setTransform(transform);
    previewContainerView->setTransform(transform);
    previewContainerView->setAlpha(raised ? 0 : 1);
    if (controlCenterView) controlCenterView->setAlpha(raised ? 0 : 1);
}

void MainViewController::cameraInformationDidAppear() {
    // The activity belongs to the popup that shows the profiles, not to the camera view under it.
    donateShortcut("showCameraProfiles", "Camera Profiles", {"cameras", "camera profiles", "aperture", "focal", "macro"},
                   controlCenterPopup ? controlCenterPopup->viewIfLoaded() : nullptr);
}

void MainViewController::selectCameraInPicker(const std::string& deviceType, capture::DevicePosition position) {
    if (cameraPicker) cameraPicker->updateCameraList(deviceType, position, false);
}

// The device is switched later on the queue, but the remembered level returns to full at once on
// the caller's side. Code that wants to keep a level must store it after this call.
void MainViewController::switchTorchOff() {
    // On the session queue, like setTorch().
    sessionQueue->async([self = weakSelf().lock()] {
        const auto device = self->videoDevice;
        // Leaves early when the torch is already dark, so the frequent calls from
        // updateFlashModeButton() don't take the configuration lock for nothing.
        if (!device || !device->hasTorch() || !device->isTorchActive()) return;
        const DeviceConfigurationLock lock(*device);
        if (lock) device->setTorchMode(capture::TorchMode::off);
    });
    controlCenterTorch_->torchLevel = 1.0f;
}

// photoOutput is used without a test, so the caller must have checked it, as
// updateFlashModeButton() does inside its queued block.
void MainViewController::setSceneMonitoringFlashMode(capture::FlashMode mode) {
    auto monitoring = capture::PhotoSettings::make();
    monitoring->setFlashMode(mode);
    photoOutput->setPhotoSettingsForSceneMonitoring(std::move(monitoring));
}

// Brings the button's icon, the torch and the scene monitoring into line with flashMode. It puts
// the torch out in every mode, so whoever wants the torch lit has to call setTorch() afterwards.
void MainViewController::updateFlashModeButton() {
    switch (flashMode) {
        case capture::FlashMode::off: flashModeButton->setButtonType(main_view_controller_control_center_popup::Type::flashModeButtonOff); break;
        case capture::FlashMode::on: flashModeButton->setButtonType(main_view_controller_control_center_popup::Type::flashModeButtonOn); break;
        default: flashModeButton->setButtonType(main_view_controller_control_center_popup::Type::flashModeButtonAutoOff); break;
    }
    switchTorchOff();
    std::weak_ptr<MainViewController> weak = weakSelf();
    // The mode is copied here, so the queued block uses the value from this call and does not read
    // flashMode from another queue while it may be changing.
    const auto mode = flashMode;
    sessionQueue->async([weak, mode] {
        if (const auto self = weak.lock(); self && self->photoOutput) self->setSceneMonitoringFlashMode(mode);
    });
    flashModeButton->setNeedsDisplay();
    updateMaxResIndicator(true);
}
