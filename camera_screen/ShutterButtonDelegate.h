#pragma once
// What the shutter button asks of its owner, the camera controller.

#include "common/ShootingMode.h"

class ShutterButtonDelegate {
public:
    virtual ~ShutterButtonDelegate() = default;

    // One capture of the current shooting mode.
    virtual void capturePhoto() = 0;
    // A countdown of that many seconds starts: show its label, dim and lock the other controls.
    virtual void startSelfTimer(int duration) = 0;
    // The ring of a timer-mode countdown has drained: capture and restore the controls.
    virtual void selfTimerDidFinish() = 0;
    // The ring of a long-press countdown has drained (the button captures itself).
    virtual void removeSelfTimerLabel() = 0;
    virtual bool isSelfTimerLabelShown() = 0;
    // The animations and the completion of the button's cancel animation.
    virtual void fadeSelfTimerLabel() = 0;
    virtual void endSelfTimer() = 0;
    // A running countdown was cancelled.
    virtual void cancelSelfTimer() = 0;
    virtual void stopSubjectTracking() = 0;
    // The right notch badge shows the icon number.
    virtual void setRightNotchIcon(ShootingMode mode, bool animated) = 0;
    // The shooting mode shows on the right notch badge instead of the shutter's centre.
    virtual bool showsShootingModeInNotch() { return false; }

protected:
    ShutterButtonDelegate() = default;
    ShutterButtonDelegate(const ShutterButtonDelegate&) = default;
    ShutterButtonDelegate& operator=(const ShutterButtonDelegate&) = default;
};
