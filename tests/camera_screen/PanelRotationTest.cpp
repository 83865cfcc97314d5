// The quick-settings tiles and the flash popup's rows turn alongside the interface, by the
// transition's turn added to where they stand; on a tablet the whole popup turns and its panels
// take their places in the new bounds.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ControlCenterPopup.h"
#include "camera_screen/QuickSettingsTileView.h"
#include "camera_screen/SelfTimer.h"
#include "camera_screen/ShootingModeVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace panel_rotation_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;
constexpr double pi = std::numbers::pi;

double zRotation(const ui::View& view) {
    return view.layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(NAN);
}
double shownZRotation(const ui::View& view) {
    return view.layer()->presentation()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(NAN);
}

// The same angle, a whole number of turns apart.
::testing::AssertionResult sameAngle(double actual, double expected) {
    const double gap = std::remainder(actual - expected, 2 * pi);
    if (std::abs(gap) < 1e-3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// A rotation of the interface by `turn`, run as the window runs one: the controllers hear of it,
// then the change runs animated over 0.3 s.
void rotate(const std::shared_ptr<ui::ViewController>& controller, const std::shared_ptr<ui::Window>& window,
            double turn, double midway = 0.15) {
    const auto coordinator = ui::TransitionCoordinator::make(0.3, true, window);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(turn));
    controller->viewWillTransition(window->bounds().size, coordinator);
    coordinator->perform([] {});
    dispatch::Clock::advance(midway);
}

// Each orientation the interface stands in, and the turn that keeps a view made there upright.
struct Upright {
    ui::InterfaceOrientation orientation;
    double angle;
};
const Upright kUpright[] = {
    {ui::InterfaceOrientation::portrait, 0},
    {ui::InterfaceOrientation::portraitUpsideDown, pi},
    {ui::InterfaceOrientation::landscapeLeft, -pi / 2},
    {ui::InterfaceOrientation::landscapeRight, pi / 2},
};

class PanelRotationTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override { capture::Device::resetAll(); }
};

// Turns from portrait to each orientation (the window's turns: a quarter one way or the other,
// or a half), and on from there.
struct Turn {
    const char* name;
    std::vector<double> turns;
    double angle;  // where the tiles and rows stand at the end
};
const Turn kTurns[] = {
    {"to landscape left", {-pi / 2}, -pi / 2},
    {"to landscape right", {pi / 2}, pi / 2},
    {"upside down", {pi}, pi},
    {"landscape right, then upside down", {pi / 2, pi / 2}, pi},
    {"landscape left and back", {-pi / 2, pi / 2}, 0},
};

TEST_F(PanelRotationTest, TheQuickSettingsTilesTurnAlongsideTheInterface) {
    for (const auto& t : kTurns) {
        SCOPED_TRACE(t.name);
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
        ASSERT_TRUE(panel);
        window->layoutIfNeeded();
        ASSERT_FALSE(panel->pickerSubviewArray().empty()) << "the wheels have made their tiles";
        for (const auto& tile : panel->pickerSubviewArray()) ASSERT_TRUE(sameAngle(zRotation(*tile), 0));

        double before = 0;
        for (const double turn : t.turns) {
            rotate(panel, window, turn);
            EXPECT_FALSE(panel->view()->isUserInteractionEnabled()) << "no touches while it turns";
            const double shown = shownZRotation(*panel->pickerSubviewArray().front());
            EXPECT_FALSE(sameAngle(shown, before)) << "on its way";
            dispatch::Clock::advance(0.3);
            before += turn;
        }
        for (const auto& tile : panel->pickerSubviewArray()) {
            EXPECT_TRUE(sameAngle(zRotation(*tile), t.angle));
            EXPECT_TRUE(sameAngle(shownZRotation(*tile), t.angle));
        }
        EXPECT_TRUE(panel->view()->isUserInteractionEnabled());
    }
}

TEST_F(PanelRotationTest, TheFlashPopupsRowsTurnAndSettleOnAQuarterTurn) {
    for (const auto& t : kTurns) {
        SCOPED_TRACE(t.name);
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->controlCenterButtonPressed(MainViewControllerPeer::flashModeButton(*camera));
        dispatch::Clock::advance(1.0);
        const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
        ASSERT_TRUE(popup);
        window->layoutIfNeeded();
        ASSERT_FALSE(popup->buttonArray().empty());
        for (const double turn : t.turns) {
            rotate(popup, window, turn);
            dispatch::Clock::advance(0.3);
        }
        for (const auto& row : popup->buttonArray()) {
            if (row->buttonType() == ControlCenterButtonType::none) continue;
            EXPECT_TRUE(sameAngle(zRotation(*row), t.angle));
            // Settled on whole numbers: an exact quarter turn.
            const auto m = row->transform();
            for (const double v : {m.a, m.b, m.c, m.d}) EXPECT_EQ(v, std::round(v));
        }
    }
}

// Made while the interface stands in an orientation, a tile or a row stands as one turned there
// alongside the interface does (and as the drawer's buttons do): upright for the viewer.
TEST_F(PanelRotationTest, TilesAndRowsMadeInAnOrientationStandAsThoseTurnedThere) {
    for (const auto& row : kUpright) {
        SCOPED_TRACE(static_cast<int>(row.orientation));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->openQuickSettings();
        camera->controlCenterButtonPressed(MainViewControllerPeer::flashModeButton(*camera));
        dispatch::Clock::advance(1.0);
        const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
        const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
        ASSERT_TRUE(panel);
        ASSERT_TRUE(popup);
        window->setInterfaceOrientation(row.orientation);
        const auto tile = panel->viewForRow(*panel->picker4(), 1, 0, nullptr);
        EXPECT_TRUE(sameAngle(zRotation(*tile), row.angle)) << "tile";
        const auto flashRow = popup->viewForRow(*popup->mainPicker(), 0, 0, nullptr);
        EXPECT_TRUE(sameAngle(zRotation(*flashRow), row.angle)) << "row";
    }
}

// A lens row made while the interface stands sideways (the wheel refilled for another camera) and
// a self-timer label shown then stand as the camera screen's controls stand there: upright, not
// upside down (and in portrait as ever).
TEST_F(PanelRotationTest, LensRowsAndTheSelfTimerLabelMadeSidewaysStandAsTheControlsDo) {
    for (const auto& row : kUpright) {
        SCOPED_TRACE(static_cast<int>(row.orientation));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        window->setInterfaceOrientation(row.orientation);
        ASSERT_TRUE(camera->cameraPicker);
        const auto lens = camera->cameraPicker->viewForRow(*camera->cameraPicker->cameraPicker(), 0, 0, nullptr);
        EXPECT_TRUE(sameAngle(zRotation(*lens), row.angle)) << "lens row";
        camera->startSelfTimer(5);
        const auto label = MainViewControllerPeer::selfTimer(*camera).shootingModeTimerLabel;
        ASSERT_TRUE(label);
        dispatch::Clock::advance(1.0);
        EXPECT_TRUE(sameAngle(zRotation(*label), row.angle)) << "self-timer label";
        camera->cancelSelfTimer();
    }
}

TEST_F(PanelRotationTest, OnATabletThePopupTurnsWholeAndItsPanelTakesItsPlace) {
    CameraScreenHarness harness(loadProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->controlCenterButtonPressed(MainViewControllerPeer::flashModeButton(*camera));
    dispatch::Clock::advance(1.0);
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup);
    const double before = zRotation(*popup->view());
    rotate(popup, window, -pi / 2);
    dispatch::Clock::advance(0.3);
    EXPECT_TRUE(sameAngle(zRotation(*popup->view()), before - pi / 2));
    const auto bounds = popup->view()->bounds();
    EXPECT_NEAR(popup->originLocation().x, bounds.size.width - 57, 1e-9);
    EXPECT_NEAR(popup->originLocation().y, bounds.midY() - 146, 1e-9);
    EXPECT_NEAR(popup->pickerBlurView()->center().x, bounds.size.width - 115, 1e-9);
    EXPECT_NEAR(popup->pickerBlurView()->center().y, bounds.midY() - 146, 1e-9);
}

}  // namespace
}  // namespace panel_rotation_tests
