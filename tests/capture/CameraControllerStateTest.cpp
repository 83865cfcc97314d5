// The camera controller before its view loads, the view of the active screen, the lens power and
// the maximum-resolution badge.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "onboarding/CameraPermissionsDeniedVC.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "capture/SecondTelephotoDeviceType.h"
#include "common/TelephotoPower.h"

#include "platform/ui/VisualEffectView.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace camera_controller_state_tests {
namespace {

using testing_support::loadProfile;

// Tests here configure the screen with device profiles, which is static state. TearDown() drops
// the last profile so that it does not carry over to the next test.
class CameraControllerStateTest : public ::testing::Test {
protected:
    void TearDown() override { ui::Screen::configure(nullptr); }
};

// No device profile is configured and the view is not loaded, so these are the values that
// construction alone gives.
TEST_F(CameraControllerStateTest, ANewControllerBeforeItsViewLoads) {
    const auto c = std::make_shared<MainViewController>();
    EXPECT_FALSE(c->isViewLoaded());
    EXPECT_EQ(MainViewControllerPeer::setupResult(*c), SessionSetupResult::success);
    EXPECT_EQ(MainViewControllerPeer::flashMode(*c), capture::FlashMode::automatic);
    EXPECT_EQ(c->activePreviewVC, ActivePreviewViewController::none);
    EXPECT_EQ(MainViewControllerPeer::stillImageOrientation(*c), capture::VideoOrientation::portrait);
    EXPECT_EQ(MainViewControllerPeer::defaultScreenVC(*c), nullptr);
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*c), nullptr);
    EXPECT_EQ(c->isoDurationScreenVC, nullptr);
    EXPECT_EQ(c->focusScreenVC, nullptr);
    EXPECT_EQ(MainViewControllerPeer::whiteBalanceScreenVC(*c), nullptr);
    EXPECT_EQ(MainViewControllerPeer::cameraPermissionsDeniedVC(*c), nullptr);
    EXPECT_EQ(c->cameraPicker, nullptr);
    EXPECT_EQ(c->activePreviewScreenView(), nullptr);

    // The defaults the other parts start from.
    EXPECT_EQ(MainViewControllerPeer::previewThumbnailSize(*c), (gfx::Size{240, 240}));
    EXPECT_EQ(MainViewControllerPeer::bracketExposures(*c).bracketingTappedValues, std::vector<float>(6, 0.0f));
    EXPECT_TRUE(c->geoLocationOn);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::applicationLife(*c).screenBrightnessInitial, 0.5);
    EXPECT_FLOAT_EQ(MainViewControllerPeer::controlCenterTorch(*c).torchLevel, 1.0f);
    EXPECT_TRUE(MainViewControllerPeer::magnifier(*c).magnifierShowFilter);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::nativeZoomFactor(*c), 1.0);
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*c));
    EXPECT_FALSE(MainViewControllerPeer::isSessionCurrentlyRunning(*c));
    EXPECT_FALSE(c->isNotchedPhone);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::topSafeArea(*c), 0);
    EXPECT_FALSE(MainViewControllerPeer::cameraRollPresenting(*c));
    EXPECT_FALSE(MainViewControllerPeer::histogramFeeds(*c).isHistogramVisible);
    const auto& magnifier = MainViewControllerPeer::magnifier(*c);
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*c));
    EXPECT_EQ(magnifier.magnifierCenterLocation, (gfx::Point{0, 0}));
    EXPECT_EQ(magnifier.magnifierPanStartLocation, (gfx::Point{0, 0}));
    EXPECT_FALSE(magnifier.magnifierShouldShow);
    EXPECT_FALSE(magnifier.panBeganInsideMagnifier);
    EXPECT_FALSE(magnifier.pressBeganInsideMagnifier);
    // Flags and counts that later parts set: all start off, empty or at 0.
    EXPECT_FALSE(MainViewControllerPeer::isUltraResolutionCapable(*c));
    EXPECT_FALSE(MainViewControllerPeer::isDualCameraDevice(*c));
    EXPECT_FALSE(MainViewControllerPeer::isSessionRunning(*c));
    EXPECT_FALSE(c->isSubjectTracking);
    EXPECT_EQ(MainViewControllerPeer::levelNumber(*c), 0);
    EXPECT_EQ(c->fileFormatNumber(), FileFormat::jpg);
    EXPECT_FALSE(MainViewControllerPeer::volumeCapture(*c).isAdjustingInitialVolume);
    EXPECT_FLOAT_EQ(MainViewControllerPeer::volumeCapture(*c).initialVolume, 0);
    EXPECT_EQ(MainViewControllerPeer::livePhotoCaptures(*c).inProgressLivePhotoCapturesCount, 0);
    EXPECT_TRUE(MainViewControllerPeer::inProgressPhotoCaptureDelegates(*c).empty());
    EXPECT_FALSE(MainViewControllerPeer::maxPhotoResolution(*c));
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::cameraScreenLayout(*c).controlCenterMidOffsetIpad, 0);
    EXPECT_FALSE(MainViewControllerPeer::cameraScreenLayout(*c).isSecondTelephotoAvailable);

    // The five buttons with their first kinds, the three serial queues by label.
    EXPECT_EQ(MainViewControllerPeer::focusButton(*c)->buttonType(), ControlCenterButtonType::focusButtonAuto);
    EXPECT_EQ(c->exposureButton->buttonType(), ControlCenterButtonType::exposureButtonAuto);
    EXPECT_EQ(MainViewControllerPeer::whiteBalanceButton(*c)->buttonType(), ControlCenterButtonType::whiteBalanceButtonAuto);
    // AutoOff is automatic flash while it is not firing, which agrees with the automatic flash
    // mode checked above.
    EXPECT_EQ(MainViewControllerPeer::flashModeButton(*c)->buttonType(), ControlCenterButtonType::flashModeButtonAutoOff);
    EXPECT_EQ(MainViewControllerPeer::quickSettingsButton(*c)->buttonType(), ControlCenterButtonType::quickSettings);
    EXPECT_EQ(MainViewControllerPeer::sessionQueue(*c)->label(), "session queue");
    EXPECT_EQ(MainViewControllerPeer::bufferFrameQueue(*c)->label(), "bufferFrame queue");
    EXPECT_EQ(MainViewControllerPeer::depthDataQueue(*c)->label(), "depth data queue");
    for (const auto& queue : {MainViewControllerPeer::sessionQueue(*c), MainViewControllerPeer::bufferFrameQueue(*c),
                              MainViewControllerPeer::depthDataQueue(*c)})
        EXPECT_EQ(queue->qos(), dispatch::QualityOfService::unspecified) << queue->label();
    EXPECT_NE(MainViewControllerPeer::session(*c), nullptr);
    EXPECT_NE(MainViewControllerPeer::photoOutput(*c), nullptr);
    // This compares the object itself, not its contents. The badge tests below depend on it when
    // they write a setting to standard() and expect the controller to see it.
    EXPECT_EQ(c->settings, defaults::UserDefaults::standard());
}

TEST_F(CameraControllerStateTest, ActivePreviewScreenViewFollowsTheActiveScreen) {
    const auto c = std::make_shared<MainViewController>();
    // A screen that was never made gives no view.
    c->activePreviewVC = ActivePreviewViewController::defaultVC;
    // The names do not line up: defaultVC stands for the ExposureScreenVC, and exposureVC for the
    // IsoDurationScreenVC. The table further down gives the pairs.
    EXPECT_EQ(c->activePreviewScreenView(), nullptr);

    // Reading it loads the screen's view.
    MainViewControllerPeer::exposureScreenVC(*c) = std::make_shared<ExposureScreenVC>(true, false);
    // This has to run before the test calls view() on the screen. viewIfLoaded() does not load
    // anything, so the match below shows that activePreviewScreenView() did the loading itself.
    const auto view = c->activePreviewScreenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, MainViewControllerPeer::exposureScreenVC(*c)->viewIfLoaded());

    c->focusScreenVC = std::make_shared<FocusScreenVC>();
    c->activePreviewVC = ActivePreviewViewController::focusVC;
    EXPECT_EQ(c->activePreviewScreenView(), c->focusScreenVC->view());
    c->activePreviewVC = ActivePreviewViewController::exposureVC;
    // Still null although an ExposureScreenVC exists by now, because exposureVC looks for the
    // IsoDurationScreenVC, which has not been made yet.
    EXPECT_EQ(c->activePreviewScreenView(), nullptr);
    c->activePreviewVC = ActivePreviewViewController::none;
    EXPECT_EQ(c->activePreviewScreenView(), nullptr);

    // Every screen once it exists, and none for no screen even when all exist.
    c->isoDurationScreenVC = std::make_shared<IsoDurationScreenVC>(false);
    MainViewControllerPeer::whiteBalanceScreenVC(*c) = std::make_shared<WhiteBalanceScreenVC>(false);
    MainViewControllerPeer::cameraPermissionsDeniedVC(*c) = std::make_shared<CameraPermissionsDeniedVC>();
    // The view() calls load the views while the table is built, so the loop below checks just
    // which screen is picked for each value.
    const struct {
        ActivePreviewViewController active;
        std::shared_ptr<ui::View> expected;
    } cases[] = {
        {ActivePreviewViewController::defaultVC, MainViewControllerPeer::exposureScreenVC(*c)->view()},
        {ActivePreviewViewController::focusVC, c->focusScreenVC->view()},
        {ActivePreviewViewController::exposureVC, c->isoDurationScreenVC->view()},
        {ActivePreviewViewController::whiteBalanceVC, MainViewControllerPeer::whiteBalanceScreenVC(*c)->view()},
        {ActivePreviewViewController::cameraPermissionsDenied, MainViewControllerPeer::cameraPermissionsDeniedVC(*c)->view()},
        {ActivePreviewViewController::none, nullptr},
    };
    for (const auto& testCase : cases) {
        c->activePreviewVC = testCase.active;
        EXPECT_EQ(c->activePreviewScreenView(), testCase.expected) << static_cast<int>(testCase.active);
    }

    // The tablet's camera-information panel hides the active screen while it is up and shows it
    // again after.
    c->activePreviewVC = ActivePreviewViewController::focusVC;
    // The alpha of the active screen's view is what changes; focusVC is active, so the focus view
    // goes to 0 and then back to 1.
    c->setControlsShownBesideCameraInformation(false);
    EXPECT_EQ(c->focusScreenVC->view()->alpha(), 0);
    c->setControlsShownBesideCameraInformation(true);
    EXPECT_EQ(c->focusScreenVC->view()->alpha(), 1);
}

// Beside the tablet's camera-information panel the control centre's container is laid out again.
TEST_F(CameraControllerStateTest, TheContainerIsLaidOutAgainBesideTheCameraInformation) {
    const auto c = std::make_shared<MainViewController>();
    c->controlCenterContainerView = ui::VisualEffectView::make(nullptr);
    // Clears a layout request the new view may already carry. Otherwise the final check could pass
    // without the controller having done anything, which is also why the cleared state is asserted
    // first.
    c->controlCenterContainerView->layoutIfNeeded();
    ASSERT_FALSE(c->controlCenterContainerView->needsLayout());
    c->layoutControlCenterBesideCameraInformation();
    EXPECT_TRUE(c->controlCenterContainerView->needsLayout());
}

// The second-telephoto choice has a device type of its own, one object for the whole process,
// that no camera has: asking for it finds nothing on any device.
TEST_F(CameraControllerStateTest, TheSecondTelephotoTypeNamesNoCamera) {
    // Held by reference so that the address can be compared with that of a second call: equal
    // names in two separate objects would not be enough.
    const capture::DeviceType& type = builtInSecondTelePhoto();
    EXPECT_EQ(type.rawValue(), "builtInSecondTelePhoto");
    EXPECT_EQ(&builtInSecondTelePhoto(), &type);
    for (const char* profile : {"phone-notched", "phone-classic", "tablet"}) {
        SCOPED_TRACE(profile);
        // Replaces the device profile of the round before, so the lookups below search a different
        // set of cameras each time.
        ui::Screen::configure(loadProfile(profile));
        for (const auto position : {capture::DevicePosition::back, capture::DevicePosition::front})
            EXPECT_EQ(capture::Device::defaultDevice(type, capture::MediaType::video, position), nullptr);
    }
}

TEST_F(CameraControllerStateTest, TelephotoPowerByFieldOfView) {
    // The cases sit on both sides of each bound, and a bound belongs to the wider range: below 16
    // degrees gives 5, from 16 to below 25 gives 3, from 25 to below 35 gives 2.5, and from 35 up
    // gives 2. Without a telephoto camera the power is 1.
    struct Case {
        std::optional<double> fieldOfView;  // none: no telephoto camera
        double power;
    };
    // A field of view that compares with nothing falls through every bound to the shortest step.
    const Case cases[] = {{std::nullopt, 1}, {15.9, 5}, {16, 3},   {24.9, 3},
                          {25, 2.5},         {34.9, 2.5}, {35, 2}, {std::numeric_limits<double>::quiet_NaN(), 2}};
    for (const auto& testCase : cases) {
        // The -1 is just a label in the failure message for the case without a telephoto camera.
        SCOPED_TRACE(testCase.fieldOfView.value_or(-1));
        // The profile is loaded anew for each case and edited before it is configured, so one
        // case's field of view or missing camera does not carry over to the next.
        ui::Screen::configure(loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
            std::erase_if(profile.cameras, [&](device::CameraProfile& camera) {
                if (camera.deviceType != device::deviceType::telephoto) return false;
                if (!testCase.fieldOfView) return true;
                // Sets the field of view on the first format alone, and the expected power follows
                // from that. The telephoto camera must list at least one format here.
                camera.formats.front().videoFieldOfView = *testCase.fieldOfView;
                return false;
            });
        }));
        EXPECT_DOUBLE_EQ(telephotoPower(), testCase.power);
    }
    // A telephoto camera that lists no formats counts as none.
    ui::Screen::configure(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
        // The camera itself stays in the profile with an empty format list, unlike the first case
        // above, where it is removed.
        for (auto& camera : profile.cameras)
            if (camera.deviceType == device::deviceType::telephoto) camera.formats.clear();
    }));
    EXPECT_DOUBLE_EQ(telephotoPower(), 1);
}

// The badge: shown in full for the wide camera at 1× in single shot or self-timer with maximum
// resolution on and a processed format; dimmed by flash or a custom exposure; hidden otherwise.
class MaxResIndicatorRuleTest : public CameraControllerStateTest {
protected:
    // Builds the state in which the badge shows in full, and the cases below each change one thing
    // in it. It also runs again before each case, so whatever a case alters must be set afresh
    // here.
    void SetUp() override {
        // Comes first because wide() looks up its camera on the device configured here. The cases
        // after the custom exposure expect a full badge, so that mode must not survive this step.
        ui::Screen::configure(loadProfile("phone-notched"));
        controller = std::make_shared<MainViewController>();
        // The badge is put in by hand, since the controller's view is not loaded in these tests.
        MainViewControllerPeer::maxResIndicator(*controller) = std::make_shared<MaxResIndicator>();
        MainViewControllerPeer::isUltraResolutionCapable(*controller) = true;
        controller->videoDevice = wide();
        controller->shootingModeModel().set(ShootingMode::singleShot, false);
        controller->fileFormatModel().set(FileFormat::jpg);
        MainViewControllerPeer::flashModeButton(*controller)->setButtonType(ControlCenterButtonType::flashModeButtonOff);
        // Written on each run because two cases set it to false or remove it, and the store is
        // shared by the whole process, so a new controller does not bring it back.
        defaults::UserDefaults::standard()->set(foundation::Value(true), "maxResolutionEnabled");
    }

    // The result depends on the profile configured at the time of the call, so it must be fetched
    // again after each configure().
    static std::shared_ptr<capture::Device> wide() {
        return capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(), capture::MediaType::video,
                                              capture::DevicePosition::back);
    }

    double opacityAfterUpdate() {
        // Starts from 0.42, which differs from the 1.0, 0.3 and 0.0 that the rule gives, so a
        // badge that the update did not touch can be told from one it set. Naming the base class
        // calls the layer's own setter and passes by any version in MaxResIndicator.
        MainViewControllerPeer::maxResIndicator(*controller)->layers::Layer::setOpacity(0.42);
        controller->updateMaxResIndicator(false);
        return MainViewControllerPeer::maxResIndicator(*controller)->opacity();
    }

    std::shared_ptr<MainViewController> controller;
};

TEST_F(MaxResIndicatorRuleTest, Opacity) {
    struct Case {
        const char* what;
        std::function<void(MainViewController&)> change;
        double opacity;
    };
    // Returns the change for a case to run later. The type is captured by value because this
    // lambda's parameter is gone by the time the loop calls the result.
    const auto setFlash = [](ControlCenterButtonType type) {
        return [type](MainViewController& c) { MainViewControllerPeer::flashModeButton(c)->setButtonType(type); };
    };
    // The mode lookup gives a result that is dereferenced without a check, so the table may use
    // just those numbers that stand for a mode.
    const auto setMode = [](int mode) { return [mode](MainViewController& c) { c.shootingModeModel().set(*shooting_mode::fromNumber(mode), false); }; };
    const auto setFormat = [](int format) { return [format](MainViewController& c) { c.fileFormatModel().set(file_format::fromNumber(format)); }; };
    // Each case departs from the full state in one respect, so the expected opacity can be traced
    // to that change. Automatic flash shows the distinction: not firing it leaves 1.0, firing it
    // dims the badge to 0.3.
    const Case cases[] = {
        {"all conditions met", [](MainViewController&) {}, 1.0},
        {"flash automatic, not firing", setFlash(ControlCenterButtonType::flashModeButtonAutoOff), 1.0},
        {"flash on", setFlash(ControlCenterButtonType::flashModeButtonOn), 0.3},
        {"flash automatic, firing", setFlash(ControlCenterButtonType::flashModeButtonAutoOn), 0.3},
        {"torch", setFlash(ControlCenterButtonType::flashModeButtonTorch), 0.3},
        {"custom exposure",
         [](MainViewController& c) {
             (void)c.videoDevice->lockForConfiguration();
             c.videoDevice->setExposureMode(capture::ExposureMode::custom);
             c.videoDevice->unlockForConfiguration();
         },
         0.3},
        {"self-timer 30 s", setMode(4), 1.0},
        {"self-timer 5 s", setMode(2), 1.0},
        {"self-timer 10 s", setMode(3), 1.0},
        {"live photo", setMode(6), 0.0},
        {"depth", setMode(7), 0.0},
        {"dual photo", setMode(8), 0.0},
        {"burst", setMode(0), 0.0},
        {"bracket", setMode(5), 0.0},
        {"RAW", setFormat(4), 0.0},
        {"RAW+", setFormat(5), 0.0},
        {"HEIF", setFormat(6), 1.0},
        {"second telephoto zoom", [](MainViewController& c) { MainViewControllerPeer::nativeZoomFactor(c) = 2.0; }, 0.0},
        {"no camera", [](MainViewController& c) { c.videoDevice = nullptr; }, 0.0},
        {"ultra-wide camera",
         [](MainViewController& c) {
             // Still a back camera of the same profile, so the device type is the one thing that
             // differs from wide().
             c.videoDevice = capture::Device::defaultDevice(capture::DeviceType::builtInUltraWideCamera(),
                                                            capture::MediaType::video, capture::DevicePosition::back);
         },
         0.0},
        {"maximum resolution off",
         [](MainViewController&) { defaults::UserDefaults::standard()->set(foundation::Value(false), "maxResolutionEnabled"); },
         0.0},
        {"maximum resolution never chosen",
         [](MainViewController&) { defaults::UserDefaults::standard()->removeObject("maxResolutionEnabled"); },
         0.0},
        // Without the capability the badge is left alone.
        {"camera not capable", [](MainViewController& c) { MainViewControllerPeer::isUltraResolutionCapable(c) = false; }, 0.42},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // The test framework has already called this once for the whole test; calling it for each
        // case undoes the one before. Without it the zoom factor of 2.0, for example, would keep
        // the badge hidden in the cases that follow.
        SetUp();
        testCase.change(*controller);
        // The tolerance leaves room for rounding in values such as 0.3 and 0.42, and is far
        // smaller than the gaps between the four expected opacities.
        EXPECT_NEAR(opacityAfterUpdate(), testCase.opacity, 1e-6);
    }
}

}  // namespace
}  // namespace camera_controller_state_tests
