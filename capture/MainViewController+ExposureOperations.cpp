// The exposure screen's device routines: the exposure bias while the ruler is dragged and as a
// single change, the pinch, the exposure mode of the lock button, tap to expose, the reset of
// exposure, and which of the screen's controls the camera allows.
#include "capture/MainViewController.h"
#include "camera_screen/PreviewScreenButton.h"

#include "camera_screen/ShutterButton.h"
#include "capture/ManualDeviceSteps.h"
#include "capture/ManualScreenControls.h"
#include "common/CameraResetValues.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Button.h"
#include "preview/PreviewView.h"

namespace main_view_controller_exposure_operations {

// The control strip's lock button and clipping button.
constexpr std::size_t kStripLockButton = 0;
// Both numbers are handed to setStripButtonAvailable to pick a button, so they have to change
// together with the strip's own order.
constexpr std::size_t kStripClippingButton = 1;

}  // namespace main_view_controller_exposure_operations

// ---- Bias ----------------------------------------------------------------------------------------

void MainViewController::exposureScreenLockDevice() {
    // The bias writes, the pinch and both unlocks name this same lock field, so a gesture must
    // begin, write and end with one field throughout.
    manual_device::queueDragLock(*this, &ManualDeviceLocks::exposureScreenLockedDevice, true,
                                 [](capture::Device& device) { device.setSubjectAreaChangeMonitoringEnabled(false); });
}

// Belongs between exposureScreenLockDevice and exposureScreenUnlockDevice; a single change outside
// a drag goes through setExposureTargetBias, which needs neither.
void MainViewController::setExposureTargetBiasWhileLocked(float bias) {
    manual_device::queueDragWrite(*this, &ManualDeviceLocks::exposureScreenLockedDevice,
                                  [bias](capture::Device& device) { device.setExposureTargetBias(bias); });
}

void MainViewController::exposureScreenUnlockDevice() {
    manual_device::queueDragUnlock(*this, &ManualDeviceLocks::exposureScreenLockedDevice);
}

void MainViewController::setExposureTargetBias(float bias) {
    manual_device::queueOneShot(*this, [bias](MainViewController&, capture::Device& device) {
        // The ruler's drag does this once in its lock step, which is why
        // setExposureTargetBiasWhileLocked leaves it out; a single change has no such step and
        // does it here.
        device.setSubjectAreaChangeMonitoringEnabled(false);
        device.setExposureTargetBias(bias);
    });
}

// ---- Pinch ---------------------------------------------------------------------------------------

void MainViewController::exposureScreenZoomBegan() {
    // Unlike the bias drag, the pinch passes no device step, so beginning a zoom doesn't ask for
    // subject area monitoring to be turned off.
    manual_device::queueDragLock(*this, &ManualDeviceLocks::exposureScreenLockedDevice);
    fadeGridAndLevel(0);
}

void MainViewController::exposureScreenSetZoomFactor(double zoomFactor) {
    manual_device::queueZoomWrite(*this, &ManualDeviceLocks::exposureScreenLockedDevice, zoomFactor);
}

void MainViewController::exposureScreenZoomEnded() {
    manual_device::queueDragUnlock(*this, &ManualDeviceLocks::exposureScreenLockedDevice);
    // Undoes the fade to 0 of exposureScreenZoomBegan, so each begun pinch needs its end, a
    // cancelled one too, or the grid and level stay faded out.
    fadeGridAndLevel(1);
}

// ---- Mode ----------------------------------------------------------------------------------------

void MainViewController::exposureScreenSetExposureMode(capture::ExposureMode exposureMode) {
    manual_device::queueOneShot(*this, [exposureMode](MainViewController& self, capture::Device& device) {
        // An unsupported mode leaves everything as it was: the mode, the metering point and the
        // mark on the preview.
        if (!device.isExposureModeSupported(exposureMode)) return;
        device.setExposureMode(exposureMode);
        // Only the return to continuous exposure gives up the tapped point; locking keeps the
        // point and its mark.
        if (exposureMode == capture::ExposureMode::continuousAutoExposure && device.isExposurePointOfInterestSupported()) {
            device.setExposurePointOfInterest(app::kCentrePointOfInterest);
            // The mark is part of the screen, so its removal goes to the main queue. The capture
            // takes a shared reference now, which keeps the controller alive until the block has
            // run.
            dispatch::Queue::main()->async(
                [self = self.weakSelf().lock()] { self->removeTapFocusShape(); });
        }
    });
}

// ---- Tap to expose -------------------------------------------------------------------------------

void MainViewController::exposureScreenTapToExpose(gfx::Point point) {
    // In the bracket mode the exposure screen shows its own metering points instead of the mark.
    meterOnceAt(point, shootingModeNumber() != ShootingMode::bracket);
}

// Shows the mark in the bracket mode too, unlike the exposure screen's tap.
void MainViewController::isoDurationScreenTapToExpose(gfx::Point point) { meterOnceAt(point, true); }

void MainViewController::meterOnceAt(gfx::Point point, bool showMark) {
    // Without a device or a settable metering point the tap does nothing at all, so no mark
    // appears for a metering that never happened.
    if (!videoDevice || !videoDevice->isExposurePointOfInterestSupported()) return;
    // The device takes its point in its own coordinates, while the mark below is placed with the
    // untouched preview point.
    const auto devicePoint = previewView->videoPreviewLayer()->captureDevicePointOfInterestForPoint(point);
    expose(capture::ExposureMode::autoExpose, devicePoint, false);
    if (!showMark) return;
    if (const auto mark = tapFocusExposeShapeLayer) {
        // The mark jumps to the tap.
        layers::Transaction::begin();
        // A layer's position otherwise animates implicitly, and the mark would slide over from the
        // previous tap; the zero duration must be set before the position.
        layers::Transaction::setAnimationDuration(0);
        mark->setPosition(point);
        layers::Transaction::commit();
    }
    presentTapFocusShape();
}

// ---- Reset ---------------------------------------------------------------------------------------

void MainViewController::resetExposure() {
    // Tracking is ended before the reset is queued.
    endFocusTracking(true);
    manual_device::queueOneShot(*this, [](MainViewController&, capture::Device& device) {
        device.setExposureTargetBias(0);
        // Each setting is checked by itself, so a camera without this mode still gets its bias,
        // point and zoom reset.
        if (device.isExposureModeSupported(capture::ExposureMode::continuousAutoExposure))
            device.setExposureMode(capture::ExposureMode::continuousAutoExposure);
        if (device.isExposurePointOfInterestSupported()) device.setExposurePointOfInterest(app::kCentrePointOfInterest);
        // A zoom of 2.5 glides back to 1.0 at the reset rate; at exactly 1.0 no ramp is started.
        if (device.videoZoomFactor() > 1.0) device.rampToVideoZoomFactor(1.0, app::kZoomResetRate);
    });
}

// ---- Controls ------------------------------------------------------------------------------------

void MainViewController::configureExposureScreenControls(ExposureScreenVC& screen) {
    // With no device, both canLock and backCamera come out false.
    const auto device = videoDevice;
    const bool canLock = device && device->isExposureModeSupported(capture::ExposureMode::locked);
    const bool backCamera = device && device->position() == capture::DevicePosition::back;
    // The shooting mode has the last word on the clipping button, for either camera; the depth
    // mode offers no clipping preview.
    const bool clippingOffered = shooting_mode::output(shootingModeNumber()) != ShootingModeOutput::depth;
    if (isNotchedPhone) {
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_exposure_operations::kStripLockButton, canLock);
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_exposure_operations::kStripClippingButton, backCamera);
        // The order of these two calls matters. On the front camera outside the depth mode the
        // button is first given false, then true, and the later value stands.
        manual_controls::setStripButtonAvailable(*this,
                                                 main_view_controller_exposure_operations::kStripClippingButton, clippingOffered);
        return;
    }
    screen.setLockButtonAvailable(canLock);
    screen.setHighlightAlertButtonAvailable(backCamera);
    screen.setHighlightAlertButtonAvailable(clippingOffered);
    // The screen's own button is also told whether to display at all, which the strip's branch
    // doesn't do.
    screen.setShouldDisplayHighlightAlertButton(clippingOffered);
}
