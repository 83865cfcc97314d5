// The focus screen's controls by what the camera supports (own buttons and the notched phone's
// control strip), the pan that then explains itself, and the alert with its switch to the back
// wide camera.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "artwork/LensIcons.h"
#include "common/AlertButton.h"
#include "common/AlertVC.h"
#include "manual_screens/ControlStripView.h"
#include "camera_screen/ShootingModeVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace focus_screen_controls_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// A camera that records the alerts it is asked for instead of presenting them.
class AlertRecordingCamera : public MainViewController {
public:
    // Keeps each message in the order it came and presents nothing, so the first test needs
    // neither a window nor a running session.
    void showManualFocusUnsupportedAlert(const std::string& message) override { messages.push_back(message); }
    // Compared as a whole vector below, so an alert asked for twice by one pan would fail as
    // surely as a missing one.
    std::vector<std::string> messages;
};

// Configures a bare focus screen by hand. Each row makes its own camera, strip and screen, so no
// alpha or hidden flag carries over from the row before.
TEST(FocusScreenControlsTest, ControlsFollowWhatTheCameraCanDo) {
    struct Case {
        const char* camera;
        bool notched;
        bool lensSettable;
        bool rulerShown;
    };
    // The ruler is expected in all four rows, also for back-dual, whose lens can't be set: it
    // stays visible with its pan off, so that a drag on it can be answered with the message.
    const Case cases[] = {
        {"back-wide", false, true, true},
        {"back-dual", false, false, true},
        {"back-dual", true, false, true},
        {"back-wide", true, true, true},
    };
    CameraScreenHarness harness(loadProfile("phone-notched"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + (c.notched ? " notched" : " plain"));
        const auto camera = std::make_shared<AlertRecordingCamera>();
        // The device is put in place directly, without a session or a camera switch; the controls
        // are then configured from it.
        camera->videoDevice = capture::Device::deviceWithUniqueID(c.camera);
        ASSERT_TRUE(camera->videoDevice);
        // Set for each row because the one loaded profile is a notched phone's; the plain rows
        // have to override it.
        camera->isNotchedPhone = c.notched;
        camera->controlStripView = std::make_shared<ControlStripView>();
        for (int i = 0; i < 5; ++i) camera->controlStripView->view()->addSubview(ui::View::make());
        const auto screen = std::make_shared<FocusScreenVC>();
        // Restricted before: a settable camera takes the restriction away.
        screen->adjusterRestrictionPop(true);

        // Comes after the device, the notch flag and the strip are in place, since the outcome
        // depends on all three.
        camera->configureFocusScreenControls(*screen);
        EXPECT_EQ(screen->panGesture()->isEnabled(), c.lensSettable);
        EXPECT_EQ(screen->adjusterContainerView()->isHidden(), !c.rulerShown);
        const auto& strip = camera->controlStripView->view()->subviews();
        // The order matters: own[i] is matched with strip[i + 1], so own[0], the near button,
        // pairs with strip[1].
        const std::vector<std::shared_ptr<ui::View>> own = {screen->focusNearButton(), screen->focusFarButton(),
                                                            screen->focusPeakingButton(), screen->magnifierButton()};
        for (std::size_t i = 0; i < own.size(); ++i) {
            // One of the two sets of buttons gives way and the other has to stay untouched. For
            // back-dual on a notched phone strip[1] to strip[4] are hidden and the own buttons
            // keep alpha 1; on a plain phone the own buttons go to alpha 0 and the strip stays as
            // it was.
            if (c.notched) {
                EXPECT_EQ(strip[i + 1]->isHidden(), !c.lensSettable) << "strip button " << i + 1;
                EXPECT_DOUBLE_EQ(own[i]->alpha(), 1) << "own button " << i;
            } else {
                EXPECT_DOUBLE_EQ(own[i]->alpha(), c.lensSettable ? 1 : 0) << "own button " << i;
                // Checked apart from the alpha, as the two are separate properties: an invisible
                // button must also stop taking touches.
                EXPECT_EQ(own[i]->isUserInteractionEnabled(), c.lensSettable) << "own button " << i;
                EXPECT_FALSE(strip[i + 1]->isHidden());
            }
        }
        // Every camera here can lock its focus: the focus-mode button stays.
        EXPECT_FALSE(strip[0]->isHidden());
        EXPECT_DOUBLE_EQ(screen->lockUnlockButton()->alpha(), 1);

        const auto& recognizers = screen->view()->gestureRecognizers();
        // The screen was restricted before it was configured, so the settable branch shows a
        // restriction being removed and not merely never added.
        if (c.lensSettable) {
            EXPECT_FALSE(screen->adjusterRestrictPanGesture());
            EXPECT_TRUE(recognizers.empty());
        } else {
            ASSERT_TRUE(screen->adjusterRestrictPanGesture());
            // One and not two: the restriction was already on when the controls were configured,
            // and applying it again must not add a second recognizer.
            EXPECT_EQ(recognizers.size(), 1u);
            // Calls the action directly instead of simulating a drag. The expected text is spelled
            // out below, so a change to the constant's wording fails here.
            screen->restrictionAction()(FocusScreenVC::kRestrictionMessage);
            EXPECT_EQ(camera->messages,
                      std::vector<std::string>{"Current camera mode does not support manual focus."});
        }
    }
}

// Runs a real controller in a window, unlike the test above, because alerts, camera switches and
// the drawer need presentation and the session queue.
class FocusAlertTest : public ::testing::Test {
protected:
    // Video is authorised before the camera starts. With an undetermined status the permissions
    // screen would come up, and alert() would find that instead of an alert.
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
    }
    // The window and the controller go before the harness they were started under. Authorisation
    // and devices are static state shared by the whole process, so they are reset for the next
    // test.
    void TearDown() override {
        window.reset();
        controller.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // Lets a camera switch finish. The work passes between the session queue and the clock-driven
    // main queue, so one wait could miss steps queued by the other side; three rounds allow for
    // that and move the clock 1.5 seconds in all.
    void settleSwitch() {
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*controller)->wait();
            dispatch::Clock::advance(0.5);
        }
    }

    // Null both when nothing is presented and when the presented controller is of another type. It
    // looks afresh at each call, so the tests keep the result in a local while they check it.
    std::shared_ptr<app::AlertVC> alert() const {
        return std::dynamic_pointer_cast<app::AlertVC>(controller->presentedViewController());
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
};

// Shows the alert for each camera, presses its first button through the stored handler and checks
// which camera is in use afterwards.
TEST_F(FocusAlertTest, TheFocusAndExposureAlertsOfferTheWideCameraOnlyFromTheBack) {
    struct Case {
        const char* camera;
        const char* button1;
        const char* button2;  // null: no second button
        const char* cameraAfterButton1;
    };
    // The order saves switches: the ultra-wide row ends on back-wide, so the row after it starts
    // without one. The second alert's round then begins by switching from back-wide to front-wide.
    const Case cases[] = {
        {"front-wide", "OK", nullptr, "front-wide"},
        {"back-ultra-wide", "SWITCH TO WIDE-ANGLE CAMERA", "CONTINUE", "back-wide"},
        // Already on the wide camera: the switch does nothing beyond closing the alert.
        {"back-wide", "SWITCH TO WIDE-ANGLE CAMERA", "CONTINUE", "back-wide"},
    };
    // The focus screen's alert and the ISO-and-duration screen's are one alert with their own switch.
    using Show = void (MainViewController::*)(const std::string&);
    for (const Show show : {Show(&MainViewController::showManualFocusUnsupportedAlert),
                            Show(&MainViewController::showCustomExposureUnsupportedAlert)})
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        const auto device = capture::Device::deviceWithUniqueID(c.camera);
        // Devices are compared by pointer, which works because looking up an id again gives the
        // object the controller already holds.
        if (controller->videoDevice != device) {
            controller->changeCamera(device, device->position(), 1.0);
            settleSwitch();
        }
        ASSERT_EQ(controller->videoDevice, device);

        ((*controller).*show)("Current camera mode does not support manual focus.");
        // The alert comes in animated; one second is enough for the transition to end.
        dispatch::Clock::advance(1);
        const auto shown = alert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->button1()->title(), std::optional<std::string>(c.button1));
        // Branching on null also keeps a null pointer from being turned into a std::string, which
        // is undefined.
        if (c.button2) {
            EXPECT_FALSE(shown->button2()->isHidden());
            EXPECT_EQ(shown->button2()->title(), std::optional<std::string>(c.button2));
            ASSERT_TRUE(shown->didPressButton1);
        } else {
            EXPECT_TRUE(shown->button2()->isHidden());
            // With a single OK button there is no handler at all, so pressing it can't change the
            // camera.
            EXPECT_FALSE(shown->didPressButton1);
        }
        // The handler is called directly and not through a tap, so the test closes the alert
        // itself, without animation.
        if (shown->didPressButton1) shown->didPressButton1();
        shown->dismiss(false);
        settleSwitch();
        EXPECT_EQ(controller->videoDevice->uniqueID(), c.cameraAfterButton1);
        EXPECT_EQ(controller->presentedViewController(), nullptr);
    }
}

// The alert's icon is the camera-change icon of the camera in use, lit for the front and the
// ultra-wide cameras; the white-balance screen's alert always shows the dual camera's.
TEST_F(FocusAlertTest, TheAlertShowsTheIconOfTheCameraInUse) {
    // The wrappers give the drawing functions one signature. The extra true passed for the front
    // and ultra-wide icons asks for their lit form.
    const auto plain = [](const gfx::Rect& f) { drawControlCenterCameraChangeIcon(f); };
    const auto front = [](const gfx::Rect& f) { drawControlCenterCameraChangeFrontIcon(f, true); };
    const auto ultraWide = [](const gfx::Rect& f) { drawControlCenterCameraChangeUltraWideIcon(f, true); };
    const auto dual = [](const gfx::Rect& f) { drawControlCenterCameraChangeDualIcon(f); };
    const auto dualWide = [](const gfx::Rect& f) { drawControlCenterCameraChangeDualWideIcon(f); };
    const auto triple = [](const gfx::Rect& f) { drawControlCenterCameraChangeTripleIcon(f); };
    using Draw = std::function<void(const gfx::Rect&)>;
    struct Case {
        const char* camera;
        Draw icon;
    };
    // Eight cameras share six drawings: both front cameras use the front icon, and the telephoto
    // uses the plain one like the wide camera.
    const Case cases[] = {
        {"front-wide", front},       {"front-true-depth", front}, {"back-ultra-wide", ultraWide},
        {"back-dual", dual},         {"back-dual-wide", dualWide}, {"back-triple", triple},
        {"back-wide", plain},        {"back-telephoto", plain},
    };
    // Draws the reference at the alert's icon size of 64 points and at the main screen's scale, so
    // that it can be compared pixel by pixel.
    const auto drawn = [](const Draw& icon) {
        return gfx::renderImage({64, 64}, ui::Screen::main()->scale(), false, [&icon] { icon({0, 0, 64, 64}); });
    };
    using Show = void (MainViewController::*)(const std::string&);
    const struct {
        const char* screen;
        Show show;
        bool alwaysDual;
    } screens[] = {
        {"focus", &MainViewController::showManualFocusUnsupportedAlert, false},
        {"ISO and duration", &MainViewController::showCustomExposureUnsupportedAlert, false},
        {"white balance", &MainViewController::showCustomWhiteBalanceUnsupportedAlert, true},
    };
    // Lets the start-up's work on the session queue end before the test writes videoDevice itself.
    MainViewControllerPeer::sessionQueue(*controller)->wait();
    for (const auto& screen : screens) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(screen.screen) + ", " + c.camera);
            // Assigned without a real switch: the icon depends on which device is in use, and 24
            // alerts would otherwise need a switch for almost each one.
            controller->videoDevice = capture::Device::deviceWithUniqueID(c.camera);
            ASSERT_TRUE(controller->videoDevice);
            ((*controller).*screen.show)("Current camera mode does not support manual focus.");
            // Presented with its own transition, animated: still coming in at first.
            ASSERT_TRUE(alert());
            // Has to be read before the clock moves, as the next line ends the transition.
            EXPECT_TRUE(alert()->isBeingPresented());
            dispatch::Clock::advance(1);
            const auto shown = alert();
            ASSERT_TRUE(shown);
            EXPECT_FALSE(shown->isBeingPresented());
            EXPECT_EQ(shown->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
            EXPECT_EQ(shown->transitioningDelegate(), shown);
            EXPECT_EQ(shown->iconWidth(), 64);
            EXPECT_EQ(shown->iconTopMargin(), 16);
            EXPECT_EQ(shown->titleMain()->text(), "");
            ASSERT_TRUE(shown->iconView() && shown->iconView()->image());
            const gfx::Bitmap& icon = shown->iconView()->image()->bitmap();
            // For the white-balance alert the row's own icon is ignored: with front-wide in use it
            // must still match the dual drawing.
            const gfx::Bitmap expected = drawn(screen.alwaysDual ? Draw(dual) : c.icon);
            // The sizes are asserted first because the comparison below reads as many pixels from
            // the expected bitmap as the icon has; a smaller one would be read past its end.
            ASSERT_EQ(icon.pixelWidth(), expected.pixelWidth());
            ASSERT_EQ(icon.pixelHeight(), expected.pixelHeight());
            EXPECT_TRUE(std::equal(icon.data(), icon.data() + icon.pixelWidth() * icon.pixelHeight(), expected.data()));
            // The alert must be gone before the next round, or alert() could return this one.
            shown->dismiss(false);
            dispatch::Clock::advance(1);
        }
    }
}

// The quick-settings drawer cancels a drag on the focus screen under it, and leaves the ruler
// taking drags exactly where the camera can drive its lens.
TEST_F(FocusAlertTest, TheDrawerOverTheFocusScreenLeavesTheRulersDragsAsTheCameraAllows) {
    // One camera of each kind: back-dual can't set its lens and back-wide can.
    for (const char* camera : {"back-dual", "back-wide"}) {
        SCOPED_TRACE(camera);
        const auto device = capture::Device::deviceWithUniqueID(camera);
        if (controller->videoDevice != device) {
            controller->changeCamera(device, device->position(), 1.0);
            settleSwitch();
        }
        ASSERT_EQ(controller->videoDevice, device);
        const bool lensSettable = device->isLockingFocusWithCustomLensPositionSupported();
        // The same button opens and closes the screen, so each round has to end with it closed;
        // otherwise this press would close it.
        controller->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*controller));
        dispatch::Clock::advance(1);
        const auto screen = controller->focusScreenVC;
        ASSERT_TRUE(screen);
        // Asserted before the drawer opens, so that a difference found later comes from the
        // drawer.
        ASSERT_EQ(screen->panGesture()->isEnabled(), lensSettable);

        controller->openQuickSettings();
        dispatch::Clock::advance(1);
        ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*controller));
        // back-dual is the telling case: cancelling a drag by switching the recognizer off and
        // then on regardless of the camera would leave its pan enabled.
        EXPECT_EQ(screen->panGesture()->isEnabled(), lensSettable);
        EXPECT_TRUE(screen->pinchGesture()->isEnabled());

        controller->closeQuickSettings();
        dispatch::Clock::advance(1);
        // Checked again because closing the drawer could also change the recognizer.
        EXPECT_EQ(screen->panGesture()->isEnabled(), lensSettable);
        controller->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*controller));  // closes the screen again
        dispatch::Clock::advance(1);
    }
}

}  // namespace
}  // namespace focus_screen_controls_tests
