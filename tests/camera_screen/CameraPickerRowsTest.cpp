// The lens picker's rows: a row view made for the wheel, turned upright for the interface's
// orientation on a phone, and what settling on a row tells the camera.
#include "support/CameraScreenHarness.h"
#include "tests/support/LogCapture.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraPickerDelegate.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace camera_picker_rows_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using T = ControlCenterButtonType;

void expectTransform(const gfx::AffineTransform& actual, const gfx::AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_NEAR(actual.c, expected.c, 1e-9);
    EXPECT_NEAR(actual.d, expected.d, 1e-9);
    EXPECT_NEAR(actual.tx, expected.tx, 1e-9);
    EXPECT_NEAR(actual.ty, expected.ty, 1e-9);
}

// A new row view on a phone is turned as the rotation step turns the rows already made (by raw
// orientation: 3 a quarter turn one way, 4 the other, 2 a half turn); an orientation that is none
// of the four leaves it untouched. On a tablet a row is never turned. Each new row is counted on
// the console; a row the wheel hands back for reuse comes back as it is and is not counted.
TEST(CameraPickerRowsTest, ANewRowIsTurnedForTheInterfaceOrientationAndCounted) {
    struct Case {
        const char* profile;
        ui::InterfaceOrientation orientation;
        std::optional<double> angle;  // none: the identity, not even the scale
        double side;
    };
    const double pi = std::numbers::pi;
    const Case cases[] = {
        {"phone-notched", ui::InterfaceOrientation::portrait, 0.0, 44},
        {"phone-notched", ui::InterfaceOrientation::portraitUpsideDown, pi, 44},
        {"phone-notched", ui::InterfaceOrientation::landscapeRight, pi / 2, 44},
        {"phone-notched", ui::InterfaceOrientation::landscapeLeft, -pi / 2, 44},
        {"phone-notched", ui::InterfaceOrientation::unknown, std::nullopt, 44},
        {"tablet", ui::InterfaceOrientation::landscapeRight, 0.0, 40},
        {"tablet", ui::InterfaceOrientation::portraitUpsideDown, 0.0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " orientation " + std::to_string(static_cast<int>(c.orientation)));
        CameraScreenHarness harness(loadProfile(c.profile));
        harness.show();
        const auto& picker = harness.controller()->cameraPicker;
        ASSERT_NE(picker, nullptr);
        ASSERT_FALSE(picker->buttonTypeArray().empty());
        harness.window()->setInterfaceOrientation(c.orientation);

        testsupport::LogCapture::begin();
        const auto row = picker->viewForRow(*picker->cameraPicker(), 0, 0, nullptr);
        const auto again = picker->viewForRow(*picker->cameraPicker(), 0, 0, row);
        const std::string console = testsupport::LogCapture::end();

        ASSERT_NE(row, nullptr);
        EXPECT_EQ(again, row);
        EXPECT_NE(std::dynamic_pointer_cast<CameraPickerView>(row), nullptr);
        EXPECT_EQ(row->bounds().size.width, c.side);
        EXPECT_EQ(row->bounds().size.height, c.side);
        expectTransform(row->transform(),
                        c.angle ? gfx::AffineTransform::rotation(*c.angle) : gfx::AffineTransform::identity());
        // One row made, counted once; the reused one is not counted again.
        EXPECT_EQ(console.find("Count "), console.rfind("Count ")) << console;
        EXPECT_NE(console.find("Count "), std::string::npos) << console;
    }
}

// Settling the wheel on a row tells the camera that row's lens; without a camera to tell, only
// the console hears of it.
TEST(CameraPickerRowsTest, SettlingOnARowTellsTheCameraItsLens) {
    struct Camera : CameraPickerDelegate {
        std::vector<T> switched;
        void switchCamera(T to) override { switched.push_back(to); }
        void showControlCenterPopup(std::vector<T>, int, bool, int, gfx::Point) override {}
    };
    CameraScreenHarness harness(loadProfile("phone-notched"));
    harness.show();
    const auto& picker = harness.controller()->cameraPicker;
    ASSERT_GE(picker->buttonTypeArray().size(), 2u);
    const auto camera = std::make_shared<Camera>();
    picker->setDelegate(camera);

    testsupport::LogCapture::begin();
    picker->didSelectRow(*picker->cameraPicker(), 1, 0);
    EXPECT_NE(testsupport::LogCapture::end().find("didSelectRow"), std::string::npos);
    EXPECT_EQ(camera->switched, std::vector<T>{picker->buttonTypeArray()[1]});

    picker->setDelegate(std::weak_ptr<CameraPickerDelegate>());
    testsupport::LogCapture::begin();
    picker->didSelectRow(*picker->cameraPicker(), 0, 0);
    EXPECT_EQ(testsupport::LogCapture::end(), "didSelectRow\n");
    EXPECT_EQ(camera->switched.size(), 1u);
}

}  // namespace
}  // namespace camera_picker_rows_tests
