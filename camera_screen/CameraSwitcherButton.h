#pragma once
// Listens to lens buttons: a tap switches the camera to the tapped button's lens; a long press does
// nothing.

#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/ControlCenterButtonDelegate.h"

#include <memory>

class CameraSwitcherButton : public ControlCenterButtonDelegate {
public:
    explicit CameraSwitcherButton(std::weak_ptr<CameraPickerDelegate> camera) : camera_(std::move(camera)) {}

    void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) override;
    void controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>&) override {}

private:
    // The camera controller, which switches lenses.
    std::weak_ptr<CameraPickerDelegate> camera_;
};
