// The magnifier's first-use tip on a phone turned while it is up, under the application's root
// controller as on the device: after each turn (from one side straight to the other included, where
// the window keeps its size) its panel stands where the same tip opened in that orientation stands.
#include "app/SuperViewController.h"
#include "capture/MainViewController.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/MediaType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/support/LaunchedCameraShell.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace magnifier_tip_turn_tests {
namespace {

using Orientation = ui::InterfaceOrientation;

gfx::Rect inWindow(const std::shared_ptr<ui::View>& view) { return view->convertRectTo(view->bounds(), nullptr); }

class MagnifierTipTurnTest : public ::testing::Test {
protected:
    void TearDown() override { close(); }

    void close() {
        if (camera) MainViewControllerPeer::sessionQueue(*camera)->wait();
        window.reset();
        root.reset();
        camera.reset();
        ui::Application::resetShared();
        capture::Device::resetAll();
        capture::Authorization::reset();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }

    // The camera on the notched phone held in `orientation`, the magnifier opened for the first
    // time: its tip up.
    void openWithTip(Orientation orientation) {
        defaults::UserDefaults::standard()->removeObject("TipShownMagnifier");
        auto shell = test_support::LaunchedCameraShell::launch("phone-notched", orientation);
        camera = shell.camera;
        root = shell.root;
        window = shell.window;
        dispatch::Clock::advance(0.6);
        camera->showMagnifier();
        dispatch::Clock::advance(1);
        tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera->presentedViewController());
        ASSERT_TRUE(tip);
        window->layoutIfNeeded();
    }

    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TipPopoverViewController> tip;
};

TEST_F(MagnifierTipTurnTest, ATurnedTipStandsAsOneOpenedInTheNewOrientation) {
    const Orientation ways[] = {Orientation::portrait, Orientation::landscapeLeft, Orientation::landscapeRight};
    std::map<Orientation, gfx::Rect> opened;
    for (const auto way : ways) {
        openWithTip(way);
        if (HasFatalFailure()) return;
        opened[way] = inWindow(tip->panelView);
        close();
    }
    // The two sides put the magnifier at opposite ends of the turned screen, and the tip with it.
    EXPECT_NE(opened[Orientation::landscapeLeft].origin.x, opened[Orientation::landscapeRight].origin.x);

    openWithTip(Orientation::portrait);
    if (HasFatalFailure()) return;
    const struct {
        const char* name;
        Orientation to;
        bool animated;
    } turns[] = {
        {"to landscape left", Orientation::landscapeLeft, true},
        {"from one side to the other", Orientation::landscapeRight, true},
        {"back to the first side at once", Orientation::landscapeLeft, false},
        {"back upright", Orientation::portrait, true},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(turn.to, turn.animated));
        for (int i = 0; i < 4; ++i) dispatch::Clock::advance(0.25);
        window->layoutIfNeeded();
        ASSERT_EQ(camera->presentedViewController(), tip);
        const auto panel = inWindow(tip->panelView);
        const auto expected = opened[turn.to];
        EXPECT_NEAR(panel.origin.x, expected.origin.x, 0.01) << panel << " opened there: " << expected;
        EXPECT_NEAR(panel.origin.y, expected.origin.y, 0.01) << panel << " opened there: " << expected;
    }
}

}  // namespace
}  // namespace magnifier_tip_turn_tests
