/*
 * Passes the tapped button's kind to the camera; a null button or a camera already gone is
 * ignored.
 */
#include "camera_screen/CameraSwitcherButton.h"

#include "camera_screen/ControlCenterButton.h"

void CameraSwitcherButton::controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) {
    if (!button) return;
    if (const auto camera = camera_.lock()) camera->switchCamera(button->buttonType());
}
