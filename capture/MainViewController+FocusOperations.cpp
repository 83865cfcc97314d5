// The focus screen's device work: the lens position during a drag of the ruler, the nearest and
// farthest lens positions, continuous auto-focus, a locked focus, the reset and the tap on the
// preview. Every block queued here locks, writes only what the device supports and unlocks, except
// the drag's lens writes, which go to the device the drag locked (see +DeviceConfiguration).
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"
#include "capture/ManualDeviceLocks.h"
#include "capture/FocusMagnifier.h"

#include "common/CameraResetValues.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SettingsKey.h"
#include "manual_screens/ControlStripView.h"
#include "capture/ManualScreenControls.h"
#include "manual_screens/FocusScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"
#include "preview/PreviewView.h"
#include "platform/capture/MediaTime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace main_view_controller_focus_operations {

// One block on the session queue that locks the current device, runs `write` and unlocks; a
// failed lock is logged and nothing is written. Under a drag's lock it writes without locking. The
// block keeps the controller until it has run.
void queueLockedWrite(MainViewController& camera, std::function<void(MainViewController&, capture::Device&)> write) {
    const auto self = camera.weakSelf().lock();
    camera.sessionWorkQueue()->async([self, write = std::move(write)] {
        const auto device = self->videoDevice;
        if (!device) return;
        const DeviceConfigurationLock lock(*device);
        if (lock) write(*self, *device);
    });
}

// Continuous auto-focus at the centre, each write only when the device supports it.
void continuousAutoFocusAtCentre(capture::Device& device) {
    if (device.isFocusModeSupported(capture::FocusMode::continuousAutoFocus))
        device.setFocusMode(capture::FocusMode::continuousAutoFocus);
    if (device.isFocusPointOfInterestSupported()) device.setFocusPointOfInterest(app::kCentrePointOfInterest);
}

// The lens locked at an end of its travel; once it is there the focus screen's ruler follows.
void lockFocusAtEnd(MainViewController& camera, float lensPosition) {
    queueLockedWrite(camera, [lensPosition](MainViewController& self, capture::Device& device) {
        if (!device.isLockingFocusWithCustomLensPositionSupported()) return;
        const std::weak_ptr<MainViewController> weakCamera = self.weakSelf();
        device.setFocusModeLocked(lensPosition, [weakCamera, lensPosition](capture::MediaTime) {
            // The device reports on its own queue; the ruler is moved on the main queue.
            dispatch::Queue::main()->async([weakCamera, lensPosition] {
                const auto owner = weakCamera.lock();
                if (!owner) return;
                if (const auto screen = owner->focusScreenVC) screen->updateLensPositionIndicator(lensPosition, true);
            });
        });
    });
}

// The control strip's button at an index among its subviews.
void showStripButton(const MainViewController& camera, std::size_t index, bool shown) {
    const auto strip = camera.controlStripView ? camera.controlStripView->viewIfLoaded() : nullptr;
    if (!strip || index >= strip->subviews().size()) return;
    strip->subviews()[index]->setHidden(!shown);
}

}  // namespace main_view_controller_focus_operations

void MainViewController::setLensPosition(double lensPosition) {
    const auto self = weakSelf().lock();
    const float position = static_cast<float>(lensPosition);
    sessionQueue->async([self, position] {
        // Written only under the drag's lock; a drag whose lock failed writes nothing.
        std::string error;
        const auto device = self->manualDeviceLocks().focusScreenWritableDevice(error);
        if (!error.empty()) foundation::logMessage(foundation::LogLevel::Error, "Could not lock device for configuration: " + error + ".");
        if (!device || !std::isfinite(position) || !device->isLockingFocusWithCustomLensPositionSupported()) return;
        device->setFocusModeLocked(std::clamp(position, 0.0f, 1.0f));
    });
}

void MainViewController::lockFocusAtNearest() { main_view_controller_focus_operations::lockFocusAtEnd(*this, 0.0f); }

void MainViewController::lockFocusAtFarthest() { main_view_controller_focus_operations::lockFocusAtEnd(*this, 1.0f); }

void MainViewController::setContinuousAutoFocus() {
    // The simulated devices know no auto-focus range restriction: there is none to clear.
    main_view_controller_focus_operations::queueLockedWrite(*this, [](MainViewController&,
        capture::Device& device) { main_view_controller_focus_operations::continuousAutoFocusAtCentre(device); });
}

void MainViewController::lockFocus() {
    main_view_controller_focus_operations::queueLockedWrite(*this, [](MainViewController&,
        capture::Device& device) {
        if (device.isFocusModeSupported(capture::FocusMode::locked)) device.setFocusMode(capture::FocusMode::locked);
    });
}

void MainViewController::resetFocus() {
    endFocusTracking(true);
    main_view_controller_focus_operations::queueLockedWrite(*this, [](MainViewController&,
        capture::Device& device) {
        main_view_controller_focus_operations::continuousAutoFocusAtCentre(device);
        if (device.videoZoomFactor() > 1) device.rampToVideoZoomFactor(1.0, app::kZoomResetRate);
    });
}

void MainViewController::focusScreenTapToFocus(gfx::Point point) {
    const auto device = videoDevice;
    if (!device || !device->isFocusPointOfInterestSupported()) return;
    focusMagnifier_->magnifierCenterLocation = point;
    const bool tracking = settings ? settings_key::focusTracking.read(*settings) : settings_key::focusTracking.defaultValue;
    const auto previewLayer = previewView->videoPreviewLayer();
    const gfx::Point devicePoint = previewLayer->captureDevicePointOfInterestForPoint(point);
    const auto mode = tracking ? capture::FocusMode::continuousAutoFocus : capture::FocusMode::autoFocus;
    focus(mode, devicePoint, false);

    if (const auto mark = tapFocusExposeShapeLayer) {
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0);
        mark->setPosition(point);
        layers::Transaction::commit();
    }
    presentTapFocusShape();
    if (tracking) startSubjectTracking(point);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
}

void MainViewController::configureFocusScreenControls(FocusScreenVC& screen) {
    const auto device = videoDevice;
    const bool lensSettable = device && device->isLockingFocusWithCustomLensPositionSupported();
    const bool front = device && device->position() == capture::DevicePosition::front;
    // A back camera that cannot set its lens still shows the ruler (the pan explains why).
    screen.setLensRulerAvailable(lensSettable, lensSettable || !front);
    if (isNotchedPhone) {
        for (std::size_t index : {3u, 4u, 1u,
                                  2u}) main_view_controller_focus_operations::showStripButton(*this,
                                      index, lensSettable);
    } else {
        screen.setLensButtonsAvailable(lensSettable);
    }
    if (lensSettable) {
        screen.adjusterRestrictionPop(false);
    } else {
        screen.setRestrictionAction(
            manual_controls::restrictionAlert(*this, &MainViewController::showManualFocusUnsupportedAlert));
        screen.adjusterRestrictionPop(true);
    }
    const bool lockable = device && device->isFocusModeSupported(capture::FocusMode::locked);
    if (isNotchedPhone)
        main_view_controller_focus_operations::showStripButton(*this, 0, lockable);
    else
        screen.setLockButtonAvailable(lockable);
}
