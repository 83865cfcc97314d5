#pragma once
// What the control-centre popup asks of its owner, the camera controller: apply a chosen row, set
// and read the torch level, choose the maximum photo resolution, close the popup, tell which RAW
// kinds the current camera can take, and make room on the camera screen for the lens popup's
// camera-information panel. Main queue.

#include "common/ControlCenterButtonType.h"

#include <utility>

class ControlCenterPopupDelegate {
public:
    virtual ~ControlCenterPopupDelegate() = default;

    // A row of the popup's main picker was chosen; buttonID names the popup (1 flash, 6 lens).
    virtual void controlCenterPopupDidSelect(ControlCenterButtonType type, int buttonID) = 0;
    // The torch-level picker moved.
    virtual void controlCenterPopupSetTorchLevel(float torchLevel) = 0;
    // The level the torch picker shows when it opens: 0 while the torch is off.
    virtual float controlCenterPopupGetTorchLevel() = 0;
    // True for the largest supported photo resolution, false for the smallest.
    virtual void controlCenterPopupSetMaxResolution(bool largest) = 0;
    virtual void removeControlCenterPopup(bool animated) = 0;
    // (Bayer RAW available, ProRAW supported) for the camera in use.
    virtual std::pair<bool, bool> rawCapabilities() = 0;

    // Camera information. On a tablet the panel covers the control centre and the manual screen
    // shown: they fade while it is open and come back when it closes.
    virtual void setControlsShownBesideCameraInformation(bool shown) = 0;
    // The control centre lays out again as the tablet's panel slides in.
    virtual void layoutControlCenterBesideCameraInformation() = 0;
    // On a phone the preview rises above the panel (and the control centre fades), and comes down
    // again as it closes. Called inside the panel's animations.
    virtual void setPreviewRaisedForCameraInformation(bool raised) = 0;
    // The panel is on screen.
    virtual void cameraInformationDidAppear() = 0;

protected:
    ControlCenterPopupDelegate() = default;
    ControlCenterPopupDelegate(const ControlCenterPopupDelegate&) = default;
    ControlCenterPopupDelegate& operator=(const ControlCenterPopupDelegate&) = default;
};
