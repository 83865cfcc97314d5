// Key commands on the whole camera, routed for real: the manual screens they open over the
// preview, the reset of the screen shown with its pulse, and the hooks those requests reach.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "camera_roll/CameraRollVC.h"
#include "camera_screen/ControlCenterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace key_commands_screens_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::drainCameraQueues;
using testing_support::loadProfile;
using testing_support::startCamera;

class KeyCommandsScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        // The router acts only while the application is active.
        ui::Application::shared()->launch();
        camera = std::make_shared<MainViewController>();
        window = startCamera(camera);
        ui::FeedbackLog::shared().clear();
    }
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // A key, then the screen switch's 0.2 s.
    void key(const char* input) {
        ASSERT_TRUE(window->sendKeyCommand(input, ui::keyModifierCommand));
        dispatch::Clock::advance(0.3);
    }
    static bool felt(const std::string& feedback) {
        const auto felt = ui::FeedbackLog::shared().descriptions();
        return std::find(felt.begin(), felt.end(), feedback) != felt.end();
    }
    // The manual screen over the preview: the one view the preview container holds.
    std::shared_ptr<ui::ViewController> shownScreen() const {
        const auto& views = camera->previewContainerView->subviews();
        if (views.size() != 1) return nullptr;
        return views.front()->viewController();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(KeyCommandsScreensTest, ScreenKeysSwitchTheScreenOverThePreview) {
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    const struct {
        const char* key;
        ActivePreviewViewController screen;
        std::shared_ptr<ControlCenterButton> MainViewController::*button;
    } cases[] = {
        {"f", ActivePreviewViewController::focusVC, MainViewControllerPeer::focusButtonField},
        {"i", ActivePreviewViewController::exposureVC, &MainViewController::exposureButton},
        {"w", ActivePreviewViewController::whiteBalanceVC, MainViewControllerPeer::whiteBalanceButtonField},
        {"e", ActivePreviewViewController::exposureVC, &MainViewController::exposureButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        key(c.key);
        EXPECT_EQ(camera->activePreviewVC, c.screen);
        const auto screen = shownScreen();
        ASSERT_NE(screen, nullptr);
        switch (c.screen) {
            case ActivePreviewViewController::focusVC: EXPECT_EQ(screen, camera->focusScreenVC); break;
            case ActivePreviewViewController::exposureVC: EXPECT_EQ(screen, camera->isoDurationScreenVC); break;
            default: EXPECT_EQ(screen, MainViewControllerPeer::whiteBalanceScreenVC(*camera)); break;
        }
        // The screen that was open before was let go.
        EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera), nullptr);
        // Only the button of the screen shown is selected.
        for (const auto& button : {MainViewControllerPeer::focusButton(*camera), camera->exposureButton, MainViewControllerPeer::whiteBalanceButton(*camera)})
            EXPECT_EQ(button->isSelected(), button == (*camera).*c.button);
    }
    // The screen already shown: only the warning.
    ui::FeedbackLog::shared().clear();
    key("e");
    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::exposureVC);
    EXPECT_TRUE(felt("notification warning"));
    EXPECT_FALSE(felt("notification success"));

    // The button of the screen shown, pressed again, goes back to the exposure-bias screen.
    camera->controlCenterButtonPressed(camera->exposureButton);
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(camera->activePreviewVC, ActivePreviewViewController::defaultVC);
    ASSERT_NE(MainViewControllerPeer::exposureScreenVC(*camera), nullptr);
    EXPECT_EQ(shownScreen(), MainViewControllerPeer::exposureScreenVC(*camera));
    EXPECT_FALSE(camera->exposureButton->isSelected());
}

TEST_F(KeyCommandsScreensTest, TheResetOfTheFocusScreenPulsesOnTheFocusButton) {
    key("f");
    auto& device = *camera->videoDevice;
    ASSERT_TRUE(device.lockForConfiguration());
    ASSERT_TRUE(device.setFocusMode(capture::FocusMode::locked));
    device.unlockForConfiguration();
    const auto layersBefore = camera->view()->layer()->sublayers().size();
    ui::FeedbackLog::shared().clear();
    key("r");
    drainCameraQueues(*camera);
    EXPECT_TRUE(felt("notification success"));
    EXPECT_FALSE(felt("notification warning"));
    EXPECT_EQ(camera->videoDevice->focusMode(), capture::FocusMode::continuousAutoFocus);
    // The pulse: one layer over the view, under its animation, gone when it is over.
    const auto& sublayers = camera->view()->layer()->sublayers();
    ASSERT_EQ(sublayers.size(), layersBefore + 1);
    const auto pulse = sublayers.back();
    EXPECT_NE(pulse->animationForKey("PulseAnimation"), nullptr);
    EXPECT_EQ(pulse->bounds().size, MainViewControllerPeer::focusButton(*camera)->bounds().size);
    dispatch::Clock::advance(0.6);
    EXPECT_EQ(camera->view()->layer()->sublayers().size(), layersBefore);
}

TEST_F(KeyCommandsScreensTest, TheTapFocusMarkFadesOnlyWhenShown) {
    const auto mark = std::make_shared<layers::ShapeLayer>();
    MainViewControllerPeer::tapFocusExposeShapeLayer(*camera) = mark;
    mark->setHidden(true);
    camera->removeTapFocusShape();
    EXPECT_EQ(mark->animationForKey("opacity"), nullptr);

    mark->setHidden(false);
    camera->removeTapFocusShape();
    const auto fade = mark->animationForKey("opacity");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->value("id").stringValue(), "removeTapFocusShapeAnimation");
    dispatch::Clock::advance(0.5);
    // It stays faded out.
    EXPECT_DOUBLE_EQ(mark->presentation()->opacity(), 0.0);
}

TEST_F(KeyCommandsScreensTest, ClosingTheCameraRollFreesTheCameraBeforeTheCompletion) {
    // As the roll's zoom transition leaves it once the roll is up.
    MainViewControllerPeer::cameraRollPresenting(*camera) = true;
    camera->cameraRollVC = std::make_shared<CameraRollVC>();
    MainViewControllerPeer::volumeSnapPossible(*camera) = false;
    bool freeAtCompletion = false;
    camera->closeCameraRoll([&] { freeAtCompletion = MainViewControllerPeer::volumeSnapPossible(*camera) && !camera->cameraRollVC; });
    EXPECT_TRUE(freeAtCompletion);
    EXPECT_FALSE(MainViewControllerPeer::cameraRollPresenting(*camera));
}

TEST_F(KeyCommandsScreensTest, TheFocusGuideWaitsForTheBackCamera) {
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject("focusScreenVisited");
    const auto switchTo = [this](const char* id) {
        const auto device = capture::Device::deviceWithUniqueID(id);
        camera->changeCamera(device, device->position(), 1.0);
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0);
        }
        dispatch::Clock::advance(1);
    };
    // On the front camera the focus screen opens without its guide, and the visit is not counted.
    switchTo("front-true-depth");
    key("f");
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::focusVC);
    EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), nullptr);
    EXPECT_FALSE(settings->object("focusScreenVisited"));
    // Back on the back camera, the next opening offers it.
    key("i");
    switchTo("back-wide");
    key("f");
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::focusVC);
    EXPECT_NE(MainViewControllerPeer::onboardingVC(*camera), nullptr);
    EXPECT_TRUE(settings->object("focusScreenVisited"));
}

}  // namespace
}  // namespace key_commands_screens_tests
