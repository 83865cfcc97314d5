// The quick-settings drawer: the drag's fraction and end decision, and the drawer built on
// demand, opened, closed and torn down, also when an opening drag is reversed.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/MainViewControllerPeer.h"
#include "tests/support/ShootingModeModelPeer.h"

#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "common/PreviewButtonType.h"
#include "platform/gfx/AffineTransform.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/ui/PickerView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Window.h"
#include "platform/dispatch/Timer.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "settings/SettingsNC.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/VisualEffectView.h"
#include "capture/CameraScreenLayout.h"
#include "capture/HistogramFeeds.h"
#include "preview/MetalObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quick_settings_drawer_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

TEST(QuickSettingsDrawerDrag, TheFractionFollowsTheDragAndStaysWithinItsRange) {
    struct Case {
        bool opening;
        double translation;
        double fraction;
    };
    // The control centre is 200 points high: 120 points of drag is the whole way.
    for (const auto& c : {Case{true, -60, 0.5}, Case{true, -240, 1}, Case{true, 30, 0}, Case{false, 60, 0.5},
                          Case{false, -30, 0}, Case{false, 500, 1}}) {
        SCOPED_TRACE(std::string(c.opening ? "opening " : "closing ") + std::to_string(c.translation));
        EXPECT_DOUBLE_EQ(QuickSettingsDrawer::dragFraction(c.opening, c.translation, 200), c.fraction);
    }
    EXPECT_EQ(QuickSettingsDrawer::dragFraction(true, -60, 0), 0) << "no control centre, no fraction";
}

TEST(QuickSettingsDrawerDrag, ALetGoDragFinishesOrGoesBackByItsSpeedAndFraction) {
    struct Case {
        const char* name;
        bool opening;
        double fraction;
        gfx::Point velocity;
        bool finishes;
        double dy;
    };
    const double H = 200;
    for (const auto& c : {
             // Opening: a slow drag let go at 40 % goes back, at 60 % finishes.
             Case{"open slow 40%", true, 0.4, {0, -100}, false, -100 / (H * 0.6)},
             Case{"open slow 60%", true, 0.6, {0, -100}, true, -100 / (0.4 * -H)},
             // A fast flick up finishes from anywhere, a fast flick down goes back.
             Case{"open flick up", true, 0.1, {0, -2000}, true, -2000 / (0.9 * -H)},
             Case{"open flick down", true, 0.9, {0, 2000}, false, 2000 / (H * 0.1 + 0)},
             // Fast but sideways: the half-way rule.
             Case{"open sideways", true, 0.7, {1500, 0}, true, 0},
             // Closing: the mirror image.
             Case{"close slow 60%", false, 0.6, {0, 100}, true, 100 / (H * 0.4)},
             Case{"close flick up", false, 0.8, {0, -2000}, false, -2000 / (0.2 * -H)},
             // The velocity is clamped to 3000 points per second.
             Case{"close flick down", false, 0.5, {0, 9000}, true, 3000 / (H * 0.5)},
             // At the very end no distance is left: the spring starts at rest.
             Case{"open at the end", true, 1.0, {0, -50}, true, 0},
             Case{"close at the end", false, 1.0, {0, 50}, true, 0},
         }) {
        SCOPED_TRACE(c.name);
        const auto outcome = QuickSettingsDrawer::dragOutcome(c.opening, c.fraction, c.velocity, H);
        EXPECT_EQ(outcome.finishes, c.finishes);
        EXPECT_NEAR(outcome.dy, c.dy, 1e-9);
    }
}

class QuickSettingsDrawerTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override { capture::Device::resetAll(); }

    static bool onQuickSettingsButton(MainViewController& camera) {
        const auto& pan = MainViewControllerPeer::quickSettingsDrawer(camera).quickSettingsPanGesture;
        const auto& held = MainViewControllerPeer::quickSettingsButton(camera)->gestureRecognizers();
        return pan && std::find(held.begin(), held.end(), pan) != held.end();
    }
};

TEST_F(QuickSettingsDrawerTest, TheDrawerIsBuiltWhileOpenAndTornDownWhenClosed) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    ASSERT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_TRUE(onQuickSettingsButton(*camera));

    camera->openQuickSettings();
    ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera)) << "built as soon as the opening starts";
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera));
    camera->openQuickSettings();  // a second request while the first runs is ignored
    dispatch::Clock::advance(1.0);
    auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    EXPECT_FALSE(drawer.quickSettingsAnimator);
    ASSERT_TRUE(MainViewControllerPeer::quickSettingsDrawer(*camera).closeButton);
    const auto& held = MainViewControllerPeer::quickSettingsDrawer(*camera).closeButton->gestureRecognizers();
    EXPECT_NE(std::find(held.begin(), held.end(), drawer.quickSettingsPanGesture), held.end())
        << "open, the drag that closes sits on the close button";
    EXPECT_TRUE(camera->settings->stringValue("DeviceID").has_value());

    camera->closeQuickSettings();
    EXPECT_TRUE(MainViewControllerPeer::shootingModeVC(*camera)) << "still built while it closes";
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_FALSE(MainViewControllerPeer::quickSettingsDrawer(*camera).closeButton);
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_TRUE(onQuickSettingsButton(*camera));
}

// A drawer standing open on a camera with more than one back lens records that; on one without,
// it leaves the record as it finds it (absent here).
TEST_F(QuickSettingsDrawerTest, TheOpenDrawerRecordsADualCameraDevice) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    for (const bool dual : {false, true}) {
        SCOPED_TRACE(dual);
        camera->settings->removeObject("settingIsDualCameraDevice");
        MainViewControllerPeer::isDualCameraDevice(*camera) = dual;
        camera->openQuickSettings();
        dispatch::Clock::advance(0.1);
        EXPECT_FALSE(camera->settings->boolValue("settingIsDualCameraDevice").has_value()) << "only once open";
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(camera->settings->boolValue("settingIsDualCameraDevice"), dual ? std::optional<bool>(true) : std::nullopt);
        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
    }
}

// The three buttons stand in a row above the control centre: 48 points above it on a notched
// phone, 44 plus the preview's bottom gap on the other phone; close in the middle, settings at a
// tenth of the width, the caption button at nine tenths.
TEST_F(QuickSettingsDrawerTest, ThePhonesDrawerButtonsStandInARowAboveTheControlCentre) {
    for (const char* profile : {"phone-notched", "phone-classic"}) {
        SCOPED_TRACE(profile);
        CameraScreenHarness harness(loadProfile(profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        const auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
        ASSERT_EQ(drawer.buttonStacks.size(), 3u);
        const auto bounds = camera->view()->bounds();
        const auto& gap = MainViewControllerPeer::cameraScreenLayout(*camera).previewViewBottomConstraint;
        const double y = camera->controlCenterContainerView->frame().origin.y -
                         (camera->isNotchedPhone ? 48 : (gap ? gap->constant() : 0) + 44);
        const double xs[] = {bounds.midX() - 20, bounds.size.width / 10 - 20, bounds.size.width / 10 * 9 - 20};
        const auto buttons = drawer.buttons();
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(buttons[i]);
            const auto holder = buttons[i]->superview();
            ASSERT_TRUE(holder);
            EXPECT_EQ(holder->superview(), camera->view());
            EXPECT_NEAR(holder->frame().origin.x, xs[i], 1e-9);
            EXPECT_NEAR(holder->frame().origin.y, y, 1e-9);
            EXPECT_NEAR(holder->frame().size.width, 40, 1e-9);
            EXPECT_TRUE(buttons[i]->isUserInteractionEnabled());
            EXPECT_DOUBLE_EQ(buttons[i]->alpha(), 1);
        }
        // Each rests on the buttons' dark fill; the caption button lights instead while the
        // captions show.
        const auto fill = gfx::Color::named("PSBBackground");
        ASSERT_TRUE(fill);
        EXPECT_EQ(buttons[0]->layer()->backgroundColor(), fill);
        EXPECT_EQ(buttons[1]->layer()->backgroundColor(), fill);
        if (!buttons[2]->isHighlighted) {
            EXPECT_EQ(buttons[2]->layer()->backgroundColor(), fill);
        }
        EXPECT_EQ(buttons[0]->buttonType, PreviewButtonType::closeButton);
        EXPECT_EQ(buttons[1]->buttonType, PreviewButtonType::settingsButton);
        EXPECT_EQ(buttons[2]->buttonType, PreviewButtonType::questionMarkButton);
        // The phone's panel lies where the control centre lies, half the container's middle down.
        const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
        ASSERT_TRUE(panel);
        const auto panelView = panel->view();
        EXPECT_NEAR(panelView->center().x - panelView->bounds().size.width / 2, camera->controlCenterView->frame().origin.x, 1e-9);
        EXPECT_NEAR(panelView->center().y - panelView->bounds().size.height / 2, camera->controlCenterContainerView->bounds().midY() / 2, 1e-9);
        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
    }
}

// The caption button shows the captions and lights up, and a second tap takes both back; the close
// button closes the drawer as the quick-settings button does.
TEST_F(QuickSettingsDrawerTest, TheCaptionButtonLightsWithTheCaptionsAndTheCloseButtonCloses) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    const auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    const auto caption = drawer.showLabelButton;
    const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
    ASSERT_TRUE(caption && panel);
    const bool before = panel->showLabels();
    EXPECT_EQ(caption->isHighlighted, before);
    for (int tap = 1; tap <= 2; ++tap) {
        SCOPED_TRACE(tap);
        camera->previewScreenButtonPressed(PreviewButtonType::questionMarkButton);
        dispatch::Clock::advance(0.5);
        const bool shown = tap == 1 ? !before : before;
        EXPECT_EQ(panel->showLabels(), shown);
        EXPECT_EQ(caption->isHighlighted, shown);
    }
    camera->previewScreenButtonPressed(PreviewButtonType::closeButton);
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
}

// Opening stops the histogram's refresh and records the device and the quality it allows; the
// close starts the refresh again. A camera at the second telephoto's zoom offers no RAW. A drag
// down from the quick-settings button does not open the drawer; a drag up does.
TEST_F(QuickSettingsDrawerTest, OpeningPausesTheHistogramRecordsTheDeviceAndOnlyAnUpwardDragOpens) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    auto& feeds = MainViewControllerPeer::histogramFeeds(*camera);
    camera->setExposureHistogramVisible(true);
    ASSERT_TRUE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());
    camera->settings->removeObject("PhotoQualityPriority");
    MainViewControllerPeer::nativeZoomFactor(*camera) = 2.0;
    camera->openQuickSettings();
    EXPECT_FALSE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());
    ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera)->capabilities().isRawSupported);
    dispatch::Clock::advance(1.0);
    EXPECT_TRUE(camera->settings->integerValue<int>("PhotoQualityPriority").has_value());
    camera->closeQuickSettings();
    dispatch::Clock::advance(1.0);
    EXPECT_TRUE(feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid());
    MainViewControllerPeer::nativeZoomFactor(*camera) = 1.0;

    const auto button = MainViewControllerPeer::quickSettingsButton(*camera);
    const auto centre = button->superview()->convertPointTo(button->center(), window.get());
    for (const double by : {40.0, -40.0}) {
        SCOPED_TRACE(by);
        const auto touch = window->touchBegan(centre);
        for (int step = 1; step <= 4; ++step) {
            dispatch::Clock::advance(0.02);
            window->touchMoved({centre.x, centre.y + by * step / 4}, touch);
        }
        EXPECT_EQ(MainViewControllerPeer::shootingModeVC(*camera) != nullptr, by < 0);
        window->touchEnded({centre.x, centre.y + by}, touch);
        dispatch::Clock::advance(1.0);
        if (MainViewControllerPeer::shootingModeVC(*camera)) {
            camera->closeQuickSettings();
            dispatch::Clock::advance(1.0);
        }
    }
}

// The panel learns before it loads what the camera offers; it comes in faded and its wheels
// shrunk, and once the drawer stands open it records that ProRAW was seen here.
TEST_F(QuickSettingsDrawerTest, ThePanelLearnsWhatTheCameraOffersAndTheOpenDrawerRecordsProRAW) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const auto output = MainViewControllerPeer::photoOutput(*camera);
    ASSERT_TRUE(output && output->isProRAWSupported());
    camera->settings->removeObject("isProRAWavailable");
    camera->openQuickSettings();
    const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
    ASSERT_TRUE(panel);
    const auto offered = panel->capabilities();
    EXPECT_EQ(offered.isDualCameraDevice, MainViewControllerPeer::isDualCameraDevice(*camera));
    EXPECT_EQ(offered.isLivePhotoSupported, output->isLivePhotoCaptureSupported());
    EXPECT_TRUE(offered.isRawSupported);
    EXPECT_TRUE(offered.isProRawSupported);
    // The panel itself offers depth on a phone's back camera with more than one lens.
    EXPECT_EQ(offered.isDepthSupported,
              output->isDepthDataDeliverySupported() || MainViewControllerPeer::isDualCameraDevice(*camera));
    EXPECT_EQ(offered.isDualPhotoSupported, output->isDualCameraDualPhotoDeliverySupported());
    EXPECT_TRUE(offered.isBackCamera);
    EXPECT_FALSE(camera->settings->boolValue("isProRAWavailable")) << "not before the drawer stands open";
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(camera->settings->boolValue("isProRAWavailable"), true);
    EXPECT_FALSE(panel->picker1()->motionEffects().empty()) << "the wheels drift with the device once open";
    camera->closeQuickSettings();
    dispatch::Clock::advance(1.0);
}

// A pan whose states the test sets, handed to the controller as its own recogniser would be.
class ScriptedPan : public ui::PanGestureRecognizer {
public:
    void move(State state) { setState(state); }
};

TEST_F(QuickSettingsDrawerTest, ADragWhileATappedOpeningRunsLeavesThatOpeningAlone) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    const auto animator = drawer.quickSettingsAnimator;
    ASSERT_TRUE(animator);
    dispatch::Clock::advance(0.05);
    ASSERT_TRUE(animator->isRunning());
    // A drag begins and moves while the tapped opening runs: the opening is neither paused nor
    // scrubbed.
    ScriptedPan pan;
    for (const auto state : {ui::GestureRecognizer::State::began, ui::GestureRecognizer::State::changed}) {
        pan.move(state);
        ASSERT_EQ(pan.state(), state);
        camera->quickSettingsPanGestureDetected(pan);
        EXPECT_TRUE(animator->isRunning());
        EXPECT_FALSE(drawer.animatorDragged);
    }
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(drawer.quickSettingsAnimator) << "the opening finished on its own";
    EXPECT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
}

TEST_F(QuickSettingsDrawerTest, AnOpeningDragLetGoBackwardsTearsTheDrawerDownAsAClosingWould) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->prepareQuickSettingsOpening();
    auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    const auto animator = drawer.quickSettingsAnimator;
    ASSERT_TRUE(animator);
    animator->pauseAnimation();
    animator->setFractionComplete(0.3);
    animator->setReversed(true);
    animator->continueAnimation(1.5);
    dispatch::Clock::advance(1.0);

    EXPECT_FALSE(drawer.quickSettingsAnimator);
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera)) << "nothing left built and invisible";
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_TRUE(onQuickSettingsButton(*camera));
    // The next tap opens a drawer again, one panel only.
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
    int panels = 0;
    for (const auto& child : camera->children()) panels += std::dynamic_pointer_cast<ShootingModeVC>(child) != nullptr;
    EXPECT_EQ(panels, 1);
}

// A closing drag let go backwards leaves the drawer open as it was: the control centre touchable
// but unseen, the manual screen hidden and untouchable, the closing drag still on the close button,
// and the close button then closes it.
TEST_F(QuickSettingsDrawerTest, AClosingDragLetGoBackwardsLeavesTheDrawerOpen) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    const auto closingPan = drawer.quickSettingsPanGesture;
    ASSERT_TRUE(closingPan);
    camera->prepareQuickSettingsClosing();
    const auto animator = drawer.quickSettingsAnimator;
    ASSERT_TRUE(animator);
    const auto screen = camera->activePreviewScreenView();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isHidden()) << "the screen shows again while the drawer closes";
    animator->pauseAnimation();
    animator->setFractionComplete(0.3);
    animator->setReversed(true);
    animator->continueAnimation(1.5);
    dispatch::Clock::advance(1.0);

    EXPECT_FALSE(drawer.quickSettingsAnimator);
    EXPECT_TRUE(MainViewControllerPeer::shootingModeVC(*camera)) << "still open";
    EXPECT_TRUE(camera->controlCenterContainerView->isUserInteractionEnabled());
    EXPECT_TRUE(screen->isHidden());
    EXPECT_FALSE(screen->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 0);
    EXPECT_EQ(drawer.quickSettingsPanGesture, closingPan);
    ASSERT_TRUE(drawer.closeButton);
    EXPECT_DOUBLE_EQ(drawer.closeButton->alpha(), 1);
    camera->previewScreenButtonPressed(PreviewButtonType::closeButton);
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_TRUE(onQuickSettingsButton(*camera));
}

// The open wheels show what is chosen elsewhere (an external request chooses through the models, not
// through the wheels): the mode wheel turns to the mode, the format wheel takes the mode's list and
// turns to the format.
TEST_F(QuickSettingsDrawerTest, TheOpenWheelsFollowAModeAndAFormatChosenElsewhere) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
    ASSERT_TRUE(panel);
    const auto shownMode = [&] {
        return ShootingModeVC::shootingMode(panel->shootingModeRowList().at(panel->picker3()->selectedRowInComponent(0)));
    };
    const auto rowOf = [&](FileFormat format) {
        const auto& rows = panel->fileFormatRowList();
        return static_cast<int>(std::find(rows.begin(), rows.end(), *ShootingModeVC::fileFormatTile(format)) - rows.begin());
    };
    ASSERT_EQ(shownMode(), ShootingMode::singleShot);

    camera->fileFormatModel().choose(FileFormat::png);
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(panel->picker2()->selectedRowInComponent(0), rowOf(FileFormat::png));

    camera->fileFormatModel().choose(FileFormat::heif);
    camera->shootingModeModel().choose(ShootingMode::burst);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(shownMode(), ShootingMode::burst);
    EXPECT_EQ(panel->currentShootingMode(), ShootingMode::burst);
    EXPECT_EQ(panel->picker3SelectedRow(), panel->picker3()->selectedRowInComponent(0));
    EXPECT_EQ(panel->fileFormatRowList(), ShootingModeVC::fileFormatRows(ShootingMode::burst, panel->capabilities()));
    ASSERT_LT(rowOf(FileFormat::heif), static_cast<int>(panel->fileFormatRowList().size()));
    EXPECT_EQ(panel->picker2()->selectedRowInComponent(0), rowOf(FileFormat::heif));
}

// The drawer's settings button: while the sheet comes in the drawer fades and the control centre
// settles back, so that taking the drawer away once the sheet is up changes nothing that shows;
// then the camera pauses under the sheet and the screen may sleep.
TEST_F(QuickSettingsDrawerTest, TheSettingsSheetFadesTheDrawerAsItComesInAndTakesItAwayOnceUp) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(1.0);
    const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
    ASSERT_TRUE(panel);
    const auto& drawer = MainViewControllerPeer::quickSettingsDrawer(*camera);
    const auto buttons = drawer.buttons();
    ASSERT_TRUE(buttons[0] && buttons[1] && buttons[2]);
    ASSERT_FALSE(camera->controlCenterView->transform().isIdentity()) << "the open drawer lifts the control centre";

    camera->previewScreenButtonPressed(PreviewButtonType::settingsButton);
    dispatch::Clock::advance(0.05);
    ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera)) << "the sheet is still coming in";
    for (const auto& button : buttons) EXPECT_EQ(button->alpha(), 0);
    EXPECT_EQ(panel->view()->alpha(), 0);
    EXPECT_TRUE(camera->controlCenterView->transform().isIdentity());
    EXPECT_TRUE(MainViewControllerPeer::controlCenterMiddleStackView(*camera)->transform().isIdentity());
    EXPECT_EQ(camera->controlCenterView->alpha(), 1);

    dispatch::Clock::advance(1.0);
    EXPECT_TRUE(MainViewControllerPeer::settingsVC(*camera).lock());
    EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_FALSE(drawer.closeButton || drawer.settingsButton || drawer.showLabelButton);
    EXPECT_FALSE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_FALSE(ui::Application::shared()->isIdleTimerDisabled());
    const auto screen = camera->activePreviewScreenView();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->isHidden()) << "the camera is paused under the sheet";
    // What the camera can do, for the sheet's pages, and the first launch's moment.
    for (const auto* flag : {"isHEIFavailable", "isRAWavailable", "isDualCameraDevice"})
        EXPECT_EQ(camera->settings->boolValue(flag), true) << flag;
    // The matte is offered only while the output delivers depth (the depth mode).
    EXPECT_EQ(camera->settings->boolValue("settingIsPEMDevice").has_value(),
              MainViewControllerPeer::photoOutput(*camera)->isPortraitEffectsMatteDeliverySupported());
    EXPECT_TRUE(camera->settings->stringValue("FistAppLaunchTimeStamp").has_value());

    // Back with RAW+ chosen and the JPEG preview switched off in the sheet: RAW, kept for the
    // camera; the camera screen as it was, awake.
    camera->fileFormatModel().set(FileFormat::rawPlus);
    camera->settings->set(foundation::Value(false), "settingRawJPEG");
    camera->fullSettingsWillDismiss();
    camera->fullSettingsDismissalAnimationTasks();
    camera->fullSettingsDidDismiss();
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(camera->fileFormatNumber(), FileFormat::raw);
    EXPECT_EQ(camera->settings->intValue("FileFormatNumberBackCamera"), 4);
    EXPECT_FALSE(MainViewControllerPeer::settingsVC(*camera).lock());
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
    EXPECT_TRUE(ui::Application::shared()->isIdleTimerDisabled());
    EXPECT_FALSE(screen->isHidden());
    EXPECT_EQ(screen->alpha(), 1);
    EXPECT_TRUE(screen->isUserInteractionEnabled());
    EXPECT_TRUE(camera->controlCenterView->isUserInteractionEnabled());
}

// The steps that return from the sheet, recorded rather than run.
class SheetReturnCamera : public MainViewController {
public:
    std::vector<std::string> calls;
    void updatePhotoQualityPrioritization() override { calls.push_back("quality"); }
    void updatePortraitEffectsMatteDelivery() override { calls.push_back("matte"); }
    void enableDepthPreviewOutputs() override { calls.push_back("depth preview on"); }
    void disableDepthPreviewOutputs() override { calls.push_back("depth preview off"); }
};

// As the sheet is about to close, the camera screen comes back at alpha 0 and the settings that
// may have changed are applied: the quality priority outside the depth mode; in it the depth
// preview follows its switch where the two differ, and otherwise the portrait matte its own.
// A swipe let go early puts the overlays out and the screen away again.
// Back from the sheet, the RAW preview switch turns each RAW format into its twin, kept for the
// camera in use; a switch that is no Boolean, or another format, changes nothing.
// The sheet's corners: continuous, 20 points on a notched phone, square on the other. Once it has
// gone, the manual screen the camera shows (the white-balance screen here) takes the device's
// reports again.
TEST_F(QuickSettingsDrawerTest, TheSheetsCornersAndTheScreenThatListensAgainAfterIt) {
    for (const auto& [profile, radius] : {std::pair{"phone-notched", 20.0}, std::pair{"phone-classic", 0.0}}) {
        SCOPED_TRACE(profile);
        CameraScreenHarness harness(loadProfile(profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        camera->controlCenterButtonPressed(MainViewControllerPeer::whiteBalanceButton(*camera));
        dispatch::Clock::advance(1.0);
        ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::whiteBalanceVC);
        const auto whiteBalance = MainViewControllerPeer::whiteBalanceScreenVC(*camera);
        ASSERT_TRUE(whiteBalance);
        ASSERT_FALSE(MainViewControllerPeer::exposureScreenVC(*camera)) << "one manual screen at a time";
        camera->presentFullSettings();
        dispatch::Clock::advance(1.0);
        const auto sheet = MainViewControllerPeer::settingsVC(*camera).lock();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->view()->layer()->cornerCurve(), layers::CornerCurve::continuous);
        EXPECT_DOUBLE_EQ(sheet->view()->layer()->cornerRadius(), radius);

        whiteBalance->setCanTakeStatusUpdates(false);
        camera->fullSettingsWillDismiss();
        camera->fullSettingsDismissalAnimationTasks();
        camera->fullSettingsDidDismiss();
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.5);
        EXPECT_TRUE(whiteBalance->canTakeStatusUpdates());
    }
}

TEST_F(QuickSettingsDrawerTest, ReturningFromTheSheetGivesEachRAWFormatThePreviewSwitchedInTheSheet) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    using V = foundation::Value;
    struct Case {
        FileFormat before;
        std::optional<V> withPreview;
        FileFormat after;
    };
    const Case cases[] = {
        {FileFormat::rawPlus, V(false), FileFormat::raw},
        {FileFormat::raw, V(true), FileFormat::rawPlus},
        {FileFormat::proRawPlus, V(false), FileFormat::proRaw},
        {FileFormat::proRaw, V(true), FileFormat::proRawPlus},
        {FileFormat::raw, V(false), FileFormat::raw},
        {FileFormat::proRawPlus, V(true), FileFormat::proRawPlus},
        {FileFormat::rawPlus, std::nullopt, FileFormat::rawPlus},
        {FileFormat::rawPlus, V("off"), FileFormat::rawPlus},
        {FileFormat::heif, V(false), FileFormat::heif},
    };
    for (const bool front : {false, true}) {
        if (front) {
            camera->changeCamera(capture::Device::deviceWithUniqueID("front-true-depth"), capture::DevicePosition::front, 1.0);
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(1);
            ASSERT_EQ(camera->videoDevice->position(), capture::DevicePosition::front);
        }
        const char* key = front ? "FileFormatNumberFrontCamera" : "FileFormatNumberBackCamera";
        const char* other = front ? "FileFormatNumberBackCamera" : "FileFormatNumberFrontCamera";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + " " + std::to_string(file_format::rawValue(c.before)));
            camera->fileFormatModel().set(c.before);
            camera->settings->removeObject(key);
            camera->settings->set(V(42), other);
            if (c.withPreview)
                camera->settings->set(*c.withPreview, "settingRawJPEG");
            else
                camera->settings->removeObject("settingRawJPEG");
            camera->fullSettingsDidDismiss();
            EXPECT_EQ(camera->fileFormatNumber(), c.after);
            if (c.after != c.before)
                EXPECT_EQ(camera->settings->intValue(key), file_format::rawValue(c.after));
            else
                EXPECT_FALSE(camera->settings->object(key).has_value()) << "nothing changed, nothing stored";
            EXPECT_EQ(camera->settings->intValue(other), 42) << "the other camera's format stays";
        }
    }
}

TEST_F(QuickSettingsDrawerTest, ReturningFromTheSheetAppliesWhatItMayHaveChanged) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<SheetReturnCamera>();
    const auto window = startCamera(camera);
    struct Case {
        const char* name;
        ShootingMode mode;
        std::optional<foundation::Value> showDepthPreview;
        bool previewUp;
        std::vector<std::string> calls;
    };
    using V = foundation::Value;
    const Case cases[] = {
        {"single shot", ShootingMode::singleShot, V(true), false, {"quality"}},
        {"depth, no switch stored", ShootingMode::depth, std::nullopt, false, {"matte"}},
        {"depth, a switch that is no Boolean", ShootingMode::depth, V("on"), false, {"matte"}},
        {"depth, on while none shows", ShootingMode::depth, V(true), false, {"depth preview on"}},
        {"depth, on while one shows", ShootingMode::depth, V(true), true, {"matte"}},
        {"depth, off while one shows", ShootingMode::depth, V(false), true, {"depth preview off"}},
        {"depth, off while none shows", ShootingMode::depth, V(false), false, {"matte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShootingModeModelPeer::forceShootingModeNumber(camera->shootingModeModel(), c.mode);
        if (c.showDepthPreview) camera->settings->set(*c.showDepthPreview, "settingShowDepthPreview");
        else camera->settings->removeObject("settingShowDepthPreview");
        MainViewControllerPeer::metalObject(*camera) =
            c.previewUp ? std::make_shared<MetalObject>(nullptr, MetalObject::depthBlurFilter, false, false, gfx::Rect{0, 0, 8, 8})
                        : nullptr;
        const auto screen = camera->activePreviewScreenView();
        ASSERT_TRUE(screen);
        screen->setHidden(true);
        camera->controlCenterContainerView->setHidden(true);
        camera->calls.clear();

        camera->fullSettingsWillDismiss();
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0);
        EXPECT_EQ(camera->calls, c.calls);
        EXPECT_FALSE(screen->isHidden());
        EXPECT_EQ(screen->alpha(), 0);
        EXPECT_FALSE(camera->controlCenterContainerView->isHidden());

        camera->fullSettingsDismissalAnimationTasks();
        EXPECT_EQ(screen->alpha(), 1);
        EXPECT_EQ(MainViewControllerPeer::gridOverlayShapeLayer(*camera)->opacity(), 1);
        camera->fullSettingsDismissalCancelled();
        EXPECT_EQ(MainViewControllerPeer::gridOverlayShapeLayer(*camera)->opacity(), 0);
        EXPECT_TRUE(screen->isHidden());
    }
    MainViewControllerPeer::metalObject(*camera) = nullptr;

    // Gone, the sheet leaves the 48 MP switch applied to the next photo: the largest size the
    // active format offers, or its first.
    const auto format = camera->videoDevice->activeFormat();
    ASSERT_TRUE(format);
    const auto sizes = format->supportedMaxPhotoDimensions();
    ASSERT_FALSE(sizes.empty());
    for (const bool largest : {true, false}) {
        SCOPED_TRACE(largest ? "48 MP on" : "48 MP off");
        camera->settings->set(foundation::Value(largest), "maxResolutionEnabled");
        camera->fullSettingsDidDismiss();
        const auto chosen = MainViewControllerPeer::maxPhotoResolution(*camera);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*chosen, largest ? sizes.back() : sizes.front());
    }
}

}  // namespace

namespace {

// What the manual screen under the drawer does once the drawer has opened: it takes no device
// reports and no ruler moves; the exposure screen's bracket points fade away.
TEST_F(QuickSettingsDrawerTest, TheOpenDrawerQuietsTheManualScreenUnderIt) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    const auto tap = [&](gfx::Point at) {
        const auto touch = window->touchBegan(at);
        dispatch::Clock::advance(0.05);
        window->touchEnded(at, touch);
        dispatch::Clock::advance(0.5);
    };
    const auto openAndClose = [&] {
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
    };

    // The exposure screen in the bracket mode, with its three points placed.
    camera->shootingModeModel().set(ShootingMode::bracket, false);
    const auto exposure = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_TRUE(exposure);
    tap({195, 300});
    ASSERT_TRUE(exposure->tapToExposeLayers()) << "a bracket tap places the points";
    exposure->setListenToScroll(true);
    openAndClose();
    EXPECT_FALSE(exposure->canTakeStatusUpdates());
    EXPECT_FALSE(exposure->listenToScroll());
    EXPECT_FALSE(exposure->tapToExposeLayers()) << "the points faded and went while the drawer opened";
    camera->closeQuickSettings();
    dispatch::Clock::advance(1.0);
    EXPECT_TRUE(exposure->canTakeStatusUpdates());
    EXPECT_FALSE(exposure->tapToExposeLayers()) << "and do not come back with the screen";

    // The focus and white-balance screens: no reports, no ruler moves.
    camera->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*camera));
    dispatch::Clock::advance(1.0);
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::focusVC);
    camera->focusScreenVC->setListenToScroll(true);
    openAndClose();
    EXPECT_FALSE(camera->focusScreenVC->canTakeStatusUpdates());
    EXPECT_FALSE(camera->focusScreenVC->listenToScroll());
    camera->closeQuickSettings();
    dispatch::Clock::advance(1.0);

    camera->controlCenterButtonPressed(MainViewControllerPeer::whiteBalanceButton(*camera));
    dispatch::Clock::advance(1.0);
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::whiteBalanceVC);
    MainViewControllerPeer::whiteBalanceScreenVC(*camera)->setListenToScroll(true);
    openAndClose();
    EXPECT_FALSE(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->canTakeStatusUpdates());
    EXPECT_FALSE(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->listenToScroll());
}

}  // namespace
}  // namespace quick_settings_drawer_tests

namespace quick_settings_drawer_tests {
namespace {

// The sheet takes the drawer away without the drawer's closing: no tick is felt, the manual
// screen under the sheet stays quiet with its histogram feed held, and a magnifier that was up
// goes with the drawer. Only the sheet's return brings the feed and the device reports back.
TEST_F(QuickSettingsDrawerTest, TheSheetTakesTheDrawerAwayQuietlyAndTheMagnifierWithIt) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    auto& feeds = MainViewControllerPeer::histogramFeeds(*camera);
    const auto feeding = [&] { return feeds.histogramUpdateTimer && feeds.histogramUpdateTimer->isValid(); };
    const auto bringTheSheet = [&] {
        camera->openQuickSettings();
        dispatch::Clock::advance(1.0);
        ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
        ui::FeedbackLog::shared().clear();
        camera->previewScreenButtonPressed(PreviewButtonType::settingsButton);
        dispatch::Clock::advance(1.0);
        ASSERT_TRUE(MainViewControllerPeer::settingsVC(*camera).lock());
        ASSERT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_EQ(std::count(felt.begin(), felt.end(), "selection"), 0) << "no closing tick under the sheet";
    };
    const auto sendTheSheetAway = [&] {
        camera->fullSettingsWillDismiss();
        camera->fullSettingsDismissalAnimationTasks();
        camera->dismiss(false);
        camera->fullSettingsDidDismiss();
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.5);
        ASSERT_FALSE(camera->presentedViewController());
    };

    // The exposure screen with its histogram shown.
    camera->setExposureHistogramVisible(true);
    ASSERT_TRUE(feeding());
    const auto exposure = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_TRUE(exposure);
    bringTheSheet();
    EXPECT_FALSE(feeding()) << "the feed stays held while the sheet covers the camera";
    EXPECT_FALSE(exposure->canTakeStatusUpdates());
    sendTheSheetAway();
    EXPECT_TRUE(feeding());
    EXPECT_TRUE(exposure->canTakeStatusUpdates());

    // The focus screen with its magnifier up.
    camera->controlCenterButtonPressed(MainViewControllerPeer::focusButton(*camera));
    dispatch::Clock::advance(1.0);
    ASSERT_EQ(camera->activePreviewVC, ActivePreviewViewController::focusVC);
    camera->showMagnifier();
    dispatch::Clock::advance(1.0);
    ASSERT_TRUE(MainViewControllerPeer::isMagnifierUp(*camera));
    // The magnifier's tip, offered the first time, is let go first.
    if (camera->presentedViewController()) camera->dismiss(false);
    dispatch::Clock::advance(0.5);
    bringTheSheet();
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera));
    EXPECT_FALSE(MainViewControllerPeer::magnifier(*camera).magnifierView);
    EXPECT_FALSE(camera->focusScreenVC->canTakeStatusUpdates());
    sendTheSheetAway();
    EXPECT_FALSE(MainViewControllerPeer::isMagnifierUp(*camera)) << "the magnifier does not come back with the camera";
    EXPECT_TRUE(camera->focusScreenVC->canTakeStatusUpdates());
}

}  // namespace
}  // namespace quick_settings_drawer_tests
