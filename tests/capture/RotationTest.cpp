// Keeping the camera's controls upright: phones turn the controls by the interface's turn, tablets
// lay the control centre out for the orientation at every appearance and rotation.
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
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/gfx/AffineTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rotation_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

constexpr double kPi = std::numbers::pi;

double angleOf(const std::shared_ptr<ui::View>& view) {
    return view->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(NAN);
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
    EXPECT_NEAR(angleOf(camera->focusButton), 0, 1e-9);

    // Turns add up: a quarter turn each way, then a half turn.
    double expected = 0;
    for (const double turn : {-kPi / 2, kPi / 2, kPi / 2, kPi}) {
        SCOPED_TRACE(turn);
        camera->view()->setUserInteractionEnabled(false);
        rotateInterface(*camera, turn);
        expected = folded(expected + turn);
        for (const auto& control : std::vector<std::shared_ptr<ui::View>>{
                 camera->flashModeButton, camera->focusButton, camera->exposureButton, camera->whiteBalanceButton,
                 camera->shutterButton, camera->cameraRollButton, camera->leftNotchedIcon, camera->rightNotchedIcon}) {
            ASSERT_NE(control, nullptr);
            EXPECT_NEAR(folded(angleOf(control)), expected, 1e-9);
        }
        EXPECT_NEAR(folded(camera->cameraPicker->rotationalAngle()), expected, 1e-9);
        // The quick-settings button stays as it is; the screen over the preview turns along.
        EXPECT_NEAR(angleOf(camera->quickSettingsButton), 0, 1e-9);
        EXPECT_NEAR(folded(angleOf(camera->activePreviewScreenView())), expected, 1e-9);
        EXPECT_TRUE(camera->view()->isUserInteractionEnabled());
        // The next photo follows the interface, which stays upright here.
        EXPECT_EQ(camera->stillImageOrientation, capture::VideoOrientation::portrait);
    }
}

TEST_F(RotationTest, ATabletLaysTheControlCentreOutForPortraitAtAppearance) {
    CameraScreenHarness harness(loadProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    camera->stillImageOrientation = capture::VideoOrientation::landscapeLeft;
    const auto window = startCamera(camera);
    const auto bounds = camera->view()->bounds();

    ASSERT_NE(camera->controlCenterWidthConstraint, nullptr);
    ASSERT_NE(camera->controlCenterMidXConstraint, nullptr);
    EXPECT_DOUBLE_EQ(camera->controlCenterWidthConstraint->constant(), bounds.size.height);
    EXPECT_DOUBLE_EQ(camera->controlCenterMidXConstraint->constant(), bounds.size.width * 0.5 - 86);
    EXPECT_NEAR(angleOf(camera->controlCenterContainerView), -kPi / 2, 1e-9);
    EXPECT_NEAR(angleOf(camera->shutterButton), kPi / 2, 1e-9);
    // Portrait leaves the still orientation as it was.
    EXPECT_EQ(camera->stillImageOrientation, capture::VideoOrientation::landscapeLeft);

    // A rotation re-lays the centre with the tablet's offset and keeps the buttons at a quarter turn.
    MainViewControllerPeer::cameraScreenLayout(*camera).controlCenterMidOffsetIpad = 12;
    rotateInterface(*camera, kPi / 2);
    EXPECT_DOUBLE_EQ(camera->controlCenterMidXConstraint->constant(), bounds.size.width * 0.5 - 86 - 12);
    EXPECT_NEAR(angleOf(camera->shutterButton), kPi / 2, 1e-9);
    EXPECT_NEAR(folded(angleOf(camera->activePreviewScreenView())), kPi / 2, 1e-9);
}

}  // namespace
}  // namespace rotation_tests
