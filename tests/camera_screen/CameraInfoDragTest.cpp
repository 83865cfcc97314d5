// The camera-information panel dragged by a finger on a notched phone (a 360-point panel resting
// with its centre at 664): dragged up it gives only a little and comes back, a quick flick up
// keeps it even from far down, and a quick flick down takes it away even when short.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterPopup.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace camera_info_drag_tests {
namespace {

using dispatch::Clock;
using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

class CameraInfoDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        camera->showControlCenterPopup(camera->cameraPicker->buttonTypeArray(),
                                       camera->cameraPicker->cameraPicker()->selectedRowInComponent(0), false, 6, {0, 0});
        Clock::advance(1);
        popup = MainViewControllerPeer::controlCenterPopup(*camera);
        ASSERT_TRUE(popup && popup->cameraInfoBlurView());
        ASSERT_EQ(popup->cameraInfoBlurView()->frame(), (gfx::Rect{0, 484, 390, 360}));
    }
    void TearDown() override {
        popup.reset();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }
    double centreY() const { return popup->cameraInfoBlurView()->center().y; }
    // A finger put down at (195, y0) moves by each step in turn, a step every `dt` seconds.
    std::shared_ptr<ui::Touch> drag(double y0, const std::vector<double>& steps, double dt) {
        double y = y0;
        const auto touch = window->touchBegan({195, y});
        for (const double step : steps) {
            Clock::advance(dt);
            y += step;
            window->touchMoved({195, y}, touch);
        }
        lastY = y;
        return touch;
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ControlCenterPopup> popup;
    double lastY = 0;
};

TEST_F(CameraInfoDragTest, DraggedUpThePanelGivesByTheRubberBandAndComesBack) {
    // 100 points up in slow steps, held still at the end.
    const auto touch = drag(600, std::vector<double>(20, -5), 0.05);
    EXPECT_NEAR(centreY(), 664 - std::pow(80.0, 0.6), 0.5) << "80 points of travel lift it about 13.9";
    Clock::advance(0.5);
    window->touchEnded({195, lastY}, touch);
    Clock::advance(1.5);
    EXPECT_TRUE(MainViewControllerPeer::controlCenterPopup(*camera));
    EXPECT_NEAR(centreY(), 664, 0.5);
}

TEST_F(CameraInfoDragTest, AFlickDecidesOverWhereThePanelWasLetGo) {
    // Slowly far down (300 points), then flicked up fast by 150: let go 150 points down, beyond
    // the 30 % that would take it away by its place.
    auto touch = drag(500, std::vector<double>(30, 10), 0.1);
    EXPECT_GT(centreY(), 664 + 0.3 * 360);
    for (int i = 0; i < 5; ++i) {
        Clock::advance(0.01);
        lastY -= 30;
        window->touchMoved({195, lastY}, touch);
    }
    EXPECT_GT(centreY(), 664 + 0.3 * 360);
    window->touchEnded({195, lastY}, touch);
    Clock::advance(1.5);
    ASSERT_TRUE(MainViewControllerPeer::controlCenterPopup(*camera)) << "a flick up keeps the panel";
    EXPECT_NEAR(centreY(), 664, 0.5);

    // A short quick drag down (40 points, far from the 30 %) takes it away.
    touch = drag(560, std::vector<double>(4, 10), 0.01);
    window->touchEnded({195, lastY}, touch);
    Clock::advance(1.5);
    EXPECT_FALSE(MainViewControllerPeer::controlCenterPopup(*camera)) << "a flick down closes it";
}

}  // namespace
}  // namespace camera_info_drag_tests
