// The ISO-and-duration screen's device routines: custom exposure while a ruler is dragged or the
// crown turns and as a single change, the exposure mode of its auto and lock buttons, the
// crown's edge, and which of the screen's controls the camera allows.
#include "capture/MainViewController.h"
#include "camera_screen/PreviewScreenButton.h"

#include "capture/ManualDeviceSteps.h"
#include "capture/ManualScreenControls.h"
#include "common/CameraResetValues.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/MediaTime.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <utility>

namespace main_view_controller_iso_duration {

constexpr std::int32_t kNanoseconds = 1'000'000'000;
// The control strip's buttons of this screen: the first and the four after it.
constexpr std::size_t kStripFirstButton = 0;
constexpr std::size_t kStripLastButton = 4;

void writeCustomExposure(capture::Device& device, float iso, double duration) {
    if (!device.isExposureModeSupported(capture::ExposureMode::custom)) return;
    // The screens' ranges may reach past the format's (their shortest duration is 1/8000 s at
    // most): a value outside would have the whole write refused, so it is kept within.
    if (const auto format = device.activeFormat()) {
        iso = std::clamp(iso, static_cast<float>(format->minISO()), static_cast<float>(format->maxISO()));
        duration = std::clamp(duration, format->minExposureDuration(), format->maxExposureDuration());
    }
    device.setExposureModeCustom(capture::MediaTime::fromSeconds(duration, kNanoseconds), iso);
}

}  // namespace main_view_controller_iso_duration

void MainViewController::isoDurationScreenLockDevice() {
    // This screen's drag logs its lock failure without the full stop.
    manual_device::queueDragLock(*this, &ManualDeviceLocks::isoDurationScreenLockedDevice, false);
}

void MainViewController::setCustomExposureWhileLocked(float iso, double duration) {
    manual_device::queueDragWrite(*this, &ManualDeviceLocks::isoDurationScreenLockedDevice,
                                  [iso, duration](capture::Device& device) { main_view_controller_iso_duration::writeCustomExposure(device, iso, duration); });
}

void MainViewController::isoDurationScreenUnlockDevice() {
    manual_device::queueDragUnlock(*this, &ManualDeviceLocks::isoDurationScreenLockedDevice);
}

void MainViewController::setCustomExposure(float iso, double duration) {
    manual_device::queueOneShot(*this, [iso, duration](MainViewController&, capture::Device& device) {
        main_view_controller_iso_duration::writeCustomExposure(device, iso, duration);
    });
}

void MainViewController::setExposureMode(capture::ExposureMode exposureMode) {
    manual_device::queueOneShot(*this, [exposureMode](MainViewController& self, capture::Device& device) {
        if (!device.isExposureModeSupported(exposureMode)) return;
        device.setExposureMode(exposureMode);
        if (exposureMode != capture::ExposureMode::continuousAutoExposure && exposureMode != capture::ExposureMode::custom)
            return;
        if (device.isExposurePointOfInterestSupported()) device.setExposurePointOfInterest(app::kCentrePointOfInterest);
        dispatch::Queue::main()->async([self = self.weakSelf().lock()] { self->removeTapFocusShape(); });
    });
}

void MainViewController::isoDurationScreenCrownDidHitEdge() { sendCrownDidHitEdge(); }

void MainViewController::isoDurationScreenSwitchToWideAngleCamera() {
    switchToBackCamera(capture::DeviceType::builtInWideAngleCamera());
}

void MainViewController::configureIsoDurationScreenControls(IsoDurationScreenVC& screen) {
    foundation::logDebug("Split Screen Check 1");
    const auto device = videoDevice;
    const bool custom = device && device->isExposureModeSupported(capture::ExposureMode::custom);
    foundation::logDebug((custom ? "Split Screen Check 2" : "Split Screen Check 3"));
    const auto view = screen.view();
    view->setUserInteractionEnabled(false);
    view->setUserInteractionEnabled(true);
    screen.setRulerDragsEnabled(custom);
    if (isNotchedPhone) {
        // Without custom exposure the first button (back to automatic) stays.
        for (std::size_t i = custom ? main_view_controller_iso_duration::kStripFirstButton : main_view_controller_iso_duration::kStripFirstButton + 1; i <= main_view_controller_iso_duration::kStripLastButton; ++i)
            manual_controls::setStripButtonAvailable(*this, i, custom);
    } else {
        screen.setLockButtonsAvailable(custom);
    }
    if (!custom) {
        screen.setRestrictionAction(
            manual_controls::restrictionAlert(*this, &MainViewController::showCustomExposureUnsupportedAlert));
        screen.adjusterRestrictionPop(true);
    } else {
        screen.adjusterRestrictionPop(false);
    }
}
