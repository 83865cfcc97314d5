#pragma once
// What the focus screen asks of the camera controller: every device change goes through it (each
// queued in order on the controller's session queue), and the state the screen reads. Main queue.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string>

namespace capture {
class Device;
}
class ControlStripView;
class FocusScreenVC;

class FocusScreenVCDelegate {
public:
    virtual ~FocusScreenVCDelegate() = default;

    // Full-screen focus peaking over the preview, on or off.
    virtual void setFocusPeakingPreview(bool on) = 0;
    // Closes the focus magnifier; with `keepClosed` false it comes back with the next focus screen.
    virtual void hideMagnifier(bool keepClosed) = 0;

    // ---- The focus screen's device work and what it reads ----
    // A drag holds the device locked from its start to its end; the lens follows in between.
    virtual void focusScreenLockDevice() = 0;
    virtual void setLensPosition(double lensPosition) = 0;
    virtual void focusScreenUnlockDevice() = 0;
    virtual void lockFocusAtNearest() = 0;
    virtual void lockFocusAtFarthest() = 0;
    virtual void setContinuousAutoFocus() = 0;
    virtual void lockFocus() = 0;
    virtual void resetFocus() = 0;
    virtual void focusScreenTapToFocus(gfx::Point point) = 0;
    virtual void focusScreenCrownDidHitEdge() = 0;
    virtual void focusScreenZoomBegan() = 0;
    virtual void focusScreenSetZoomFactor(double zoomFactor) = 0;
    virtual void focusScreenZoomEnded() = 0;
    virtual void showMagnifier() = 0;
    virtual void cancelSubjectTracking() = 0;
    virtual void configureFocusScreenControls(FocusScreenVC& screen) = 0;
    virtual void showManualFocusUnsupportedAlert(const std::string& message) = 0;
    // The current camera, the notched phone's control strip, whether the user wants the
    // magnifier, and the capture choices that rule out zooming (file format, shooting mode).
    virtual std::shared_ptr<capture::Device> screensVideoDevice() = 0;
    virtual std::shared_ptr<ControlStripView> screensControlStrip() = 0;
    virtual bool screensMagnifierShouldShow() = 0;
    virtual FileFormat screensFileFormatNumber() = 0;
    virtual ShootingMode screensShootingModeNumber() = 0;
};
