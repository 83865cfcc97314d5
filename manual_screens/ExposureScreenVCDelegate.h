#pragma once
// What the exposure-bias screen asks of the camera controller. Main queue; device work is queued
// by the controller on its session queue and the screen never waits for it. Every operation has a
// do-nothing default, so an owner serves only what it offers.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "platform/capture/ExposureMode.h"
#include "platform/gfx/Geometry.h"

#include <memory>

class ControlStripView;
class ExposureScreenVC;
class HistogramDisplayDelegate;
namespace capture {
class Device;
}

class ExposureScreenVCDelegate {
public:
    virtual ~ExposureScreenVCDelegate() = default;

    // The highlight and shadow clipping preview over the live preview, on or off.
    virtual void setExposureHighlightShadowPreview(bool on) = 0;

    // The camera the screen reads its limits and values from.
    virtual std::shared_ptr<capture::Device> currentVideoDevice() { return nullptr; }
    // The strip carrying the screen's buttons on a notched phone, or null.
    virtual std::shared_ptr<ControlStripView> manualControlStrip() { return nullptr; }
    // A ruler drag: lock, writes while locked, unlock; a single write takes its own lock.
    virtual void exposureScreenLockDevice() {}
    virtual void setExposureTargetBiasWhileLocked(float /*bias*/) {}
    virtual void exposureScreenUnlockDevice() {}
    virtual void setExposureTargetBias(float /*bias*/) {}
    // The long press: bias 0, continuous auto exposure at the centre and no zoom.
    virtual void resetExposure() {}
    // A mode's raw value (0 locked, 2 continuous auto).
    virtual void exposureScreenSetExposureMode(capture::ExposureMode /*exposureMode*/) {}
    // A tap: automatic exposure at the point, given in the preview's coordinates.
    virtual void exposureScreenTapToExpose(gfx::Point /*point*/) {}
    // The pinch.
    virtual void exposureScreenZoomBegan() {}
    virtual void exposureScreenSetZoomFactor(double /*zoomFactor*/) {}
    virtual void exposureScreenZoomEnded() {}
    // The current zoom factor (1 without a camera).
    virtual double exposureScreenZoomFactor() { return 1; }
    // The shutter's shooting mode and the file format in use: a tap in the bracket mode places the
    // bracket's three metering points; RAW formats and the depth and dual modes do not zoom.
    virtual ShootingMode screensShootingModeNumber() { return ShootingMode::singleShot; }
    virtual FileFormat screensFileFormatNumber() { return FileFormat::jpg; }
    // The exposure the camera has just locked at a bracket point is kept for its slot (1 to 3);
    // the points went, and with them the kept exposures.
    virtual void storeBracketExposure(int /*slot*/) {}
    virtual void resetBracketExposures() {}
    // The lock and clipping buttons by what the camera and the shooting mode allow.
    virtual void configureExposureScreenControls(ExposureScreenVC& /*screen*/) {}
    // The ISO-and-duration button: the control centre's exposure button opens that screen.
    virtual void exposureScreenOpenIsoDurationScreen() {}
    // The histogram's feed: started or stopped, and its owner's side (the timer paused while the
    // display switches its kind).
    virtual void setExposureHistogramVisible(bool /*visible*/) {}
    virtual std::shared_ptr<HistogramDisplayDelegate> makeExposureHistogramDelegate() { return nullptr; }
};
