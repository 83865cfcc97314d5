#pragma once
// What the white-balance screen asks of the camera controller: every device change goes through it
// (queued in order on the controller's session queue), and the state the screen reads. Main queue.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "platform/capture/WhiteBalanceMode.h"

#include <memory>
#include <string>

namespace capture {
class Device;
}
class ControlStripView;
class WhiteBalanceScreenVC;

class WhiteBalanceScreenVCDelegate {
public:
    virtual ~WhiteBalanceScreenVCDelegate() = default;

    // A drag holds the device locked from its start to its end; the gains follow in between.
    virtual void whiteBalanceScreenLockDevice() = 0;
    virtual void setWhiteBalanceWhileLocked(float temperature, float tint) = 0;
    virtual void whiteBalanceScreenUnlockDevice() = 0;
    // Under a lock of its own.
    virtual void setWhiteBalance(float temperature, float tint) = 0;
    // A preset: the temperature with tint 0; the screen's rulers follow once the device has it.
    virtual void setWhiteBalanceTemperature(float temperature) = 0;
    virtual float currentWhiteBalanceTemperature() = 0;
    virtual float currentWhiteBalanceTint() = 0;
    // 0 locked, 2 continuous automatic.
    virtual void setWhiteBalanceMode(capture::WhiteBalanceMode whiteBalanceMode) = 0;
    virtual void setGrayWorldWhiteBalance() = 0;
    virtual void presentManualWhiteBalanceOverlay() = 0;
    virtual void removeManualWhiteBalanceOverlay() = 0;
    virtual void whiteBalanceScreenZoomBegan() = 0;
    virtual void whiteBalanceScreenSetZoomFactor(double zoomFactor) = 0;
    virtual void whiteBalanceScreenZoomEnded() = 0;
    virtual void whiteBalanceScreenCrownDidHitEdge() = 0;
    virtual void showCustomWhiteBalanceUnsupportedAlert(const std::string& message) = 0;
    virtual void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC& screen) = 0;
    virtual void setWhiteBalanceHistogramVisible(bool visible, double interval) = 0;
    virtual void startWhiteBalanceHistogramTimer() = 0;
    // Holds the running feed (the histogram stays shown) until startWhiteBalanceHistogramTimer.
    virtual void pauseWhiteBalanceHistogramTimer() {}
    // The current camera, the notched phone's control strip, and the capture choices that rule
    // out zooming (file format, shooting mode).
    virtual std::shared_ptr<capture::Device> screensVideoDevice() = 0;
    virtual std::shared_ptr<ControlStripView> screensControlStrip() = 0;
    virtual FileFormat screensFileFormatNumber() = 0;
    virtual ShootingMode screensShootingModeNumber() = 0;
};
