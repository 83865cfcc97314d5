// The camera screen hosting a quick guide: which screen's buttons leave and come back for a page,
// and when the quick-timer tip is offered as the quick-settings drawer closes.
#include "common/SharedBlurEffects.h"
#include "artwork/QuickSettingsShootingModeTiles.h"
#include "onboarding/CustomTip.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Screen.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/layers/ShapeLayer.h"
#include "camera_screen/ShootingModeModel.h"
#include "capture/MainViewController.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "camera_screen/QuickGuides.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace quick_guide_host_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

class QuickGuideHostTest : public ::testing::Test {
protected:
    void TearDown() override {
        defaults::UserDefaults::standard()->removeObject("HistogramVisible");
        capture::Authorization::reset();
        capture::Device::resetAll();
    }
};

// Off the notched phone the guide hides the buttons of the screen its page names; a number that
// names no screen touches none of them.
TEST_F(QuickGuideHostTest, OnlyANamedScreensButtonsLeaveForAPage) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    ASSERT_FALSE(camera->isNotchedPhone);
    camera->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*camera));
    dispatch::Clock::advance(0.6);
    const auto focus = camera->focusScreenVC;
    ASSERT_NE(focus, nullptr);
    const auto button = focus->lockUnlockButton();
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(button->isHidden());
    // Numbers that name no screen, and screens that do not exist now (only the focus screen is
    // made), leave the focus screen's buttons as they are, going and coming back alike.
    ASSERT_FALSE(MainViewControllerPeer::exposureScreenVC(*camera) || camera->isoDurationScreenVC ||
                 MainViewControllerPeer::whiteBalanceScreenVC(*camera));
    for (const int number : {0, 5, -1, 2, 3, 4}) {
        SCOPED_TRACE(number);
        camera->hideScreenButtonsForOnboarding(number);
        dispatch::Clock::advance(1.0);
        EXPECT_FALSE(button->isHidden());
        EXPECT_DOUBLE_EQ(button->alpha(), 1);
        camera->showScreenButtonsForOnboarding(number, true);
        dispatch::Clock::advance(1.0);
        EXPECT_FALSE(button->isHidden());
        EXPECT_DOUBLE_EQ(button->alpha(), 1);
    }
    camera->hideScreenButtonsForOnboarding(1);
    dispatch::Clock::advance(1.0);
    EXPECT_TRUE(button->isHidden() || button->alpha() == 0);
    camera->showScreenButtonsForOnboarding(1, false);
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(button->isHidden());
    EXPECT_DOUBLE_EQ(button->alpha(), 1);
}

// On a notched phone the screens' buttons live in the control strip: whatever the page's number,
// the strip's buttons leave for it and come back.
TEST_F(QuickGuideHostTest, OnANotchedPhoneTheStripsButtonsLeaveForAnyPage) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    ASSERT_TRUE(camera->isNotchedPhone);
    dispatch::Clock::advance(2);
    const auto strip = camera->controlStripView;
    ASSERT_NE(strip, nullptr);
    ASSERT_FALSE(strip->buttons().empty());
    const auto button = strip->buttons().front();
    ASSERT_DOUBLE_EQ(button->alpha(), 1);
    for (const int number : {0, 2, 3}) {
        SCOPED_TRACE(number);
        camera->hideScreenButtonsForOnboarding(number);
        dispatch::Clock::advance(1.0);
        EXPECT_DOUBLE_EQ(button->alpha(), 0);
        camera->showScreenButtonsForOnboarding(number, number == 3);
        dispatch::Clock::advance(1.0);
        EXPECT_DOUBLE_EQ(button->alpha(), 1);
    }
}

// The blur goes directly above the preview renderer's view while one draws (the depth preview),
// else directly above the preview; the guide's end takes it away and gives the touches back. The
// focus guide is asked for on the back camera only.
TEST_F(QuickGuideHostTest, TheBlurLiesJustAboveWhatShowsThePreviewAndGoesWithTheGuide) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    EXPECT_TRUE(camera->canShowQuickGuide(1));
    for (const bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "depth preview" : "plain preview");
        if (depth) camera->setUpDepthPreview(false);
        const auto renderer = MainViewControllerPeer::metalObject(*camera);
        ASSERT_EQ(renderer != nullptr, depth);
        camera->previewView->layer()->setCornerRadius(depth ? 9 : 7);
        camera->showQuickGuide(2);
        dispatch::Clock::advance(0.3);
        const auto blur = MainViewControllerPeer::quickGuides(*camera).onboardingBlurView;
        ASSERT_NE(blur, nullptr);
        // Over the preview's frame, with its corners, clipped to them.
        EXPECT_EQ(blur->frame(), camera->previewView->frame());
        EXPECT_DOUBLE_EQ(blur->layer()->cornerRadius(), depth ? 9 : 7);
        EXPECT_TRUE(blur->clipsToBounds());
        EXPECT_EQ(blur->effect(), app::lightBlurEffect()) << "the application's shared light blur";
        const auto& views = camera->view()->subviews();
        const auto at = std::find(views.begin(), views.end(), blur);
        ASSERT_NE(at, views.end());
        ASSERT_NE(at, views.begin());
        const std::shared_ptr<ui::View> below = depth ? renderer->metalView : std::static_pointer_cast<ui::View>(camera->previewView);
        EXPECT_EQ(*(at - 1), below);
        EXPECT_FALSE(camera->controlCenterContainerView->isUserInteractionEnabled());
        // The overlay sits just above the control centre.
        const auto overlay = MainViewControllerPeer::onboardingVC(*camera);
        ASSERT_NE(overlay, nullptr);
        const auto overlayAt = std::find(views.begin(), views.end(), overlay->view());
        ASSERT_NE(overlayAt, views.end());
        EXPECT_EQ(*(overlayAt - 1), camera->controlCenterContainerView);
        // Dimming the controls lays the overlay over the whole of the camera's view again.
        overlay->view()->setFrame({10, 10, 50, 50});
        camera->dimControlsForOnboarding();
        EXPECT_EQ(overlay->view()->frame(), camera->view()->bounds());
        dispatch::Clock::advance(1.0);

        camera->removeOnboarding();
        EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), nullptr);
        EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
        dispatch::Clock::advance(0.3);
        EXPECT_EQ(blur->superview(), nullptr);
        EXPECT_EQ(MainViewControllerPeer::quickGuides(*camera).onboardingBlurView, nullptr);
        if (depth) camera->removeDepthPreview();
    }
    const auto front = capture::Device::deviceWithUniqueID("front-wide");
    ASSERT_NE(front, nullptr);
    camera->videoDevice = front;
    EXPECT_FALSE(camera->canShowQuickGuide(1));
    EXPECT_TRUE(camera->canShowQuickGuide(4));
}

// On a phone the guide is given the capture screen's buttons where they stand in the camera's
// view: its mark lies over the screen's own button, and its previous, close and next buttons over
// the camera-roll button, the shutter and the lens picker, all three at the shutter's height.
TEST_F(QuickGuideHostTest, OnAPhoneTheGuidesButtonsStandOverTheCaptureScreensButtons) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    const auto root = camera->view();
    const auto inRoot = [&](const std::shared_ptr<ui::View>& v) {
        return v->superview()->convertRectTo(v->frame(), root.get());
    };
    const auto centreInRoot = [&](const std::shared_ptr<ui::View>& v) {
        return v->superview()->convertPointTo(v->center(), root.get());
    };
    const struct {
        int screen;
        std::shared_ptr<ui::View> marked;
    } cases[] = {{1, MainViewControllerPeer::focusButton(*camera)},
                 {3, camera->exposureButton},
                 {4, MainViewControllerPeer::whiteBalanceButton(*camera)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        camera->showQuickGuide(c.screen);
        const auto overlay = MainViewControllerPeer::onboardingVC(*camera);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->screenNumber(), c.screen);
        EXPECT_EQ(overlay->view()->frame(), root->bounds());
        dispatch::Clock::advance(0.6);
        const auto& views = overlay->view()->subviews();
        ASSERT_GE(views.size(), 5u);
        EXPECT_EQ(views[1]->frame(), inRoot(c.marked)) << "the mark";
        const double shutterY = centreInRoot(camera->shutterButton).y;
        EXPECT_EQ(views[2]->center(), (gfx::Point{centreInRoot(camera->cameraRollButton).x, shutterY}));
        EXPECT_EQ(views[3]->center(), (gfx::Point{centreInRoot(camera->shutterButton).x, shutterY}));
        EXPECT_EQ(views[4]->center(), (gfx::Point{centreInRoot(camera->cameraPicker).x, shutterY}));
        camera->removeOnboarding();
        dispatch::Clock::advance(0.3);
    }
}

// Dimming for a guide: the control centre to a tenth, the roll, the lens picker and the shutter
// out over 0.5 s, and then the grid, level and dual-photo overlays out; the guide's end brings
// every one of them back.
TEST_F(QuickGuideHostTest, TheGuideDimsTheControlsThenTheOverlaysAndGivesThemAllBack) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    const auto grid = MainViewControllerPeer::gridOverlayShapeLayer(*camera);
    ASSERT_TRUE(grid);
    camera->dimControlsForOnboarding();
    dispatch::Clock::advance(0.45);
    EXPECT_NEAR(camera->controlCenterView->alpha(), 0.1, 1e-9);
    for (const std::shared_ptr<ui::View>& control :
         {std::static_pointer_cast<ui::View>(camera->cameraRollButton), std::static_pointer_cast<ui::View>(camera->cameraPicker),
          std::static_pointer_cast<ui::View>(camera->shutterButton)})
        EXPECT_DOUBLE_EQ(control->alpha(), 0);
    EXPECT_DOUBLE_EQ(grid->opacity(), 1) << "the overlays wait for the controls";
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(grid->opacity(), 0);

    camera->restoreControlsAfterOnboarding();
    dispatch::Clock::advance(0.5);
    EXPECT_DOUBLE_EQ(grid->opacity(), 1);
    EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 1);
    EXPECT_DOUBLE_EQ(camera->shutterButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(camera->cameraPicker->alpha(), 1);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::focusButton(*camera)->alpha(), 1);
}

// NOT NOW on the first launch's prompt marks every screen visited and takes a running guide away:
// its page at once, the controls back over three tenths of a second, and the overlay at the end.
TEST_F(QuickGuideHostTest, DecliningTheGuidesMarksEveryScreenAndTakesARunningGuideAway) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    const auto settings = defaults::UserDefaults::standard();
    const std::vector<std::string> keys = {"defaultScreenVisited", "focusScreenVisited", "exposureScreenVisited",
                                           "isoScreenVisited", "wbScreenVisited"};
    for (const auto& key : keys) settings->removeObject(key);
    camera->showQuickGuide(1);
    camera->dimControlsForOnboarding();
    dispatch::Clock::advance(2);
    const auto overlay = MainViewControllerPeer::onboardingVC(*camera);
    ASSERT_NE(overlay, nullptr);
    ASSERT_FALSE(overlay->children().empty()) << "the guide shows its page";
    ASSERT_DOUBLE_EQ(camera->shutterButton->alpha(), 0);

    camera->markScreensVisited();
    for (const auto& key : keys) EXPECT_EQ(settings->boolValue(key), true) << key;
    EXPECT_TRUE(overlay->children().empty()) << "the page goes at once";
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), overlay) << "the overlay waits for the controls";
    dispatch::Clock::advance(0.1);
    EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), nullptr);
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_DOUBLE_EQ(camera->shutterButton->alpha(), 1);
    EXPECT_DOUBLE_EQ(camera->cameraPicker->alpha(), 1);
    EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 1);
    EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
    for (const auto& key : keys) settings->removeObject(key);
}

// The tip comes as the drawer closes: on a system that has tips, more than two days after the first
// launch, in single shot, Live Photo, depth or dual photo, and once.
TEST_F(QuickGuideHostTest, TheQuickTimerTipComesAtTheDrawersCloseOnlyWhenEveryConditionHolds) {
    const struct Case {
        const char* name;
        int system;
        ShootingMode mode;
        double daysSinceFirstLaunch;  // negative: none stored
        bool shownBefore;
        bool offered;
    } cases[] = {
        {"single shot, three days", 18, ShootingMode::singleShot, 3, false, true},
        {"Live Photo", 18, ShootingMode::livePhoto, 3, false, true},
        {"depth", 18, ShootingMode::depth, 3, false, true},
        {"dual photo", 18, ShootingMode::dualPhoto, 3, false, true},
        {"burst", 18, ShootingMode::burst, 3, false, false},
        {"ten-second timer", 18, ShootingMode::timer10, 3, false, false},
        {"bracket", 18, ShootingMode::bracket, 3, false, false},
        {"one day", 18, ShootingMode::singleShot, 1, false, false},
        {"no first launch", 18, ShootingMode::singleShot, -1, false, false},
        {"shown before", 18, ShootingMode::singleShot, 3, true, false},
        {"system 16", 16, ShootingMode::singleShot, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScreenHarness harness(loadProfile("phone-notched", [&c](device::DeviceProfile& profile) {
            profile.systemVersion = device::SystemVersion(c.system, 0, 0);
        }));
        const auto settings = defaults::UserDefaults::standard();
        for (const char* key : {"TipShown2SecTimer", "FistAppLaunchTimeStamp"}) settings->removeObject(key);
        if (c.shownBefore) settings->set(foundation::Value(true), "TipShown2SecTimer");
        if (c.daysSinceFirstLaunch >= 0)
            FirstLaunchTimeStamp::record(*settings, foundation::Date::now().addingTimeInterval(-c.daysSinceFirstLaunch * 86400));
        harness.show();
        const auto camera = harness.controller();
        camera->shootingModeModel().set(c.mode, false);
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(camera->presentedViewController(), nullptr) << "not at the opening";
        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
        const auto tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera->presentedViewController());
        EXPECT_EQ(tip != nullptr, c.offered);
        EXPECT_EQ(settings->object("TipShown2SecTimer").has_value(), c.offered || c.shownBefore);
        if (!tip) continue;
        EXPECT_EQ(tip->tip()->title(), "Quick Timer");
        EXPECT_EQ(tip->tip()->message(), "Press and hold for a quick 2 second timer.");
        EXPECT_EQ(tip->view()->tintColor(), *gfx::Color::named("Orange"));
        {
            // Its picture: the three-second timer tile without its caption, 56 x 56, label size 8.
            const auto drawn = ui::Image::withBitmap(gfx::renderImage({56, 56}, ui::Screen::main()->scale(), false, [] {
                drawQuickSettingsShotModeTimerThreeSecondsIcon(false, {0, 0, 56, 56}, 8);
            }));
            const CustomTip expected("", "", drawn);
            ASSERT_TRUE(tip->tip()->image());
            const gfx::Bitmap& got = tip->tip()->image()->bitmap();
            const gfx::Bitmap& want = expected.image()->bitmap();
            EXPECT_EQ(got.size(), (gfx::Size{56, 56}));
            ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
            EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
        }
        tip->dismiss(false);
        dispatch::Clock::advance(0.5);
        // Once: the next close offers nothing.
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(camera->presentedViewController(), nullptr);
    }
}

// A manual screen's first showing opens its guide and forgets a histogram left open before; the
// mark it leaves keeps the guide away when the screen is opened again. The exposure screen is
// shown at start, the ISO and duration screen by the control centre's exposure button.
TEST_F(QuickGuideHostTest, AManualScreensFirstVisitOpensItsGuideOnceAndForgetsTheHistogram) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject("exposureScreenVisited");
    settings->set(foundation::Value(2), "HistogramVisible");
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    const auto pressExposure = [&] {
        camera->controlCenterButtonPressed(camera->exposureButton);
        dispatch::Clock::advance(1.0);
    };
    dispatch::Clock::advance(1.0);
    const auto expectGuideOnce = [&](int number, const char* visited, const std::function<bool()>& histogramShown) {
        SCOPED_TRACE(visited);
        const auto guide = MainViewControllerPeer::onboardingVC(*camera);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->screenNumber(), number);
        EXPECT_FALSE(settings->object("HistogramVisible").has_value());
        EXPECT_EQ(settings->boolValue(visited), std::optional<bool>(true));
        EXPECT_FALSE(histogramShown());
        camera->removeOnboarding();
        dispatch::Clock::advance(1.0);
    };
    ASSERT_NE(camera->activeExposureScreen(), nullptr);
    expectGuideOnce(2, "exposureScreenVisited", [&] { return camera->activeExposureScreen()->histogramVisible(); });

    // Back to the exposure screen through the other one: a new screen, no guide.
    const auto first = camera->activeExposureScreen();
    pressExposure();
    pressExposure();
    ASSERT_NE(camera->activeExposureScreen(), nullptr);
    EXPECT_NE(camera->activeExposureScreen(), first);
    EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), nullptr);

    settings->removeObject("isoScreenVisited");
    settings->set(foundation::Value(1), "HistogramVisible");
    pressExposure();
    ASSERT_NE(camera->activeIsoDurationScreen(), nullptr);
    expectGuideOnce(3, "isoScreenVisited", [&] { return camera->activeIsoDurationScreen()->histogramView() != nullptr; });
    pressExposure();
    pressExposure();
    ASSERT_NE(camera->activeIsoDurationScreen(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::onboardingVC(*camera), nullptr);
}

}  // namespace
}  // namespace quick_guide_host_tests
