// The camera back to its automatic state in one step: continuous automatic focus, exposure and
// white balance, the points of interest at the centre, no exposure bias and no zoom above 1.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"

#include "common/CameraResetValues.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <memory>
#include <string>

void MainViewController::resetAllCameraSettings() { resetCurrentCamera(); }

void MainViewController::resetCurrentCamera() {
    // Not while the camera roll or the settings cover the camera.
    if (cameraRollVC || settingsVC.lock()) return;

    endFocusTracking(true);

    std::weak_ptr<MainViewController> weak = weakSelf();
    sessionQueue->async([weak] {
        if (const auto self = weak.lock()) self->resetCurrentCameraDevice();
    });
}

void MainViewController::resetCurrentCameraDevice() {
    const auto device = videoDevice;
    if (!device) return;
    {
        const DeviceConfigurationLock lock(*device);
        if (!lock) return;
        // The modes first, then the points: each skipped where the camera cannot take it.
        if (device->isFocusModeSupported(capture::FocusMode::continuousAutoFocus))
            device->setFocusMode(capture::FocusMode::continuousAutoFocus);
        if (device->isExposureModeSupported(capture::ExposureMode::continuousAutoExposure))
            device->setExposureMode(capture::ExposureMode::continuousAutoExposure);
        if (device->isWhiteBalanceModeSupported(capture::WhiteBalanceMode::continuousAutoWhiteBalance))
            device->setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
        if (device->isFocusPointOfInterestSupported()) device->setFocusPointOfInterest(app::kCentrePointOfInterest);
        if (device->isExposurePointOfInterestSupported()) device->setExposurePointOfInterest(app::kCentrePointOfInterest);
        device->setExposureTargetBias(0);
        if (device->videoZoomFactor() > 1.0) device->rampToVideoZoomFactor(1.0, app::kZoomResetRate);
    }

    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak] {
        if (const auto self = weak.lock()) self->resetActiveScreenAfterCameraReset();
    });
}

void MainViewController::resetActiveScreenAfterCameraReset() {
    if (activePreviewVC != ActivePreviewViewController::defaultVC && activePreviewVC != ActivePreviewViewController::exposureVC)
        return;
    const auto screen = exposureScreenVC;
    if (!screen) return;
    // The bias ruler back to the middle, the place of bias 0, then out of sight again.
    screen->resetBias(false);
}
