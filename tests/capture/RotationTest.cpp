// Keeping the camera's controls upright: phones turn the controls by the interface's turn, tablets
// lay the control centre out for the orientation at every appearance and rotation. And the colours
// that follow the contrast, looked up again when it changes.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"
#include "support/HeadingRestart.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/motion/DeviceMotion.h"
#include "platform/ui/CurrentTraits.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/gfx/AffineTransform.h"
#include "preview/LevelGuide.h"
#include "preview/LevelOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace rotation_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::expectHeadingsStartAgainAfter;
using testing_support::layoutProfile;
using testing_support::loadProfile;
using testing_support::startCamera;

constexpr double kPi = std::numbers::pi;

double angleOf(const std::shared_ptr<ui::View>& view) {
    return view->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(NAN);
}

// The controller told of traits without previous ones, as the platform tells it: in its traits.
void tellFirstTraits(MainViewController& camera) {
    const ui::CurrentTraits traits(camera.traitCollection());
    camera.traitCollectionDidChange(std::nullopt);
}

// The angle folded into (-pi, pi].
double folded(double angle) { return std::remainder(angle, 2 * kPi); }

// Turns the interface by `angle` with a transition of 0.3 s and lets it end.
void rotateInterface(MainViewController& camera, double angle) {
    const auto coordinator = ui::TransitionCoordinator::make(0.3, true);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(angle));
    camera.viewWillTransition(camera.view()->bounds().size, coordinator);
    coordinator->perform([] {});
    dispatch::Clock::advance(0.5);
}

class RotationTest : public ::testing::Test {
protected:
    void TearDown() override {
        capture::Authorization::reset();
        capture::Device::resetAll();
    }
};

TEST_F(RotationTest, APhoneTurnsEveryControlByTheInterfacesTurn) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    // A portrait appearance turns nothing.
    EXPECT_NEAR(angleOf(MainViewControllerPeer::focusButton(*camera)), 0, 1e-9);

    // Turns add up: a quarter turn each way, then a half turn.
    double expected = 0;
    for (const double turn : {-kPi / 2, kPi / 2, kPi / 2, kPi}) {
        SCOPED_TRACE(turn);
        camera->view()->setUserInteractionEnabled(false);
        rotateInterface(*camera, turn);
        expected = folded(expected + turn);
        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{
                 MainViewControllerPeer::flashModeButton(*camera), MainViewControllerPeer::focusButton(*camera), camera->exposureButton, MainViewControllerPeer::whiteBalanceButton(*camera),
                 camera->shutterButton, camera->cameraRollButton, MainViewControllerPeer::leftNotchedIcon(*camera), MainViewControllerPeer::rightNotchedIcon(*camera)}) {
            ASSERT_NE(control, nullptr);
            EXPECT_NEAR(folded(angleOf(control)), expected, 1e-9);
        }
        EXPECT_NEAR(folded(camera->cameraPicker->rotationalAngle()), expected, 1e-9);
        // The quick-settings button stays as it is; the screen over the preview turns along.
        EXPECT_NEAR(angleOf(MainViewControllerPeer::quickSettingsButton(*camera)), 0, 1e-9);
        EXPECT_NEAR(folded(angleOf(camera->activePreviewScreenView())), expected, 1e-9);
        EXPECT_TRUE(camera->view()->isUserInteractionEnabled());
        // The next photo follows the interface, which stays upright here.
        EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*camera), capture::VideoOrientation::portrait);
    }
}

// After a turn the compass headings start again, so that the first heading in the new orientation
// comes through even within the heading filter of the last one.
TEST_F(RotationTest, ATurnStartsTheHeadingsAgain) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    expectHeadingsStartAgainAfter(*camera, [&] { rotateInterface(*camera, kPi / 2); });
}

// What stands on a phone's screen only at times turns along when it is there: the open drawer's
// buttons, the resolution indicator, a running self-timer's count. A tap mark fades at the end.
TEST_F(RotationTest, APhoneTurnsTheDrawerButtonsTheIndicatorAndTheCountAndFadesTheTapMark) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    const auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    ASSERT_EQ(drawer.buttonStacks.size(), 3u);
    auto& indicator = MainViewControllerPeer::maxResIndicator(*camera);
    if (!indicator) indicator = std::make_shared<MaxResIndicator>();
    camera->startSelfTimer(10);
    dispatch::Clock::advance(0.1);
    const auto label = MainViewControllerPeer::selfTimer(*camera).shootingModeTimerLabel;
    ASSERT_TRUE(label);
    const auto mark = MainViewControllerPeer::tapFocusExposeShapeLayer(*camera);
    ASSERT_TRUE(mark);
    mark->setHidden(false);
    mark->removeAllAnimations();

    const auto coordinator = ui::TransitionCoordinator::make(0.3, true);
    coordinator->setTargetTransform(gfx::AffineTransform::rotation(kPi / 2));
    camera->viewWillTransition(camera->view()->bounds().size, coordinator);
    coordinator->perform([] {});
    for (const auto& stack : drawer.buttonStacks) EXPECT_NEAR(angleOf(stack), kPi / 2, 1e-9);
    const auto turn = indicator->transform();
    EXPECT_NEAR(std::atan2(turn.m12, turn.m11), kPi / 2, 1e-9);
    EXPECT_NEAR(angleOf(label), kPi / 2, 1e-9);
    EXPECT_FALSE(mark->animationForKey("opacity"));
    dispatch::Clock::advance(0.4);
    EXPECT_TRUE(mark->animationForKey("opacity")) << "the tap mark fades once the turn is over";
    camera->cancelSelfTimer();
}

TEST_F(RotationTest, AnAppearanceInLandscapeTurnsThePhonesControlsAndTheNextPhoto) {
    const struct {
        ui::InterfaceOrientation orientation;
        double angle;
        capture::VideoOrientation still;
    } cases[] = {
        {ui::InterfaceOrientation::landscapeRight, kPi / 2, capture::VideoOrientation::landscapeRight},
        {ui::InterfaceOrientation::landscapeLeft, -kPi / 2, capture::VideoOrientation::landscapeLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        CameraScreenHarness harness(loadProfile("phone-notched"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // The camera screen goes and comes back with the interface turned.
        camera->beginAppearanceTransition(false, false);
        camera->endAppearanceTransition();
        window->setInterfaceOrientation(c.orientation, false);
        camera->beginAppearanceTransition(true, false);
        camera->endAppearanceTransition();

        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{
                 MainViewControllerPeer::flashModeButton(*camera), MainViewControllerPeer::focusButton(*camera),
                 camera->exposureButton, MainViewControllerPeer::whiteBalanceButton(*camera), camera->shutterButton,
                 camera->cameraRollButton, MainViewControllerPeer::leftNotchedIcon(*camera),
                 MainViewControllerPeer::rightNotchedIcon(*camera)}) {
            ASSERT_NE(control, nullptr);
            EXPECT_NEAR(angleOf(control), c.angle, 1e-9);
        }
        EXPECT_NEAR(camera->cameraPicker->rotationalAngle(), c.angle, 1e-9);
        // The picker turns its rows, not itself; the quick-settings button stays upright.
        EXPECT_NEAR(angleOf(camera->cameraPicker), 0, 1e-9);
        EXPECT_NEAR(angleOf(MainViewControllerPeer::quickSettingsButton(*camera)), 0, 1e-9);
        EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*camera), c.still);
        const auto indicator = MainViewControllerPeer::maxResIndicator(*camera);
        ASSERT_TRUE(indicator);
        EXPECT_NEAR(indicator->valueForKeyPath("transform.rotation.z").doubleValue().value_or(NAN), c.angle, 1e-9);
    }
}

TEST_F(RotationTest, ATabletLaysTheControlCentreOutForPortraitAtAppearance) {
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    MainViewControllerPeer::stillImageOrientation(*camera) = capture::VideoOrientation::landscapeLeft;
    const auto window = startCamera(camera);
    const auto bounds = camera->view()->bounds();

    ASSERT_NE(MainViewControllerPeer::controlCenterWidthConstraint(*camera), nullptr);
    ASSERT_NE(MainViewControllerPeer::controlCenterMidXConstraint(*camera), nullptr);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterWidthConstraint(*camera)->constant(), bounds.size.height);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidXConstraint(*camera)->constant(), bounds.size.width * 0.5 - 86);
    EXPECT_NEAR(angleOf(camera->controlCenterContainerView), -kPi / 2, 1e-9);
    EXPECT_NEAR(angleOf(camera->shutterButton), kPi / 2, 1e-9);
    // Portrait leaves the still orientation as it was.
    EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*camera), capture::VideoOrientation::landscapeLeft);

    // A rotation re-lays the centre with the tablet's offset and keeps the buttons at a quarter turn.
    MainViewControllerPeer::cameraScreenLayout(*camera).controlCenterMidOffsetIpad = 12;
    rotateInterface(*camera, kPi / 2);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidXConstraint(*camera)->constant(), bounds.size.width * 0.5 - 86 - 12);
    EXPECT_NEAR(angleOf(camera->shutterButton), kPi / 2, 1e-9);
    EXPECT_NEAR(folded(angleOf(camera->activePreviewScreenView())), kPi / 2, 1e-9);
}

// At each appearance a tablet lays the control centre out for the orientation it comes back in,
// without the rotation's offset, turns its controls a quarter turn and sets the next photo's
// orientation (portrait leaves it). What a turn while away had set is spoilt first, so that only
// the appearance can have laid it.
TEST_F(RotationTest, ATabletLaysTheControlCentreOutAtAnAppearanceInEachOrientation) {
    struct Case {
        ui::InterfaceOrientation orientation;
        std::function<double(double W, double H)> width, midX, midY;
        double container;
        capture::VideoOrientation still;
    };
    const auto zero = [](double, double) { return 0.0; };
    const Case cases[] = {
        {ui::InterfaceOrientation::portrait, [](double, double H) { return H; },
         [](double W, double) { return W * 0.5 - 86; }, zero, -kPi / 2, capture::VideoOrientation::landscapeLeft},
        {ui::InterfaceOrientation::portraitUpsideDown, [](double, double H) { return H; },
         [](double W, double) { return W * -0.5 + 86; }, zero, kPi / 2, capture::VideoOrientation::portraitUpsideDown},
        {ui::InterfaceOrientation::landscapeRight, [](double W, double) { return W; }, zero,
         [](double, double H) { return H * 0.5 - 86; }, 0, capture::VideoOrientation::landscapeRight},
        {ui::InterfaceOrientation::landscapeLeft, [](double W, double) { return W; }, zero,
         [](double, double H) { return H * -0.5 + 86; }, kPi, capture::VideoOrientation::landscapeLeft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        CameraScreenHarness harness(layoutProfile("tablet"));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->beginAppearanceTransition(false, false);
        camera->endAppearanceTransition();
        window->setInterfaceOrientation(c.orientation, false);
        dispatch::Clock::advance(0.5);
        MainViewControllerPeer::cameraScreenLayout(*camera).controlCenterMidOffsetIpad = 12;
        for (const auto& constraint : {MainViewControllerPeer::controlCenterWidthConstraint(*camera),
                                       MainViewControllerPeer::controlCenterMidXConstraint(*camera),
                                       MainViewControllerPeer::controlCenterMidYConstraint(*camera)})
            constraint->setConstant(-1);
        camera->controlCenterContainerView->setTransform(gfx::AffineTransform::rotation(1));
        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{
                 MainViewControllerPeer::flashModeButton(*camera), MainViewControllerPeer::quickSettingsButton(*camera),
                 camera->shutterButton, camera->cameraRollButton, camera->cameraPicker})
            control->setTransform({});
        MainViewControllerPeer::stillImageOrientation(*camera) = capture::VideoOrientation::landscapeLeft;

        camera->beginAppearanceTransition(true, false);
        camera->endAppearanceTransition();

        const auto size = camera->view()->bounds().size;
        const double W = size.width, H = size.height;
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterWidthConstraint(*camera)->constant(), c.width(W, H));
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidXConstraint(*camera)->constant(), c.midX(W, H));
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidYConstraint(*camera)->constant(), c.midY(W, H));
        EXPECT_NEAR(folded(angleOf(camera->controlCenterContainerView) - c.container), 0, 1e-9);
        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{
                 MainViewControllerPeer::flashModeButton(*camera), MainViewControllerPeer::quickSettingsButton(*camera),
                 MainViewControllerPeer::focusButton(*camera), camera->exposureButton,
                 MainViewControllerPeer::whiteBalanceButton(*camera), camera->shutterButton, camera->cameraRollButton,
                 camera->cameraPicker})
            EXPECT_NEAR(angleOf(control), kPi / 2, 1e-9);
        EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*camera), c.still);
    }
}

// Each change in turn, on the phone and the tablet: the grid, the level guide and the tablet's
// control-centre background are painted red before it, and either keep red (nothing re-applied:
// a level mark showing green would stay green) or take the colours of the contrast in force.
TEST_F(RotationTest, ATraitChangeReappliesTheContrastColoursOnlyWithTheFirstTraitsOrANewContrast) {
    struct Case {
        const char* change;
        std::function<void(MainViewController&)> apply;
        bool reapplied;
        bool high;  // the contrast in force after the change
    };
    const auto screen = [] { return ui::Screen::main(); };
    const Case cases[] = {
        {"no previous traits", tellFirstTraits, true, false},
        // The phone's size classes change with the turn; the tablet's traits stay as they were.
        {"a quarter turn",
         [](MainViewController& c) { c.view()->window()->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, false); },
         false, false},
        {"the dark appearance", [&](MainViewController&) { screen()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark); },
         false, false},
        {"a larger text size",
         [&](MainViewController&) { screen()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge); },
         false, false},
        {"Increase Contrast on", [&](MainViewController&) { screen()->setIncreaseContrastEnabled(true); }, true, true},
        {"the light appearance under high contrast",
         [&](MainViewController&) { screen()->setUserInterfaceStyle(ui::UserInterfaceStyle::light); }, false, true},
        {"no previous traits under high contrast", tellFirstTraits,
         true, true},
        {"Increase Contrast off", [&](MainViewController&) { screen()->setIncreaseContrastEnabled(false); }, true, false},
    };
    const gfx::Color red(1, 0, 0, 1);
    for (const char* device : {"phone-notched", "tablet"}) {
        CameraScreenHarness harness(layoutProfile(device));
        const bool tablet = std::string(device) == "tablet";
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        MainViewControllerPeer::levelNumber(*camera) = 2;
        camera->addLevelGuide(false);
        ASSERT_TRUE(MainViewControllerPeer::levelOverlay(*camera));
        camera->addDualPhotoOverlay();
        ASSERT_TRUE(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera));
        const auto background = camera->controlCenterContainerView->contentView();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(device) + ", " + c.change);
            MainViewControllerPeer::gridOverlayShapeLayer(*camera)->setFillColor(red);
            MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera)->setFillColor(red);
            MainViewControllerPeer::levelOverlay(*camera)->setFillColor(red);
            MainViewControllerPeer::levelOverlay(*camera)->tiltLevel->setFillColor(red);
            background->setBackgroundColor(red);
            c.apply(*camera);

            const auto grid = MainViewControllerPeer::gridOverlayShapeLayer(*camera)->fillColor();
            ASSERT_TRUE(grid);
            const auto tilt = MainViewControllerPeer::levelOverlay(*camera)->tiltLevel->fillColor();
            ASSERT_TRUE(tilt);
            const auto dual = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera)->fillColor();
            ASSERT_TRUE(dual);
            if (!c.reapplied) {
                EXPECT_EQ(*grid, red);
                EXPECT_EQ(*dual, red);
                EXPECT_EQ(*tilt, red);
                EXPECT_EQ(background->backgroundColor(), red);
                continue;
            }
            // "Grid Color": white at half strength, nearly opaque under high contrast.
            const double gridAlpha = c.high ? 0xD9 / 255.0 : 0x80 / 255.0;
            EXPECT_EQ(*grid, gfx::Color::fromWhite(1, gridAlpha));
            EXPECT_EQ(*dual, gfx::Color::fromWhite(1, gridAlpha));
            EXPECT_EQ(*tilt, gfx::Color::fromWhite(1, gridAlpha));
            EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera)->fillColor(), gfx::Color::fromWhite(1, gridAlpha));
            if (tablet) {
                EXPECT_EQ(background->backgroundColor(), gfx::Color::fromWhite(0.08, c.high ? 0.99 : 0.8));
            } else {
                EXPECT_EQ(background->backgroundColor(), red);
            }
        }
    }
}


// Turned to each orientation in turn, a tablet lays its control centre along the side the
// interface puts at the bottom (its offset kept), and the next photo follows the interface.
TEST_F(RotationTest, ATabletLaysTheControlCentreOutForEachOrientationItTurnsTo) {
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const double O = 12;
    MainViewControllerPeer::cameraScreenLayout(*camera).controlCenterMidOffsetIpad = O;
    // W and H are the camera view's sides once turned.
    struct Case {
        ui::InterfaceOrientation orientation;
        std::function<double(double W, double H)> width, midX, midY;
        double container;
        capture::VideoOrientation still;
    };
    const Case cases[] = {
        {ui::InterfaceOrientation::portraitUpsideDown, [](double, double H) { return H; },
         [&](double W, double) { return W * -0.5 + 86 + O; }, [](double, double) { return 0.0; }, kPi / 2,
         capture::VideoOrientation::portraitUpsideDown},
        {ui::InterfaceOrientation::landscapeRight, [](double W, double) { return W; }, [](double, double) { return 0.0; },
         [&](double, double H) { return H * 0.5 - 86 - O; }, 0, capture::VideoOrientation::landscapeRight},
        {ui::InterfaceOrientation::landscapeLeft, [](double W, double) { return W; }, [](double, double) { return 0.0; },
         [&](double, double H) { return H * -0.5 + 86 + O; }, kPi, capture::VideoOrientation::landscapeLeft},
        {ui::InterfaceOrientation::portrait, [](double, double H) { return H; },
         [&](double W, double) { return W * 0.5 - 86 - O; }, [](double, double) { return 0.0; }, -kPi / 2,
         capture::VideoOrientation::portrait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        window->setInterfaceOrientation(c.orientation, true);
        dispatch::Clock::advance(0.5);
        const auto size = camera->view()->bounds().size;
        const double W = size.width, H = size.height;
        EXPECT_EQ(W > H, ui::isLandscape(c.orientation));
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterWidthConstraint(*camera)->constant(), c.width(W, H));
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidXConstraint(*camera)->constant(), c.midX(W, H));
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidYConstraint(*camera)->constant(), c.midY(W, H));
        EXPECT_NEAR(folded(angleOf(camera->controlCenterContainerView) - c.container), 0, 1e-9);
        EXPECT_NEAR(angleOf(camera->shutterButton), kPi / 2, 1e-9);
        EXPECT_NEAR(angleOf(MainViewControllerPeer::quickSettingsButton(*camera)), kPi / 2, 1e-9);
        EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*camera), c.still);
    }
}

// A level guide shown while the interface turns confirms level in the orientation it turned to,
// as one added there does: a device held level there, or a hair either way, reads level, and a
// clear tilt does not. Turns add up past a full turn and back (a quarter turn back is three
// quarters forward).
TEST_F(RotationTest, TheLevelGuideConfirmsLevelInTheOrientationTheInterfaceTurnedTo) {
    struct Stop {
        ui::InterfaceOrientation orientation;
        double min, max;          // the window a guide added in that orientation takes
        motion::Acceleration held;  // gravity with the device held level that way
    };
    const Stop stops[] = {
        {ui::InterfaceOrientation::landscapeLeft, 4.69238898038469, 4.732388980384689, {1, 0, 0}},
        {ui::InterfaceOrientation::landscapeRight, 1.5507963267948965, 1.5907963267948966, {-1, 0, 0}},
        {ui::InterfaceOrientation::portraitUpsideDown, 3.121592653589793, 3.161592653589793, {0, 1, 0}},
        {ui::InterfaceOrientation::portrait, -0.02, 0.02, {0, -1, 0}},
        {ui::InterfaceOrientation::landscapeRight, 1.5507963267948965, 1.5907963267948966, {-1, 0, 0}},
        {ui::InterfaceOrientation::portraitUpsideDown, 3.121592653589793, 3.161592653589793, {0, 1, 0}},
        {ui::InterfaceOrientation::landscapeLeft, 4.69238898038469, 4.732388980384689, {1, 0, 0}},
        {ui::InterfaceOrientation::portrait, -0.02, 0.02, {0, -1, 0}},
    };
    // The tilt read with gravity turned by `by` radians in the screen's plane.
    const auto tiltOf = [](motion::Acceleration g, double by) {
        const motion::Acceleration turned{g.x * std::cos(by) - g.y * std::sin(by), g.x * std::sin(by) + g.y * std::cos(by), 0};
        const auto reading = LevelGuide::levelReading({{}, turned, 0});
        return reading ? reading->tilt : NAN;
    };
    for (const char* device : {"phone-notched", "tablet"}) {
        CameraScreenHarness harness(layoutProfile(device));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        MainViewControllerPeer::levelNumber(*camera) = 1;
        camera->addLevelGuide(false);
        const auto overlay = MainViewControllerPeer::levelOverlay(*camera);
        ASSERT_TRUE(overlay);
        for (const auto& stop : stops) {
            SCOPED_TRACE(std::string(device) + ", to " + std::to_string(static_cast<int>(stop.orientation)));
            window->setInterfaceOrientation(stop.orientation, true);
            dispatch::Clock::advance(0.5);
            EXPECT_NEAR(overlay->levelDidLevelCapMin, stop.min, 1e-9);
            EXPECT_NEAR(overlay->levelDidLevelCapMax, stop.max, 1e-9);
            for (const double by : {-0.015, 0.0, 0.015}) EXPECT_TRUE(overlay->isTiltLevel(tiltOf(stop.held, by))) << by;
            for (const double by : {-0.05, 0.05}) EXPECT_FALSE(overlay->isTiltLevel(tiltOf(stop.held, by))) << by;
        }
    }
}

// The tablet's open drawer keeps its close, settings and caption buttons beside its panel through
// every turn: each stands where, and turned as, a drawer opened after the turn puts it.
TEST_F(RotationTest, ATabletsOpenDrawerPlacesItsButtonsAsADrawerOpenedAfterTheTurn) {
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    // Each button's holder: its frame in the camera view and its turn.
    const auto placed = [&] {
        std::vector<std::pair<gfx::Rect, double>> places;
        for (const auto& button : drawer.buttons()) {
            const auto holder = button ? button->superview() : nullptr;
            if (!holder) return std::vector<std::pair<gfx::Rect, double>>{};
            places.emplace_back(holder->frame(), angleOf(holder));
        }
        return places;
    };
    const auto open = [&] {
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
    };
    open();
    ASSERT_EQ(placed().size(), 3u);
    for (const auto orientation : {ui::InterfaceOrientation::landscapeLeft, ui::InterfaceOrientation::portraitUpsideDown,
                                   ui::InterfaceOrientation::landscapeRight, ui::InterfaceOrientation::portrait}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        window->setInterfaceOrientation(orientation, true);
        dispatch::Clock::advance(0.5);
        const auto turned = placed();
        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
        ASSERT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
        open();
        const auto opened = placed();
        ASSERT_EQ(turned.size(), 3u);
        ASSERT_EQ(opened.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(turned[i].first.origin.x, opened[i].first.origin.x, 1e-9);
            EXPECT_NEAR(turned[i].first.origin.y, opened[i].first.origin.y, 1e-9);
            EXPECT_NEAR(turned[i].first.size.width, 40, 1e-9);
            EXPECT_NEAR(turned[i].first.size.height, 40, 1e-9);
            EXPECT_NEAR(folded(turned[i].second), folded(opened[i].second), 1e-9);
        }
        if (orientation == ui::InterfaceOrientation::portraitUpsideDown)
            for (const auto& [frame, angle] : turned) {
                EXPECT_NEAR(frame.origin.x, 240, 1e-9);
                EXPECT_NEAR(std::abs(folded(angle)), kPi, 1e-9);
            }
    }
}

}  // namespace
}  // namespace rotation_tests
