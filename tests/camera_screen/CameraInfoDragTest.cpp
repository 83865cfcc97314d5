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
#include "platform/ui/TransitionCoordinator.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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

// The spring a panel's opening runs on its layer, if any.
std::shared_ptr<const layers::SpringAnimation> openingSpring(const ui::View& panel) {
    for (const auto& key : panel.layer()->animationKeys())
        if (auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(panel.layer()->animationForKey(key)))
            return spring;
    return nullptr;
}

double dampingRatio(const layers::SpringAnimation& spring) {
    return spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
}

// On the phone the panel's top corners are rounded by 32 with a faint white edge; it comes up from
// below its own height on a spring with a fifth of a bounce; only in portrait can it be dragged.
TEST_F(CameraInfoDragTest, ThePanelRisesOnABouncingSpringAndIsDraggedOnlyInPortrait) {
    const auto& layer = *popup->cameraInfoBlurView()->layer();
    EXPECT_DOUBLE_EQ(layer.cornerRadius(), 32);
    EXPECT_EQ(layer.maskedCorners(), layers::minXMinYCorner | layers::maxXMinYCorner);
    EXPECT_DOUBLE_EQ(layer.borderWidth(), 0.5);
    EXPECT_EQ(layer.borderColor(), gfx::Color::fromWhite(1, 0.1));

    std::shared_ptr<ui::PanGestureRecognizer> pan;
    for (const auto& recognizer : popup->cameraInfoBlurView()->gestureRecognizers())
        if (const auto found = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer)) pan = found;
    ASSERT_TRUE(pan);
    EXPECT_TRUE(popup->gestureRecognizerShouldBegin(*pan));
    window->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft);
    EXPECT_FALSE(popup->gestureRecognizerShouldBegin(*pan)) << "not in landscape";
    window->setInterfaceOrientation(ui::InterfaceOrientation::portrait);

    camera->removeControlCenterPopup(false);
    camera->showControlCenterPopup(camera->cameraPicker->buttonTypeArray(),
                                   camera->cameraPicker->cameraPicker()->selectedRowInComponent(0), false, 6, {0, 0});
    popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup && popup->cameraInfoBlurView());
    const auto panel = popup->cameraInfoBlurView();
    EXPECT_EQ(panel->transform(), gfx::AffineTransform::identity()) << "the model is where it rests";
    const auto spring = openingSpring(*panel);
    ASSERT_TRUE(spring);
    EXPECT_NEAR(dampingRatio(*spring), 0.8, 1e-9) << "a bounce of 0.2";
    EXPECT_DOUBLE_EQ(spring->initialVelocity, 0);
    EXPECT_NEAR(panel->layer()->presentation()->valueForKeyPath("transform.translation.y").doubleValue().value_or(NAN), 360, 1e-6)
        << "it starts its own height down";
    Clock::advance(1);
}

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

// On a tablet the panel has 20-point corners and no edge, slides in from 400 points to the right on
// a spring of 0.5 s (damping 0.7, velocity 1), and keeps 20 points from the right edge, centred,
// when the interface turns.
TEST(CameraInfoTabletPanel, SlidesInFromTheRightAndKeepsItsPlaceAcrossATurn) {
    capture::Authorization::reset();
    CameraScreenHarness harness(loadProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->showControlCenterPopup(camera->cameraPicker->buttonTypeArray(),
                                   camera->cameraPicker->cameraPicker()->selectedRowInComponent(0), false, 6, {0, 0});
    const auto popup = MainViewControllerPeer::controlCenterPopup(*camera);
    ASSERT_TRUE(popup && popup->cameraInfoBlurView());
    const auto panel = popup->cameraInfoBlurView();
    EXPECT_DOUBLE_EQ(panel->layer()->cornerRadius(), 20);
    EXPECT_DOUBLE_EQ(panel->layer()->borderWidth(), 0);
    const auto spring = openingSpring(*panel);
    ASSERT_TRUE(spring);
    EXPECT_DOUBLE_EQ(spring->duration, 0.5);
    EXPECT_NEAR(dampingRatio(*spring), 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(spring->initialVelocity, 1.0);
    EXPECT_NEAR(panel->layer()->presentation()->valueForKeyPath("transform.translation.x").doubleValue().value_or(NAN), 400, 1e-6);
    Clock::advance(1);

    // A turn of the interface lays the panel again 20 points from the right edge, centred.
    panel->setFrame({0, 0, 400, 340});
    const auto coordinator = ui::TransitionCoordinator::make(0.3, true);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    popup->viewWillTransition(popup->view()->bounds().size, coordinator);
    coordinator->perform([] {});
    Clock::advance(0.5);
    const auto bounds = popup->view()->bounds();
    EXPECT_EQ(panel->frame(), (gfx::Rect{bounds.size.width - 420, bounds.midY() - 170, 400, 340}));
    capture::Device::resetAll();
}

}  // namespace
}  // namespace camera_info_drag_tests
