#pragma once
// What the ISO-and-duration screen asks of the camera controller. Main queue; device work is
// queued by the controller on its session queue. Every operation but the clipping preview has a
// do-nothing default, so an owner serves only what it offers.

#include "manual_screens/ExposureScreenVCDelegate.h"
#include "platform/gfx/Geometry.h"

#include <memory>

class ControlStripView;
class IsoDurationScreenVC;
namespace capture {
class Device;
}

class IsoDurationScreenVCDelegate {
public:
    virtual ~IsoDurationScreenVCDelegate() = default;

    // The highlight and shadow clipping preview over the live preview, on or off.
    virtual void setIsoDurationHighlightShadowPreview(bool on) = 0;

    virtual std::shared_ptr<capture::Device> currentVideoDevice() { return nullptr; }
    virtual std::shared_ptr<ControlStripView> manualControlStrip() { return nullptr; }
    // A ruler drag: lock, custom writes while locked, unlock; a single write takes its own lock.
    virtual void isoDurationScreenLockDevice() {}
    virtual void setCustomExposureWhileLocked(float /*iso*/, double /*duration*/) {}
    virtual void isoDurationScreenUnlockDevice() {}
    virtual void setCustomExposure(float /*iso*/, double /*duration*/) {}
    // A mode's raw value (0 locked, 2 continuous auto, 3 custom).
    virtual void setExposureMode(capture::ExposureMode /*exposureMode*/) {}
    // The rulers, toggles and the unsupported-camera blocker by what the camera allows.
    virtual void configureIsoDurationScreenControls(IsoDurationScreenVC& /*screen*/) {}
    virtual void removeTapFocusShape() {}
    // A tap meters once at the point (in the preview's portrait frame) and shows the tap mark
    // there. The camera controller meters for both exposure screens alike, so an owner that also
    // serves the exposure-bias screen takes the request there unless it answers it here.
    virtual void isoDurationScreenTapToExpose(gfx::Point point) {
        if (auto* exposure = dynamic_cast<ExposureScreenVCDelegate*>(this)) exposure->exposureScreenTapToExpose(point);
    }
    // The histogram's feed, at the display's period.
    virtual void setIsoDurationHistogramVisible(bool /*visible*/, double /*interval*/) {}
    // The feed's timer stopped while the histogram switches its kind (kept, to be restarted), and
    // restarted after.
    virtual void pauseIsoDurationHistogramTimer() {}
    virtual void startIsoDurationHistogramTimer() {}
    // The watch crown turned a ruler past its end.
    virtual void isoDurationScreenCrownDidHitEdge() {}
};
