// Keeping the camera's controls upright: phones turn the controls by the interface's turn, tablets
// lay the control centre out for the orientation at every appearance and rotation. And the colours
// that follow the contrast, looked up again when it changes.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/CurrentTraits.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/gfx/AffineTransform.h"
#include "preview/LevelOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace rotation_tests {
namespace {

using testing_support::CameraScreenHarness;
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

TEST_F(RotationTest, ATabletLaysTheControlCentreOutForPortraitAtAppearance) {
    CameraScreenHarness harness(loadProfile("tablet"));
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
        CameraScreenHarness harness(loadProfile(device));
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

}  // namespace
}  // namespace rotation_tests
