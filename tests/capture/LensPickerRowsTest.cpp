// The lens picker's rows from the device's cameras: the standard list with the second telephoto
// made from the wide-angle camera, the virtual devices' own rows, and the step back.
#include "support/CameraScreenHarness.h"

#include "camera_screen/CameraPicker.h"
#include "platform/capture/Device.h"
#include "platform/device/CameraProfile.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace lens_picker_rows_tests {
namespace {

using testing_support::loadProfile;
using T = ControlCenterButtonType;

class LensPickerRowsTest : public ::testing::Test {
protected:
    void TearDown() override { capture::Device::resetAll(); }
    // The notched phone without the cameras of the listed types.
    void useCamerasWithout(std::vector<std::string_view> removed) {
        ui::Screen::configure(loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
            std::erase_if(profile.cameras, [&](const device::CameraProfile& camera) {
                return std::find(removed.begin(), removed.end(), camera.deviceType) != removed.end() &&
                       camera.position == device::CameraPosition::back;
            });
        }));
        capture::Device::resetAll();
    }
};

TEST_F(LensPickerRowsTest, TheSecondTelephotoGoesBeforeTheWideAngleRow) {
    const struct {
        std::vector<std::string_view> removed;
        std::vector<T> rows;
    } cases[] = {
        {{}, {T::cameraChangeButtonTeleSmall, T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonWideSmall,
              T::cameraChangeButtonUltraWideSmall, T::cameraChangeButtonFront}},
        // A short list: a place counted back from its end would fall before its start.
        {{device::deviceType::telephoto, device::deviceType::ultraWide},
         {T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonWideSmall, T::cameraChangeButtonFront}},
    };
    for (const auto& c : cases) {
        useCamerasWithout(c.removed);
        const auto picker = CameraPicker::make(true);
        EXPECT_EQ(picker->buttonTypeArray(), c.rows);
        EXPECT_EQ(picker->buttonTypeArray()[static_cast<std::size_t>(picker->selectedButtonIndex())], T::cameraChangeButtonWideSmall);
    }
}

TEST_F(LensPickerRowsTest, TheStepBackWrapsToTheLastRowBeforeTheFrontCamera) {
    useCamerasWithout({});
    const auto picker = CameraPicker::make(false);
    ASSERT_EQ(picker->buttonTypeArray().size(), 4u);  // telephoto, wide-angle, ultra-wide, front
    const struct {
        int from, to;
    } cases[] = {{0, 2}, {1, 0}, {3, 2}};
    for (const auto& c : cases) {
        picker->didSelectRow(*picker->cameraPicker(), c.from, 0);
        picker->selectPreviousCamera();
        EXPECT_EQ(picker->selectedButtonIndex(), c.to) << c.from;
    }
}

TEST_F(LensPickerRowsTest, EachDeviceTypeMapsToItsLensRow) {
    const auto back = capture::DevicePosition::back;
    const auto front = capture::DevicePosition::front;
    EXPECT_EQ(lensType("builtInWideAngleCamera", back), T::cameraChangeButtonWideSmall);
    EXPECT_EQ(lensType("builtInWideAngleCamera", front), T::cameraChangeButtonFront);
    EXPECT_EQ(lensType("builtInTrueDepthCamera", front), T::cameraChangeButtonFront);
    EXPECT_EQ(lensType("builtInSecondTelePhoto", back), T::cameraChangeButtonSecondTeleSmall);
    EXPECT_EQ(lensType("builtInTripleCamera", back), T::cameraChangeButtonTriple);
    EXPECT_EQ(lensType("builtInWideAngle", back), T::none);
}

}  // namespace
}  // namespace lens_picker_rows_tests
