// The lens picker's rows from the device's cameras: the standard list with the second telephoto
// made from the wide-angle camera, the virtual devices' own rows, and the step back.
#include "support/CameraScreenHarness.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraPickerDelegate.h"
#include "platform/capture/Device.h"
#include "platform/device/CameraProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lens_picker_rows_tests {
namespace {

using testing_support::loadProfile;
using T = ControlCenterButtonType;

// Writes down the lenses the picker asks for.
class Owner : public CameraPickerDelegate {
public:
    std::vector<T> switched;
    void switchCamera(T to) override { switched.push_back(to); }
    void showControlCenterPopup(std::vector<T> rows, int selected, bool torch, int buttonID, gfx::Point origin) override {
        popups.push_back({std::move(rows), selected, torch, buttonID, origin});
    }
    struct Popup {
        std::vector<T> rows;
        int selected;
        bool torch;
        int buttonID;
        gfx::Point origin;
    };
    std::vector<Popup> popups;
};

// The turn of a view's transform, and its scale along its own axis.
double turnOf(const gfx::AffineTransform& t) { return std::atan2(t.b, t.a); }
double scaleOf(const gfx::AffineTransform& t) { return std::hypot(t.a, t.b); }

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

// The second telephoto takes the third place from the end of the list, which is before the
// wide-angle row when the list ends with wide-angle, ultra-wide and front.
TEST_F(LensPickerRowsTest, TheSecondTelephotoGoesThirdFromTheEnd) {
    const struct {
        std::vector<std::string_view> removed;
        std::vector<T> rows;
    } cases[] = {
        {{}, {T::cameraChangeButtonTeleSmall, T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonWideSmall,
              T::cameraChangeButtonUltraWideSmall, T::cameraChangeButtonFront}},
        {{device::deviceType::telephoto},
         {T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonWideSmall, T::cameraChangeButtonUltraWideSmall,
          T::cameraChangeButtonFront}},
        {{device::deviceType::ultraWide},
         {T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonTeleSmall, T::cameraChangeButtonWideSmall,
          T::cameraChangeButtonFront}},
        // A short list: a place counted back from its end would fall before its start.
        {{device::deviceType::telephoto, device::deviceType::ultraWide},
         {T::cameraChangeButtonSecondTeleSmall, T::cameraChangeButtonWideSmall, T::cameraChangeButtonFront}},
    };
    for (const auto& c : cases) {
        useCamerasWithout(c.removed);
        const auto picker = CameraPicker::make(true);
        EXPECT_EQ(picker->buttonTypeArray(), c.rows);
        EXPECT_EQ(picker->selectedButtonIndex(), 0) << "nothing is selected yet";
    }
}

// A camera type with no row of its own builds the standard list and selects nothing: the wheel
// stays on the row it showed, and the step back starts from that row.
TEST_F(LensPickerRowsTest, AnUnknownCameraSelectsNothingAndTheStepBackStartsFromTheWheel) {
    useCamerasWithout({});
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto picker = CameraPicker::make(false);
    picker->setFrame({0, 0, 100, 100});
    window->addSubview(picker);
    const auto owner = std::make_shared<Owner>();
    picker->setDelegate(owner);
    picker->updateCameraList("builtInTrueDepthCamera", capture::DevicePosition::front, false);
    ASSERT_EQ(picker->cameraPicker()->selectedRowInComponent(0), 3);
    picker->updateCameraList("builtInLiDARDepthCamera", capture::DevicePosition::back, false);
    ASSERT_EQ(picker->buttonTypeArray().size(), 4u);
    EXPECT_EQ(picker->cameraPicker()->selectedRowInComponent(0), 3) << "the wheel stays where it was";
    EXPECT_EQ(picker->selectedButtonIndex(), 3);
    picker->selectPreviousCamera();
    EXPECT_EQ(picker->cameraPicker()->selectedRowInComponent(0), 2);
    EXPECT_EQ(owner->switched, std::vector<T>{T::cameraChangeButtonUltraWideSmall});
}

// A row view is made once per row until the next reload, sized to the row, and turned upright
// with the interface on a phone; on a tablet it keeps its plain scale and later turns are ignored.
TEST_F(LensPickerRowsTest, NewRowsStandUprightOnAPhoneAndStayPlainOnATablet) {
    const double quarter = std::numbers::pi / 2;
    const struct {
        const char* device;
        ui::InterfaceOrientation orientation;
        double side;
        double turn;
        bool turnsLater;
    } cases[] = {
        {"phone-notched", ui::InterfaceOrientation::portrait, 44, 0, true},
        {"phone-notched", ui::InterfaceOrientation::portraitUpsideDown, 44, std::numbers::pi, true},
        // The interface's landscape sides turn the camera's screens as the platform's window turns.
        {"phone-notched", ui::InterfaceOrientation::landscapeLeft, 44, -quarter, true},
        {"phone-notched", ui::InterfaceOrientation::landscapeRight, 44, quarter, true},
        {"tablet", ui::InterfaceOrientation::landscapeLeft, 40, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(static_cast<int>(c.orientation)));
        ui::Screen::configure(loadProfile(c.device));
        capture::Device::resetAll();
        const auto window = ui::Window::make({0, 0, 400, 800});
        window->setRootViewController(std::make_shared<ui::ViewController>());
        // The rows read the application's first window, whichever that is.
        for (const auto& each : ui::Application::shared()->windows()) each->setInterfaceOrientation(c.orientation, false);
        const auto picker = CameraPicker::make(false);
        auto& wheel = *picker->cameraPicker();
        // The wheel fills the picker on a phone and stands 12 points past it above and below elsewhere.
        picker->setFrame({0, 0, 100, 100});
        picker->layoutSubviews();
        EXPECT_EQ(wheel.frame(), (c.turnsLater ? gfx::Rect{0, 0, 100, 100} : gfx::Rect{0, -12, 100, 124}));
        testsupport::LogCapture::begin();
        const auto row = picker->viewForRow(wheel, 0, 0, nullptr);
        const auto counted = testsupport::LogCapture::end();
        ASSERT_TRUE(row);
        // Each new row is kept and counted on the console; a row offered again is neither.
        ASSERT_EQ(counted.rfind("Count ", 0), 0u) << counted;
        const int kept = std::stoi(counted.substr(6));
        testsupport::LogCapture::begin();
        picker->viewForRow(wheel, 1, 0, nullptr);
        picker->viewForRow(wheel, 0, 0, row);
        EXPECT_EQ(testsupport::LogCapture::end(), "Count " + std::to_string(kept + 1) + "\n");
        EXPECT_EQ(row->bounds().size.width, c.side);
        EXPECT_EQ(row->bounds().size.height, c.side);
        EXPECT_NEAR(std::remainder(turnOf(row->transform()) - c.turn, 2 * std::numbers::pi), 0, 1e-9);
        EXPECT_NEAR(scaleOf(row->transform()), 1.0, 1e-9);
        EXPECT_EQ(picker->viewForRow(wheel, 0, 0, row), row) << "a view offered again is returned as it is";
        // A later turn reaches the rows built since the last reload, on a phone only.
        picker->setRotationAngle(1.0);
        EXPECT_NEAR(turnOf(row->transform()), c.turnsLater ? 1.0 : c.turn, 1e-9);
    }
    for (const auto& each : ui::Application::shared()->windows()) each->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
    ui::Screen::configure(loadProfile("phone-notched"));
}

// A list built anew while animated fades the wheel out shrunk and back in: the picker comes back as
// it stood, upright on a phone and with the quarter turn the tablet's camera screen gives it, and
// keeps that turn while it shrinks.
TEST_F(LensPickerRowsTest, ARebuiltListBringsThePickerBackAsItStood) {
    const double quarter = std::numbers::pi / 2;
    const struct {
        const char* device;
        double turn;
    } cases[] = {{"phone-notched", 0}, {"tablet", quarter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ui::Screen::configure(loadProfile(c.device));
        capture::Device::resetAll();
        const auto window = ui::Window::make({0, 0, 400, 800});
        const auto picker = CameraPicker::make(false);
        picker->setFrame({0, 0, 80, 120});
        window->addSubview(picker);
        picker->setTransform(gfx::AffineTransform::rotation(c.turn));
        const auto stood = picker->frame();
        // From a virtual device's rows to the front camera's: the standard list is built anew.
        picker->updateCameraList("builtInDualWideCamera", capture::DevicePosition::back, false);
        picker->updateCameraList("builtInTrueDepthCamera", capture::DevicePosition::front, true);
        dispatch::Clock::advance(0.1);
        EXPECT_NEAR(turnOf(picker->transform()), c.turn, 1e-9) << "shrunk, still turned";
        EXPECT_NEAR(scaleOf(picker->transform()), 0.8, 1e-9);
        dispatch::Clock::advance(1);
        EXPECT_EQ(picker->buttonTypeArray().back(), T::cameraChangeButtonFront);
        EXPECT_NEAR(picker->cameraPicker()->alpha(), 1, 1e-9);
        EXPECT_NEAR(turnOf(picker->transform()), c.turn, 1e-9) << "back as it stood";
        EXPECT_NEAR(scaleOf(picker->transform()), 1, 1e-9);
        EXPECT_NEAR(picker->frame().origin.x, stood.origin.x, 1e-9);
        EXPECT_NEAR(picker->frame().size.width, stood.size.width, 1e-9);
    }
    ui::Screen::configure(loadProfile("phone-notched"));
}

// While the window reports none of the four sides, a new row keeps the plain transform: no turn
// and no scale either; and settling on a row without a delegate switches nothing.
TEST_F(LensPickerRowsTest, ANewRowStaysPlainWhileTheWindowKnowsNoSide) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    for (const auto& each : ui::Application::shared()->windows()) each->setInterfaceOrientation(ui::InterfaceOrientation::unknown, false);
    const auto picker = CameraPicker::make(false);
    picker->setFrame({0, 0, 100, 100});
    const auto row = picker->viewForRow(*picker->cameraPicker(), 0, 0, nullptr);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->transform().isIdentity());
    picker->didSelectRow(*picker->cameraPicker(), 0, 0);
    for (const auto& each : ui::Application::shared()->windows()) each->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
}

// A long press on the standard rows asks for the lens popup with those rows, the row shown, no
// torch, the picker's identifier 6 and the origin; on a virtual device's rows it goes back to the
// back wide-angle camera instead.
TEST_F(LensPickerRowsTest, ALongPressOpensTheLensPopupOrLeavesAVirtualDevice) {
    useCamerasWithout({});
    dispatch::Clock::useVirtualTime();
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto picker = CameraPicker::make(false);
    picker->setFrame({0, 0, 100, 100});
    window->addSubview(picker);
    window->layoutIfNeeded();
    const auto owner = std::make_shared<Owner>();
    picker->setDelegate(owner);
    picker->updateCameraList("builtInUltraWideCamera", capture::DevicePosition::back, false);
    const auto press = [&] {
        const auto touch = window->touchBegan({50, 50});
        dispatch::Clock::advance(0.6);
        window->touchEnded({50, 50}, touch);
        dispatch::Clock::advance(1);
    };
    press();
    ASSERT_EQ(owner->popups.size(), 1u);
    EXPECT_EQ(owner->popups[0].rows, picker->buttonTypeArray());
    EXPECT_EQ(owner->popups[0].selected, 2);
    EXPECT_FALSE(owner->popups[0].torch);
    EXPECT_EQ(owner->popups[0].buttonID, 6);
    EXPECT_EQ(owner->popups[0].origin, (gfx::Point{0, 0}));
    EXPECT_TRUE(owner->switched.empty());

    picker->updateCameraList("builtInDualWideCamera", capture::DevicePosition::back, false);
    press();
    EXPECT_EQ(owner->popups.size(), 1u) << "no popup for a virtual device's rows";
    EXPECT_EQ(owner->switched, std::vector<T>{T::cameraChangeButtonWide});
    EXPECT_EQ(picker->buttonTypeArray().size(), 4u) << "the standard rows again";
}

// A finger on the wheel swells the picker to 1.06 over 0.2 s (ease-out); lifting it brings the
// picker back over 0.5 s, says so, and then builds the rows anew.
TEST_F(LensPickerRowsTest, AFingerOnTheWheelSwellsThePickerAndItsLiftRebuildsTheRows) {
    ui::Screen::configure(loadProfile("phone-notched"));
    capture::Device::resetAll();
    const auto window = ui::Window::make({0, 0, 400, 800});
    window->setRootViewController(std::make_shared<ui::ViewController>());
    const auto picker = CameraPicker::make(false);
    picker->setFrame({100, 100, 80, 80});
    window->addSubview(picker);
    window->layoutIfNeeded();
    auto& wheel = *picker->cameraPicker();
    const auto before = picker->viewForRow(wheel, 0, 0, nullptr);
    ASSERT_TRUE(before);

    const gfx::Point at{140, 140};
    testsupport::LogCapture::begin();
    const auto touch = window->touchBegan(at);
    dispatch::Clock::advance(0);
    EXPECT_NEAR(scaleOf(picker->transform()), 1.06, 1e-9);
    {
        const auto swell = picker->layer()->animationForKey("transform");
        ASSERT_TRUE(swell);
        EXPECT_DOUBLE_EQ(swell->duration, 0.2);
        ASSERT_TRUE(swell->timingFunction);
        EXPECT_EQ(*swell->timingFunction, layers::MediaTimingFunction::easeOut());
    }
    dispatch::Clock::advance(0.3);
    window->touchEnded(at, touch);
    dispatch::Clock::advance(0);
    EXPECT_NEAR(scaleOf(picker->transform()), 1.0, 1e-9);
    {
        const auto back = picker->layer()->animationForKey("transform");
        ASSERT_TRUE(back);
        EXPECT_DOUBLE_EQ(back->duration, 0.5);
    }
    EXPECT_NE(testsupport::LogCapture::end().find("LONG PRESS ENDED\n"), std::string::npos);
    // Until the return ends the row built before is still the wheel's; then the rows are built anew,
    // so a turn no longer reaches it.
    dispatch::Clock::advance(0.6);
    picker->setRotationAngle(1.0);
    EXPECT_NEAR(turnOf(before->transform()), 0, 1e-9);
}

TEST_F(LensPickerRowsTest, EachDeviceTypeMapsToItsLensRow) {
    const auto back = capture::DevicePosition::back;
    const auto front = capture::DevicePosition::front;
    const auto other = capture::DevicePosition::unspecified;
    const struct {
        const char* type;
        capture::DevicePosition position;
        T lens;
    } cases[] = {
        {"builtInWideAngleCamera", back, T::cameraChangeButtonWideSmall},
        {"builtInWideAngleCamera", front, T::cameraChangeButtonFront},
        {"builtInWideAngleCamera", other, T::cameraChangeButtonFront},
        {"builtInTrueDepthCamera", front, T::cameraChangeButtonFront},
        {"builtInTrueDepthCamera", back, T::cameraChangeButtonFront},
        {"builtInSecondTelePhoto", back, T::cameraChangeButtonSecondTeleSmall},
        {"builtInSecondTelePhoto", front, T::cameraChangeButtonSecondTeleSmall},
        {"builtInTelephotoCamera", front, T::cameraChangeButtonTeleSmall},
        {"builtInUltraWideCamera", other, T::cameraChangeButtonUltraWideSmall},
        {"builtInDualWideCamera", back, T::cameraChangeButtonDualWideSmall},
        {"builtInDualCamera", back, T::cameraChangeButtonDualSmall},
        {"builtInTripleCamera", back, T::cameraChangeButtonTriple},
        // The type is compared whole.
        {"builtInWideAngle", back, T::none},
        {"builtInTripleCameraX", back, T::none},
        {"", back, T::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lensType(c.type, c.position), c.lens) << c.type << " " << static_cast<int>(c.position);
}

}  // namespace
}  // namespace lens_picker_rows_tests
