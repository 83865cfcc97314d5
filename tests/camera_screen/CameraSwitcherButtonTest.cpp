// The listener of the lens buttons: a tap switches the camera to the tapped button's lens.
#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/CameraSwitcherButton.h"
#include "camera_screen/ControlCenterButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace camera_switcher_button_tests {
namespace {

using T = ControlCenterButtonType;

// A lens button's listener switches to the tapped button's lens and ignores long presses.
TEST(CameraSwitcherButtonTest, ATapSwitchesToTheButtonsLensAndALongPressDoesNothing) {
    struct Camera : CameraPickerDelegate {
        std::vector<T> switched;
        void switchCamera(T to) override { switched.push_back(to); }
        void showControlCenterPopup(std::vector<T>, int, bool, int, gfx::Point) override { switched.push_back(T::none); }
    };
    const auto camera = std::make_shared<Camera>();
    CameraSwitcherButton switcher(camera);
    const auto button = ControlCenterButton::make();
    button->setButtonType(T::cameraChangeButtonUltraWide);
    switcher.controlCenterButtonLongPressed(button);
    EXPECT_TRUE(camera->switched.empty());
    switcher.controlCenterButtonPressed(button);
    EXPECT_EQ(camera->switched, std::vector<T>{T::cameraChangeButtonUltraWide});
}

}  // namespace
}  // namespace camera_switcher_button_tests
