// How the focus screen reaches the capture device: every routine queues one block on the session
// queue, and each block works on the device videoDevice names when it runs. A drag (or a pinch)
// takes the configuration lock in its first block and releases it in its last; the writes in
// between go to the device that was locked (taking its lock again only should another step have
// let it go), so a drag whose lock failed writes nothing and unlocks nothing. Also here: the crown's edge message to the watch,
// the alert that the current camera cannot focus manually, and the switch to the back wide camera.
#include "capture/MainViewController.h"
#include "capture/ManualDeviceLocks.h"
#include "capture/ManualScreenControls.h"

#include "common/AlertVC.h"
#include "artwork/LensIcons.h"
#include "camera_screen/CameraPicker.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "preview/LevelOverlay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace main_view_controller_device_configuration {

// The camera-change icon of the current camera, for the alert.
void drawCameraChangeIcon(const capture::Device* device) {
    const gfx::Rect frame{0, 0, manual_controls::kAlertIconSide, manual_controls::kAlertIconSide};
    if (!device) {
        drawControlCenterCameraChangeIcon(frame);
        return;
    }
    const auto& type = device->deviceType();
    if (device->position() == capture::DevicePosition::front)
        drawControlCenterCameraChangeFrontIcon(frame, true);
    else if (type == capture::DeviceType::builtInUltraWideCamera())
        drawControlCenterCameraChangeUltraWideIcon(frame, true);
    else if (type == capture::DeviceType::builtInDualCamera())
        drawControlCenterCameraChangeDualIcon(frame);
    else if (type == capture::DeviceType::builtInDualWideCamera())
        drawControlCenterCameraChangeDualWideIcon(frame);
    else if (type == capture::DeviceType::builtInTripleCamera())
        drawControlCenterCameraChangeTripleIcon(frame);
    else
        drawControlCenterCameraChangeIcon(frame);
}

}  // namespace main_view_controller_device_configuration

// ---- The drag's lock -----------------------------------------------------------------------------

void MainViewController::focusScreenLockDevice() {
    const auto self = weakSelf().lock();
    sessionQueue->async([self] {
        // A pinch during a drag (or the reverse) shares the lock the first one took.
        if (const auto failed = self->manualDeviceLocks().holdFocusScreenLock(self->videoDevice))
            foundation::logMessage(foundation::LogLevel::Error, "Could not lock device for configuration: " + *failed + ".");
    });
}

void MainViewController::focusScreenUnlockDevice() {
    const auto self = weakSelf().lock();
    sessionQueue->async([self] {
        int& holds = self->manualDeviceLocks().focusScreenLockHolds;
        const auto device = self->manualDeviceLocks().focusScreenLockedDevice;
        if (!device || holds == 0) return;
        if (--holds > 0) return;
        self->manualDeviceLocks().focusScreenLockedDevice.reset();
        device->unlockForConfiguration();
    });
}

// ---- Pinch -----------------------------------------------------------------------------------------

void MainViewController::focusScreenZoomBegan() {
    focusScreenLockDevice();
    fadeGridAndLevel(0);
}

void MainViewController::focusScreenSetZoomFactor(double zoomFactor) {
    const auto self = weakSelf().lock();
    sessionQueue->async([self, zoomFactor] {
        std::string error;
        const auto device = self->manualDeviceLocks().focusScreenWritableDevice(error);
        if (!error.empty()) foundation::logMessage(foundation::LogLevel::Error, "Could not lock device for configuration: " + error + ".");
        if (!device || !std::isfinite(zoomFactor)) return;
        const double low = std::max(1.0, device->minAvailableVideoZoomFactor());
        const double high = std::max(low, device->maxAvailableVideoZoomFactor());
        device->setVideoZoomFactor(std::clamp(zoomFactor, low, high));
    });
}

void MainViewController::focusScreenZoomEnded() {
    focusScreenUnlockDevice();
    fadeGridAndLevel(1);
}

// ---- Watch -----------------------------------------------------------------------------------------

void MainViewController::focusScreenCrownDidHitEdge() { sendCrownDidHitEdge(); }

// ---- The camera cannot do it ------------------------------------------------------------------------

// The alert that the current camera cannot do what the screen asks: its icon by the current
// camera; on a back camera "SWITCH TO WIDE-ANGLE CAMERA" (running the screen's switch) and
// "CONTINUE", on a front camera a single "OK".
void MainViewController::showCameraUnsupportedAlert(const std::string& message,
                                                    void (MainViewController::*switchToWide)()) {
    const auto device = videoDevice;
    auto icon = gfx::renderImage({manual_controls::kAlertIconSide,
                                  manual_controls::kAlertIconSide}, ui::Screen::main()->scale(), false,
                                 [&device] { main_view_controller_device_configuration::drawCameraChangeIcon(device.get()); });
    const bool back = device && device->position() == capture::DevicePosition::back;
    const auto button1 = resources::localizedString(back ? "SWITCH TO WIDE-ANGLE CAMERA" : "OK", "Alert button title.");
    std::optional<std::string> button2;
    if (back) button2 = resources::localizedString("CONTINUE", "Alert button title.");
    const auto alert = app::AlertVC::make(ui::Image::withBitmap(std::move(icon)), std::nullopt, message, button1,
                                          button2, manual_controls::kAlertIconSide, manual_controls::kAlertIconTopMargin);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    present(alert, true);
    if (back) {
        const std::weak_ptr<MainViewController> weakCamera = weakSelf();
        alert->didPressButton1 = [weakCamera, switchToWide] {
            if (const auto self = weakCamera.lock()) ((*self).*switchToWide)();
        };
        alert->didPressButton2 = [] {};
    }
}

void MainViewController::showManualFocusUnsupportedAlert(const std::string& message) {
    showCameraUnsupportedAlert(message, &MainViewController::focusScreenSwitchToWideAngleCamera);
}

void MainViewController::showCustomExposureUnsupportedAlert(const std::string& message) {
    showCameraUnsupportedAlert(message, &MainViewController::isoDurationScreenSwitchToWideAngleCamera);
}

void MainViewController::focusScreenSwitchToWideAngleCamera() {
    const auto wide = capture::DeviceType::builtInWideAngleCamera();
    const auto found =
        capture::DiscoverySession({wide}, capture::MediaType::video, capture::DevicePosition::back).devices();
    // A profile without a back wide camera has nothing to switch to.
    if (found.empty() || found.front() == videoDevice) return;
    changeCamera(found.front(), capture::DevicePosition::back, 1.0);
    if (cameraPicker) cameraPicker->updateCameraList(wide.rawValue(), capture::DevicePosition::back, true);
}

// The grid and the level over the preview fade out while a pinch runs and back when it ends
// (0.2 s). The level exists only while it is switched on.
void MainViewController::fadeGridAndLevel(float opacity) {
    const auto grid = gridOverlayShapeLayer;
    const std::shared_ptr<layers::Layer> level = levelOverlay;
    if (!grid && !level) return;
    ui::View::animate(0.2, [grid, level, opacity] {
        if (grid) grid->setOpacity(opacity);
        if (level) level->setOpacity(opacity);
    });
}
