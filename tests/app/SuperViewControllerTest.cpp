// The root view controller: the camera view stays a portrait-shaped box, centred and turned
// against the interface orientation; the home indicator hides only on a phone in landscape; the
// two shared blur effects.
#include "app/SuperViewController.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/AnimationValue.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/app/support/RecordingCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace super_view_controller_tests {
namespace {

using Orientation = ui::InterfaceOrientation;

constexpr double kPi = std::numbers::pi;

// The application, the screen and its profile are process-wide, so the fixture clears them on both
// sides of each test. The controller is built but not yet in the window; a test may first set an
// orientation or a device profile and then call show().
class SuperViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        camera = app_test::RecordingCamera::make();
        // The root takes the camera at construction, so the recording camera stands in for the
        // real one before anything asks for a view.
        root = std::make_shared<app::SuperViewController>(camera);
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    // Runs while the window and the controllers still exist, because the fixture's members are
    // destroyed after TearDown.
    void TearDown() override {
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }

    // Shows the root controller in the window, as launching does.
    void show() {
        // Installing the controller and laying out at once means the camera view already has its
        // box and its turn when show() returns.
        window->setRootViewController(root);
        window->layoutIfNeededForDisplay();
    }
    std::shared_ptr<ui::View> cameraView() const { return camera->view(); }

    std::shared_ptr<app_test::RecordingCamera> camera;
    std::shared_ptr<app::SuperViewController> root;
    std::shared_ptr<ui::Window> window;
};

// Compares the four components of the linear part and leaves the translation out. The tolerance is
// needed because the cosine of a quarter turn computed from pi is about 1e-16, not 0.
void expectTransformNear(const gfx::AffineTransform& actual, const gfx::AffineTransform& expected) {
    EXPECT_NEAR(actual.a, expected.a, 1e-9) << actual;
    EXPECT_NEAR(actual.b, expected.b, 1e-9) << actual;
    EXPECT_NEAR(actual.c, expected.c, 1e-9) << actual;
    EXPECT_NEAR(actual.d, expected.d, 1e-9) << actual;
}

// ---- The camera view's box ------------------------------------------------------------------

TEST_F(SuperViewControllerTest, EmbedsTheCameraAsItsOnlyChild) {
    show();
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children().front(), camera);
    EXPECT_EQ(camera->parent(), root);
    EXPECT_EQ(cameraView()->superview(), root->view());
    EXPECT_EQ(root->view()->backgroundColor(), gfx::Color::black());
}

class CameraBoxTest : public SuperViewControllerTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(CameraBoxTest, CameraViewIsPortraitShapedAndCentredWhateverTheOrientationAtLoad) {
    // The plain root turns the interface before the camera's root controller loads.
    window->setRootViewController(ui::ViewController::make());
    if (GetParam() != Orientation::portrait) {
        // Asserted because a refused turn would leave the interface in portrait, and the landscape
        // case would then repeat the portrait one.
        ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(GetParam(), false));
    }
    // The root is not installed in the window in this test; asking for its view is what loads it,
    // after the interface has turned.
    const auto view = root->view();
    view->layoutIfNeeded();

    const gfx::Rect screen = ui::Screen::main()->bounds();
    EXPECT_EQ(view->bounds(), screen);
    // The size is the same for all three orientations. If the screen measures 844 by 390, the box
    // is centred at (422, 195) and reaches (844 - 390) / 2 = 227 points beyond the top and the
    // bottom.
    EXPECT_EQ(cameraView()->bounds().size, (gfx::Size{390, 844}));
    EXPECT_EQ(cameraView()->center(), screen.center());
}

INSTANTIATE_TEST_SUITE_P(Orientations, CameraBoxTest,
                         ::testing::Values(Orientation::portrait, Orientation::landscapeRight,
                                           Orientation::landscapeLeft));

// ---- Turning --------------------------------------------------------------------------------

struct AppearCase {
    Orientation orientation;
    // In radians, the turn that the camera view gets on top of the root view's own transform.
    double angle;
};

class AppearTurnTest : public SuperViewControllerTest, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(AppearTurnTest, AppearingTurnsTheCameraAgainstTheInterface) {
    // The orientation is set before the controller is shown, so the turn comes from appearing and
    // not from a rotation transition.
    window->setInterfaceOrientation(GetParam().orientation);
    show();
    // The raw angle is checked apart from the transform, since 3 pi / 2 and -pi / 2 give the same
    // matrix but are different return values.
    EXPECT_DOUBLE_EQ(app::SuperViewController::counterRotationAngle(GetParam().orientation), GetParam().angle);
    expectTransformNear(cameraView()->transform(), root->view()->transform().rotated(GetParam().angle));
}

INSTANTIATE_TEST_SUITE_P(Orientations, AppearTurnTest,
                         ::testing::Values(AppearCase{Orientation::portrait, 0},
                                           AppearCase{Orientation::portraitUpsideDown, kPi},
                                           AppearCase{Orientation::landscapeRight, 3 * kPi / 2},
                                           AppearCase{Orientation::landscapeLeft, kPi / 2},
                                           AppearCase{Orientation::unknown, 0}));

TEST_F(SuperViewControllerTest, PortraitKeepsTheRootTransform) {
    show();
    EXPECT_TRUE(cameraView()->transform().isIdentity());
}

struct TurnCase {
    double interfaceTurn;              // the transition's target rotation
    // Whole numbers, compared without a tolerance.
    gfx::AffineTransform cameraTurn;   // where the camera view ends, exactly
};

class CounterRotationTest : public SuperViewControllerTest, public ::testing::WithParamInterface<TurnCase> {};

// Drives viewWillTransition with a hand-made coordinator, so the test picks the interface's turn
// and can look at the animation before, during and after.
TEST_P(CounterRotationTest, TurnsTheCameraTheOtherWayAndSquaresItAtTheEnd) {
    show();
    const auto coordinator = ui::TransitionCoordinator::make(0.3, true, window);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(GetParam().interfaceTurn));
    // The target transform has to be set before this call, and the call has to come before
    // perform(), so that the controller's part is in place when the transition runs.
    root->viewWillTransition({844, 390}, coordinator);
    coordinator->perform([] {});
    // The camera view's own turn is set at once: back by the interface's turn, plus the small
    // offset that keeps a half turn from going the short way round.
    const double model = cameraView()->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value();
    // For the half turn this is about -3.14149, just inside -pi. At -pi itself the angle could
    // equally be read as +pi, and the direction would be lost.
    EXPECT_NEAR(model, -GetParam().interfaceTurn + 0.0001, 1e-9);

    // Half way the camera is on its way round, by the animation.
    dispatch::Clock::advance(0.15);
    // The presentation layer gives the value on its way, while the layer itself already holds the
    // final one.
    const double halfway =
        cameraView()->layer()->presentation()->valueForKeyPath("transform.rotation.z").doubleValue().value();
    EXPECT_GT(std::abs(halfway), 0.1);
    // With the lower bound this leaves 0.1 to about 1.47 for a quarter turn and 0.1 to about 3.04
    // for a half turn: clear of both ends, without depending on the exact animation curve.
    EXPECT_LT(std::abs(halfway), std::abs(GetParam().interfaceTurn) - 0.1);

    // The clock now stands at 0.45, past the 0.3 of the transition, so its ending has run.
    dispatch::Clock::advance(0.3);
    const gfx::AffineTransform turned = cameraView()->transform();
    // Exact equality shows that the offset is gone: a quarter turn still off by 0.0001 would leave
    // about 0.0001 here instead of 0.
    EXPECT_EQ(turned.a, GetParam().cameraTurn.a) << turned;
    EXPECT_EQ(turned.b, GetParam().cameraTurn.b) << turned;
    EXPECT_EQ(turned.c, GetParam().cameraTurn.c) << turned;
    EXPECT_EQ(turned.d, GetParam().cameraTurn.d) << turned;
}

INSTANTIATE_TEST_SUITE_P(Turns, CounterRotationTest,
                         ::testing::Values(TurnCase{kPi / 2, {0, -1, 1, 0, 0, 0}},
                                           TurnCase{-kPi / 2, {0, 1, -1, 0, 0, 0}},
                                           TurnCase{kPi, {-1, 0, 0, -1, 0, 0}}));

// Unlike the hand-made transition above, these turns go through the application, so the angle is
// the platform's and not the test's.
class RotationTest : public SuperViewControllerTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(RotationTest, RotatingLeavesAnExactQuarterTurnThatKeepsTheCameraFixed) {
    show();
    ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(GetParam(), true));
    dispatch::Clock::advance(0.5);
    // The platform is asked to read the home indicator and the deferring edges again.
    EXPECT_EQ(root->homeIndicatorUpdateCount(), 1);
    EXPECT_EQ(root->screenEdgesDeferringSystemGesturesUpdateCount(), 1);

    const gfx::AffineTransform turned = cameraView()->transform();
    for (double component : {turned.a, turned.b, turned.c, turned.d}) {
        EXPECT_TRUE(component == 0 || component == 1 || component == -1) << turned;
    }
    // The same turn as when the camera appears in that orientation: it stays put on the device.
    gfx::AffineTransform expected =
        gfx::AffineTransform::rotation(app::SuperViewController::counterRotationAngle(GetParam()));
    // Rounding removes the floating-point remainder of the angle: for 3 pi / 2 the components
    // become 0, -1, 1, 0. A rounded -0 still compares equal to 0.
    expected = {std::round(expected.a), std::round(expected.b), std::round(expected.c), std::round(expected.d), 0, 0};
    EXPECT_EQ(turned.a, expected.a) << turned;
    EXPECT_EQ(turned.b, expected.b) << turned;
    EXPECT_EQ(turned.c, expected.c) << turned;
    EXPECT_EQ(turned.d, expected.d) << turned;
    // And back.
    ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(Orientation::portrait, true));
    dispatch::Clock::advance(0.5);
    // Exact identity again, so a turn there and back leaves no remainder that later rotations
    // could add to.
    EXPECT_TRUE(cameraView()->transform().isIdentity()) << cameraView()->transform();
}

INSTANTIATE_TEST_SUITE_P(Orientations, RotationTest,
                         ::testing::Values(Orientation::landscapeRight, Orientation::landscapeLeft));

// ---- Preferences ----------------------------------------------------------------------------

struct HomeIndicatorCase {
    const char* profile;
    Orientation orientation;
    bool autoHidden;
};

class HomeIndicatorTest : public SuperViewControllerTest, public ::testing::WithParamInterface<HomeIndicatorCase> {};

TEST_P(HomeIndicatorTest, HidesOnlyOnAPhoneInLandscape) {
    // The loaded profile is dereferenced at once, so the table may name only profiles that load()
    // can find.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(GetParam().profile)));
    window->setInterfaceOrientation(GetParam().orientation);
    show();
    EXPECT_EQ(root->prefersHomeIndicatorAutoHidden(), GetParam().autoHidden);
}

// The tablet's landscape rows show that the orientation alone is not enough, and the upside-down
// phone row shows that it takes landscape, not just leaving portrait.
INSTANTIATE_TEST_SUITE_P(
    Devices, HomeIndicatorTest,
    ::testing::Values(HomeIndicatorCase{"phone-notched", Orientation::portrait, false},
                      HomeIndicatorCase{"phone-notched", Orientation::landscapeRight, true},
                      HomeIndicatorCase{"phone-notched", Orientation::landscapeLeft, true},
                      HomeIndicatorCase{"phone-notched", Orientation::portraitUpsideDown, false},
                      HomeIndicatorCase{"tablet", Orientation::landscapeRight, false},
                      HomeIndicatorCase{"tablet", Orientation::landscapeLeft, false},
                      HomeIndicatorCase{"tablet", Orientation::portrait, false}));

// The controller is not shown here: these answers need neither a loaded view nor a place in the
// window.
TEST_F(SuperViewControllerTest, HidesTheStatusBarAndPresentsInPortrait) {
    EXPECT_TRUE(root->prefersStatusBarHidden());
    EXPECT_EQ(root->preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::slide);
    EXPECT_EQ(root->preferredInterfaceOrientationForPresentation(), Orientation::portrait);
}

// ---- Shared blur effects --------------------------------------------------------------------

TEST(SharedBlurEffects, AreMadeOnceWithTheLightAndDarkStyles) {
    const auto light = app::lightBlurEffect();
    const auto dark = app::darkBlurEffect();
    ASSERT_TRUE(light);
    ASSERT_TRUE(dark);
    // Pins the numeric values of the styles, not just their names.
    EXPECT_EQ(static_cast<int>(light->style()), 1);
    EXPECT_EQ(static_cast<int>(dark->style()), 2);
    // Comparing shared pointers compares addresses, so a second call must return the very same
    // object.
    EXPECT_EQ(app::lightBlurEffect(), light);
    EXPECT_EQ(app::darkBlurEffect(), dark);
}

}  // namespace
}  // namespace super_view_controller_tests
