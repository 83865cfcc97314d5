#pragma once
// What the lens picker asks of its owner.

#include "common/ControlCenterButtonType.h"
#include "platform/gfx/Geometry.h"

#include <vector>

class CameraPickerDelegate {
public:
    virtual ~CameraPickerDelegate() = default;

    // A lens was chosen (a lens kind, large or small).
    virtual void switchCamera(ControlCenterButtonType to) = 0;
    // A long press asks for the lens popup: its rows, the selected row, whether the camera has a
    // torch, the popup's identifier and the point (in the owner's view) it grows from.
    virtual void showControlCenterPopup(std::vector<ControlCenterButtonType> buttonTypes, int selectedIndex,
                                        bool hasTorch, int buttonID, gfx::Point origin) = 0;

protected:
    CameraPickerDelegate() = default;
    CameraPickerDelegate(const CameraPickerDelegate&) = default;
    CameraPickerDelegate& operator=(const CameraPickerDelegate&) = default;
};
