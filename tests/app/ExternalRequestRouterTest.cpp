// The router on the camera: what each kind of request does to the camera, when touches come
// back (on the virtual clock), what it stores, and how requests wait while the application is not
// active.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "tests/app/support/RequestHarness.h"

#include "app/SuperViewController.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/capture/Error.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/View.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace external_request_router_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Routes request strings straight to a recording camera and checks the camera's actions, the
// stored settings, the haptics log and whether touches are accepted. The tests follow a request
// through its stages in order: what happens inside the route call, what waits for a loop turn or
// the session queue, and what a delay on the clock brings. Device state is therefore read only
// after waiting on the session queue. Tests that loop over cases clear recorded state or build a
// fresh harness for each case. The key below holds a request that arrived while the application
// was inactive.
constexpr const char* kParkedKey = "externalRequestStringWhenActive";

// Gives each test a harness, the standard settings and a view of the recorded actions without the
// request's own line. Tests that need another device model or a clean start for each case build a
// further harness themselves.
class RouterTest : public ::testing::Test {
protected:
    std::shared_ptr<defaults::UserDefaults> settings() const { return defaults::UserDefaults::standard(); }
    // The actions after the "route" line of the request itself.
    std::vector<std::string> actionsAfterRouting() const {
        std::vector<std::string> out;
        for (const auto& action : h.camera->actions) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: a line beginning with "route " is dropped, while "fileFormat 0" is kept.
            if (action.rfind("route ", 0) != 0) out.push_back(action);
        }
        return out;
    }
    // "pulse <name> (x, y)" at the centre of the control, in the camera view's coordinates.
    std::string pulseAtCentreOf(const std::string& name, const std::shared_ptr<ui::View>& control) const {
        // The bounds are converted first because the pulse is given in the camera view's
        // coordinates, not the button's own. A converted frame at (10, 20) sized 40 by 60 gives "
        // (30, 50)".
        const auto frame = control->convertRectTo(control->bounds(), h.camera->view().get());
        return "pulse " + name +
               foundation::CFormat::format(" (%g, %g)", frame.origin.x + frame.size.width / 2,
                                           frame.origin.y + frame.size.height / 2);
    }

    app_test::RequestHarness h;
};

// ---- Strings not in the table --------------------------------------------------------------------

TEST_F(RouterTest, StringsNotInTheTableOnlyGiveTouchesBack) {
    // Several of these are near misses of a real request: a capital letter, a trailing slash or a
    // query is enough to make the string unknown, so matching works on the exact text.
    for (const char* request : {"orvela://Burst", "orvela://burst/", "orvela://burst?mode=0", "orvela://",
                                "com.zulk.orvela.showCameraProfiles", "orvela://showCameraProfiles", "", "hello"}) {
        SCOPED_TRACE(request);
        h.camera->actions.clear();
        h.route(request);
        EXPECT_TRUE(h.rootTakesTouches());
        // Two seconds is longer than the one-second delay a mode change uses, so an action that
        // was merely postponed would show up here.
        h.advance(2);
        EXPECT_THAT(actionsAfterRouting(), IsEmpty());
    }
    EXPECT_THAT(h.haptics(), IsEmpty());
    // Checked once after the loop, this covers all eight strings: none of them stored a shooting
    // mode.
    EXPECT_FALSE(settings()->object("SettingsShootingModeNumber"));
}

TEST_F(RouterTest, WithoutAParentTheRouterLeavesTouchesAlone) {
    // This camera is made on its own and never added to the harness's root, so it has no parent
    // whose touches could be changed.
    const auto loose = app_test::ActionRecordingCamera::make();
    loose->loadViewIfNeeded();
    loose->performExternalRequest("orvela://");
    loose->performExternalRequest("orvela://burst");
    // The mode change keeps the camera view's own touches off even without a parent. They are back
    // after the two seconds below.
    EXPECT_FALSE(loose->view()->isUserInteractionEnabled());
    h.advance(2);
    EXPECT_THAT(loose->actions, ElementsAre("route orvela://", "route orvela://burst", "fileFormat 0", "shootingMode 0"));
    EXPECT_TRUE(loose->view()->isUserInteractionEnabled());
}

// ---- Shooting modes ------------------------------------------------------------------------------

TEST_F(RouterTest, AModeChangeSetsTheKeptFormatAndModeStoresItAndGivesTouchesBackLater) {
    // One request with its setup and expected outcome. The kept pair is a settings key and the
    // file format stored under it, and nullopt means that no format was kept.
    struct Case {
        const char* request;
        const char* device;
        std::optional<std::pair<const char*, int>> kept;
        std::vector<std::string> actions;
        double touchDelay;
        const char* storedUnder;
        int stored;
        // The mode set before the request. The single-shot rows override it with 0, because single
        // shot is mode 1 and asking for the mode already set changes nothing.
        int from = 1;
    };
    // The number in the kept key matches the mode for 3, 6 and 7, but single shot, mode 1, reads
    // its format from the key ending in 4. The depth row runs on a front camera and so stores its
    // mode under the front key. As an example, timer10 with a kept 2 sets format 2, then mode 3,
    // and stores 3.
    const std::vector<Case> cases = {
        {"orvela://burst", "back-wide", std::nullopt, {"fileFormat 0", "shootingMode 0"}, 1.0,
         "SettingsShootingModeNumber", 0},
        {"orvela://timer10", "back-wide", std::pair{"fileFormatShootingMode3", 2}, {"fileFormat 2", "shootingMode 3"},
         1.0, "SettingsShootingModeNumber", 3},
        {"orvela://livePhoto", "back-wide", std::pair{"fileFormatShootingMode6", 7}, {"fileFormat 7", "shootingMode 6"},
         1.0, "SettingsShootingModeNumber", 6},
        {"com.zulk.orvela.depthMode", "front-true-depth", std::pair{"fileFormatShootingMode7", 1},
         {"fileFormat 1", "shootingMode 7"}, 1.0, "SettingsFrontShootingModeNumber", 7},
        {"com.zulk.orvela.dualPhotoMode", "back-triple", std::nullopt, {"fileFormat 0", "shootingMode 8"}, 1.0,
         "SettingsShootingModeNumber", 8},
        // Single shot from burst; a kept 6 leaves the format as it is.
        {"orvela://singleShot", "back-wide", std::pair{"fileFormatShootingMode4", 6}, {"shootingMode 1"}, 0.5,
         "SettingsShootingModeNumber", 1, 0},
        {"com.zulk.orvela.singleShotMode", "back-wide", std::pair{"fileFormatShootingMode4", 2},
         {"fileFormat 2", "shootingMode 1"}, 0.5, "SettingsShootingModeNumber", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        app_test::RequestHarness fresh;
        fresh.useDevice(c.device);
        // The dereference needs a number that names a mode, so each row's starting value has to be
        // a real one.
        fresh.camera->shootingModeModel().set(*shooting_mode::fromNumber(c.from), false);
        if (c.kept) settings()->set(foundation::Value(c.kept->second), c.kept->first);

        fresh.route(c.request);
        std::vector<std::string> acted;
        for (const auto& action : fresh.camera->actions)
            if (action.rfind("route ", 0) != 0) acted.push_back(action);
        EXPECT_EQ(acted, c.actions);
        // The mode is read from the settings before the clock moves, so it is stored within the
        // call and does not wait for touches to return.
        EXPECT_EQ(settings()->intValue(c.storedUnder), c.stored);
        EXPECT_FALSE(fresh.cameraViewTakesTouches());
        EXPECT_FALSE(fresh.rootTakesTouches());

        // Checks both sides of the delay. With 1.0 touches are still off at 0.99 and on at 1.00;
        // with 0.5 the two points are 0.49 and 0.50.
        fresh.advance(c.touchDelay - 0.01);
        EXPECT_FALSE(fresh.cameraViewTakesTouches());
        EXPECT_FALSE(fresh.rootTakesTouches());
        fresh.advance(0.01);
        EXPECT_TRUE(fresh.cameraViewTakesTouches());
        EXPECT_TRUE(fresh.rootTakesTouches());
        EXPECT_THAT(fresh.haptics(), IsEmpty());
        // Both mode keys are removed whichever one the case wrote, and the kept format goes too,
        // so that the next case reads only what it sets itself.
        settings()->removeObject("SettingsShootingModeNumber");
        settings()->removeObject("SettingsFrontShootingModeNumber");
        if (c.kept) settings()->removeObject(c.kept->first);
    }
}

// Single shot takes a kept 3 whenever the photo output offers a RAW file type, whatever kind of
// RAW it offers: a virtual camera with ProRAW on offers DNG files of processed RAW only.
TEST_F(RouterTest, SingleShotTakesAKeptThreeWhenTheOutputOffersAnyRAWFileType) {
    // A device, whether ProRAW is switched on, and the file-format action expected when the kept
    // format is 3. The triple camera appears twice, so ProRAW is the only difference between its
    // rows.
    struct Case {
        const char* device;
        bool proRAW;
        const char* expected;
    };
    for (const Case& c : {Case{"back-wide", false, "fileFormat 3"}, Case{"back-triple", true, "fileFormat 3"},
                          Case{"back-triple", false, "fileFormat 0"}}) {
        SCOPED_TRACE(testing::Message() << c.device << (c.proRAW ? " with ProRAW" : ""));
        app_test::RequestHarness fresh;
        const auto device = fresh.useDevice(c.device);
        const auto session = std::make_shared<capture::Session>();
        const auto output = std::make_shared<capture::PhotoOutput>();
        output->setSimulatedPhotoCodecTypes(std::vector<std::string>{capture::codec_type::jpeg});
        // The input and the output join the session in one configuration. ProRAW is switched on
        // after the commit, once the output is connected to the device.
        session->beginConfiguration();
        ASSERT_TRUE(session->addInput(std::make_shared<capture::DeviceInput>(device)));
        ASSERT_TRUE(session->addOutput(output));
        session->commitConfiguration();
        ASSERT_TRUE(output->setProRAWEnabled(c.proRAW));
        // Checks the setup before the router runs: the list of RAW file types must be empty
        // exactly in the case that expects format 0. Otherwise a wrong format could come from the
        // simulated output and not from the router.
        ASSERT_EQ(output->availableRawPhotoFileTypes().empty(), std::string(c.expected) == "fileFormat 0");
        MainViewControllerPeer::photoOutput(*fresh.camera) = output;
        // Starts from burst so that asking for single shot is a real change of mode.
        fresh.camera->shootingModeModel().set(ShootingMode::burst, false);
        settings()->set(foundation::Value(3), "fileFormatShootingMode4");

        fresh.route("orvela://singleShot");
        std::vector<std::string> acted;
        for (const auto& action : fresh.camera->actions)
            if (action.rfind("route ", 0) != 0) acted.push_back(action);
        // A virtual camera then leaves single shot for the wide camera: only the first two count.
        ASSERT_GE(acted.size(), 2u);
        // The order matters as well as the values: the format is set first and the mode second.
        EXPECT_EQ(acted[0], c.expected);
        EXPECT_EQ(acted[1], "shootingMode 1");
        // The camera keeps the output it was given until it goes: work the request left on the
        // session queue reads it there.
        fresh.advance(1);
        settings()->removeObject("fileFormatShootingMode4");
        settings()->removeObject("SettingsShootingModeNumber");
    }
}

// The 10-second self-timer and Live Photo store their mode before the file format is chosen; the
// other modes store it after both pickers have changed.
TEST_F(RouterTest, TheSelfTimerAndLivePhotoStoreTheirModeBeforeTheFileFormat) {
    // A request and the mode number found in the settings at the moment the file format changes;
    // nullopt means nothing had been stored by then.
    struct Case {
        const char* request;
        std::optional<std::int64_t> storedAtFileFormat;
    };
    for (const Case& c : {Case{"orvela://timer10", 3}, Case{"orvela://livePhoto", 6}, Case{"orvela://burst", std::nullopt},
                          Case{"orvela://depth", std::nullopt}, Case{"com.zulk.orvela.dualPhotoMode", std::nullopt},
                          Case{"orvela://singleShot", std::nullopt}}) {
        SCOPED_TRACE(c.request);
        app_test::RequestHarness fresh;
        fresh.useDevice("back-wide");
        // None of the six requests asks for this mode, so every case is a real change and reaches
        // the file-format step.
        fresh.camera->shootingModeModel().set(ShootingMode::timer5, false);
        // The stored mode must be absent at the start, or an old number would look like one stored
        // early.
        settings()->removeObject("SettingsShootingModeNumber");
        // This is the key single shot reads. A usable format there makes that request set a file
        // format, where a kept 6 would skip the step and leave nothing to compare.
        settings()->set(foundation::Value(2), "fileFormatShootingMode4");

        fresh.route(c.request);
        // The camera notes the stored mode at each file-format change, so exactly one entry means
        // the format changed once and index 0 belongs to this request.
        ASSERT_EQ(fresh.camera->storedModeAtFileFormat.size(), 1u);
        EXPECT_EQ(fresh.camera->storedModeAtFileFormat[0], c.storedAtFileFormat);
        // Runs out the touch delay, at most one second, while this case's harness still exists.
        fresh.advance(1);
        settings()->removeObject("SettingsShootingModeNumber");
        settings()->removeObject("fileFormatShootingMode4");
    }
}

TEST_F(RouterTest, TheModeAlreadySetGivesTouchesBackAtOnceWithAWarningSaveForSingleShot) {
    h.useDevice("back-wide");
    h.camera->shootingModeModel().set(ShootingMode::burst, false);
    h.route("orvela://burst");
    EXPECT_TRUE(h.rootTakesTouches());
    EXPECT_THAT(h.haptics(), ElementsAre("notification warning"));

    h.camera->shootingModeModel().set(ShootingMode::singleShot, false);
    h.route("orvela://singleShot");
    EXPECT_TRUE(h.rootTakesTouches());
    // The list still holds only the warning from burst. Single shot added none, though it too was
    // already set.
    EXPECT_THAT(h.haptics(), ElementsAre("notification warning"));

    h.advance(2);
    EXPECT_THAT(actionsAfterRouting(), IsEmpty());
    // A request for the current mode writes nothing, so the settings stay without a mode.
    EXPECT_FALSE(settings()->object("SettingsShootingModeNumber"));
    EXPECT_TRUE(h.cameraViewTakesTouches());
}

TEST_F(RouterTest, TheWarningIsSilentWhenTheUserSwitchedHapticsOff) {
    // With the switch off the request still takes the already-set path and returns touches at
    // once; only the feedback is left out.
    settings()->set(foundation::Value(false), "settingHapticFeedback");
    h.camera->shootingModeModel().set(ShootingMode::depth, false);
    h.route("orvela://depth");
    EXPECT_TRUE(h.rootTakesTouches());
    EXPECT_THAT(h.haptics(), IsEmpty());
}

TEST_F(RouterTest, ALivePhotoRequestSaysWhetherAFormatWasKept) {
    // The request's own lines, logged on the main queue; the session queue's reconfiguration logs
    // its own (the session stopping and starting) whenever its thread gets to it.
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the previous sink has to be put back
    // before this test returns.
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level != foundation::LogLevel::Debug && dispatch::RunLoop::main().isCurrent()) lines.push_back(text);
    });
    h.route("orvela://livePhoto");
    // Lets the reconfiguration from the first request finish before the mode is changed again
    // underneath it.
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    // Leaves Live Photo, since a second request for the mode already set would stop at the warning
    // and log no line about the format.
    h.camera->shootingModeModel().set(ShootingMode::singleShot, false);
    settings()->set(foundation::Value(4), "fileFormatShootingMode6");
    h.route("orvela://livePhoto");
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    foundation::setLogSink(previous);
    EXPECT_THAT(lines, ElementsAre("NO saved file format", "saved file format"));
}

// ---- Manual screens --------------------------------------------------------------------------------

TEST_F(RouterTest, AScreenRequestPressesItsButtonOnTheNextTurnAndGivesTouchesBackAfterOneSecond) {
    struct Case {
        const char* request;
        const char* pressed;
    };
    for (const Case& c : {Case{"FocusScreen", "pressed focus selected"},
                          Case{"com.zulk.orvela.focusScreen", "pressed focus selected"},
                          Case{"ExposureScreen", "pressed exposure selected"},
                          Case{"IsoDurationScreen", "pressed exposure selected"},
                          Case{"com.zulk.orvela.isoDurationScreen", "pressed exposure selected"},
                          Case{"WhiteBalanceScreen", "pressed whiteBalance selected"}}) {
        SCOPED_TRACE(c.request);
        h.camera->actions.clear();
        // Marks no manual screen as open, because a request for the screen already showing would
        // only warn.
        h.camera->activePreviewVC = ActivePreviewViewController::defaultVC;
        h.route(c.request);
        // The route call itself presses nothing; the press shows up only after the turn below.
        EXPECT_THAT(actionsAfterRouting(), IsEmpty());
        h.turn();
        EXPECT_THAT(actionsAfterRouting(), ElementsAre(c.pressed));
        // Touches are still off 0.99 s after the turn and back 0.01 s later, which places their
        // return at one second.
        h.advance(0.99);
        EXPECT_FALSE(h.rootTakesTouches());
        h.advance(0.01);
        EXPECT_TRUE(h.rootTakesTouches());
        // Releases every button a case may have pressed, so the next press selects again. Three
        // cases in a row press the exposure button.
        for (const auto& button : {MainViewControllerPeer::focusButton(*h.camera), h.camera->exposureButton, MainViewControllerPeer::whiteBalanceButton(*h.camera)})
            button->deselect(false);
    }
    EXPECT_THAT(h.haptics(), IsEmpty());
}

TEST_F(RouterTest, TheScreenAlreadyOpenOnlyWarnsAndGivesTouchesBack) {
    struct Case {
        const char* request;
        // The screen marked as open before the request. Both the exposure and the ISO and duration
        // requests count the exposure screen as theirs.
        ActivePreviewViewController open;
    };
    for (const Case& c : {Case{"FocusScreen", ActivePreviewViewController::focusVC},
                          Case{"ExposureScreen", ActivePreviewViewController::exposureVC},
                          Case{"IsoDurationScreen", ActivePreviewViewController::exposureVC},
                          Case{"com.zulk.orvela.whiteBalanceScreen", ActivePreviewViewController::whiteBalanceVC}}) {
        SCOPED_TRACE(c.request);
        // The feedback log is shared, so it is emptied for each case to leave exactly one warning
        // to find.
        ui::FeedbackLog::shared().clear();
        h.camera->activePreviewVC = c.open;
        h.route(c.request);
        EXPECT_TRUE(h.rootTakesTouches());
        EXPECT_THAT(h.haptics(), ElementsAre("notification warning"));
    }
    // A press would come on a later turn, so the clock runs on before the list is checked. The
    // list was not cleared between cases and therefore covers all four.
    h.advance(2);
    EXPECT_THAT(actionsAfterRouting(), IsEmpty());
}

// ---- Camera roll and shutter -----------------------------------------------------------------------

TEST_F(RouterTest, TheLastPhotoOpensTheCameraRollAndGivesTouchesBackHalfASecondLater) {
    h.route("orvela://showLastPhoto");
    EXPECT_THAT(actionsAfterRouting(), ElementsAre("openCameraRoll animated"));
    // The roll opens within the call, but touches stay off at 0.49 s and return at 0.50 s.
    h.advance(0.49);
    EXPECT_FALSE(h.rootTakesTouches());
    h.advance(0.01);
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(RouterTest, TheShutterFiresOnlyWhenTheCameraIsFreeAndTouchesComeBackEitherWay) {
    // The camera being free and the button being enabled are separate conditions, and a trigger
    // needs both. The mode then decides between a photo and a countdown.
    struct Case {
        bool free;
        bool enabled;
        int mode;
        std::vector<std::string> actions;
    };
    // Modes 0 and 1 take a photo, mode 3 counts down 10 seconds and mode 4 counts down 30. The
    // first and last rows each fail one condition and expect no action.
    const std::vector<Case> cases = {
        {false, true, 1, {}},
        {true, true, 1, {"capturePhoto"}},
        {true, true, 0, {"capturePhoto"}},
        {true, true, 3, {"startSelfTimer 10"}},
        {true, true, 4, {"startSelfTimer 30"}},
        {true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "free " << c.free << " enabled " << c.enabled << " mode " << c.mode);
        // A countdown left by the case before would be cancelled by this trigger instead.
        h.camera->shutterButton->cancelTimer();
        h.camera->actions.clear();
        MainViewControllerPeer::volumeSnapPossible(*h.camera) = c.free;
        h.camera->shutterButton->setEnabled(c.enabled);
        h.camera->shootingModeModel().set(*shooting_mode::fromNumber(c.mode), false);
        // The burst case uses the URL spelling and the others the dotted one, so both spellings of
        // the request are exercised.
        h.route(c.mode == 0 ? "orvela://capturePhoto" : "com.zulk.orvela.capturePhoto");
        EXPECT_EQ(actionsAfterRouting(), c.actions);
        // Checked without moving the clock: touches return within the call even when nothing was
        // triggered.
        EXPECT_TRUE(h.rootTakesTouches());
    }
}

// ---- Resets ----------------------------------------------------------------------------------------

TEST_F(RouterTest, AFocusResetReturnsToContinuousFocusAtTheCentreAndRampsTheZoomBack) {
    const auto device = h.useDevice("back-wide");
    // Moves focus mode, focus point and zoom away from the values expected after the reset. Each
    // setter is asserted, so a refused write cannot let the test pass by accident, and the lock is
    // given back before the request so that the reset takes its own.
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusMode(capture::FocusMode::locked));
    ASSERT_TRUE(device->setFocusPointOfInterest({0.2, 0.8}));
    ASSERT_TRUE(device->setVideoZoomFactor(3.0));
    device->unlockForConfiguration();

    h.route("com.zulk.orvela.resetFocus");
    // The actions, the haptic and the touches are all checked before waiting on the session queue,
    // so this part of the reset does not depend on the device work.
    EXPECT_THAT(actionsAfterRouting(),
                ElementsAre("cancelSubjectTracking", "removeTapFocusShape", pulseAtCentreOf("focus", MainViewControllerPeer::focusButton(*h.camera))));
    EXPECT_THAT(h.haptics(), ElementsAre("notification success"));
    EXPECT_TRUE(h.rootTakesTouches());

    // The wait lets the device writes finish, and the second on the clock then lets the zoom ramp
    // run from 3.0 down to 1.0.
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    h.advance(1);
    EXPECT_EQ(device->focusMode(), capture::FocusMode::continuousAutoFocus);
    EXPECT_EQ(device->focusPointOfInterest(), (gfx::Point{0.5, 0.5}));
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.0);
    // The reset must release the device when it is done, or later configuration would find it
    // still locked.
    EXPECT_FALSE(device->isLockedForConfiguration());
    EXPECT_THAT(device->refusedWrites(), IsEmpty());
}

TEST_F(RouterTest, ExposureAndWhiteBalanceResetsReturnToTheirAutomaticModes) {
    const auto device = h.useDevice("back-wide");
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setExposureMode(capture::ExposureMode::locked));
    ASSERT_TRUE(device->setExposureTargetBias(1.5));
    ASSERT_TRUE(device->setWhiteBalanceMode(capture::WhiteBalanceMode::locked));
    device->unlockForConfiguration();
    MainViewControllerPeer::exposureScreenVC(*h.camera) = std::make_shared<ExposureScreenVC>(true, false);
    // Adding the view puts the screen in the window, which the reset requires before it moves the
    // bias ruler.
    h.camera->view()->addSubview(MainViewControllerPeer::exposureScreenVC(*h.camera)->view());
    MainViewControllerPeer::exposureScreenVC(*h.camera)->setExposureBias(1.5);

    h.route("com.zulk.orvela.resetExposure");
    h.route("com.zulk.orvela.resetWhiteBalance");
    EXPECT_THAT(actionsAfterRouting(),
                ElementsAre("removeTapFocusShape", pulseAtCentreOf("exposure", h.camera->exposureButton),
                            pulseAtCentreOf("whiteBalance", MainViewControllerPeer::whiteBalanceButton(*h.camera))));
    EXPECT_THAT(h.haptics(), ElementsAre("notification success", "notification success"));
    // The ruler is back at 0 before the session queue is waited for, while the device's own bias
    // is checked only afterwards.
    EXPECT_FLOAT_EQ(MainViewControllerPeer::exposureScreenVC(*h.camera)->exposureBias(), 0);
    EXPECT_TRUE(h.rootTakesTouches());

    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    h.advance(1);
    EXPECT_EQ(device->exposureMode(), capture::ExposureMode::continuousAutoExposure);
    EXPECT_FLOAT_EQ(device->exposureTargetBias(), 0);
    EXPECT_EQ(device->whiteBalanceMode(), capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    EXPECT_THAT(device->refusedWrites(), IsEmpty());
}

// The bias ruler goes back to the centre only when the exposure screen is on screen.
TEST_F(RouterTest, AnExposureScreenOutOfTheWindowKeepsItsBiasRuler) {
    h.useDevice("back-wide");
    const auto screen = std::make_shared<ExposureScreenVC>(true, false);
    MainViewControllerPeer::exposureScreenVC(*h.camera) = screen;
    // Loads the view without adding it anywhere. The assertion below confirms it has no window,
    // which is the condition under test.
    screen->loadViewIfNeeded();
    screen->setExposureBias(1.5);
    ASSERT_EQ(screen->viewIfLoaded()->window(), nullptr);

    h.route("com.zulk.orvela.resetExposure");
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    h.advance(1);
    // The ruler keeps 1.5 even after the queue and the clock have run on, while the haptic and the
    // touches behave as in any other reset.
    EXPECT_FLOAT_EQ(screen->exposureBias(), 1.5);
    EXPECT_THAT(h.haptics(), ElementsAre("notification success"));
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(RouterTest, ACameraThatCannotBeLockedIsLeftAsItWasAndTheFailureLogged) {
    const auto device = h.useDevice("back-wide");
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setWhiteBalanceMode(capture::WhiteBalanceMode::locked));
    device->unlockForConfiguration();
    // Set only after the setup has taken and released its own lock, so that the failure meets the
    // reset's attempt.
    device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess, "Busy."));

    // The log's warnings and errors; the debug lines trace the steps.
    std::vector<std::string> lines;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level != foundation::LogLevel::Debug) lines.push_back(text);
    });
    h.route("com.zulk.orvela.resetWhiteBalance");
    // The failure is logged from the session queue, so the wait must come before the old sink is
    // restored or the line could be missed.
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    foundation::setLogSink(previous);

    EXPECT_EQ(device->whiteBalanceMode(), capture::WhiteBalanceMode::locked);
    ASSERT_EQ(lines.size(), 1u);
    // Compares the start of the line and then its last character, which leaves the text between
    // them open. The line itself is printed if the check fails.
    EXPECT_EQ(lines[0].rfind("Could not lock device for configuration: Busy.", 0), 0u) << lines[0];
    EXPECT_EQ(lines[0].back(), '.');
    // The main-thread part stands.
    EXPECT_THAT(h.haptics(), ElementsAre("notification success"));
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(RouterTest, ResetsWithoutACameraStillPulseAndGiveTouchesBack) {
    // No device is chosen in this test, so only the part that needs none can have an effect.
    h.route("com.zulk.orvela.resetExposure");
    MainViewControllerPeer::sessionQueue(*h.camera)->wait();
    EXPECT_TRUE(h.rootTakesTouches());
    EXPECT_THAT(h.haptics(), ElementsAre("notification success"));
}

TEST_F(RouterTest, AWholeCameraResetPulsesOnTheLensPickerThenResetsTheCamera) {
    // The expected order is the pulse first and then the reset, both within the route call.
    h.route("com.zulk.orvela.resetCurrentCamera");
    const auto picker = h.camera->cameraPicker;
    ASSERT_TRUE(picker);
    // On a phone the pulse takes the picker's centre as it stands, unconverted.
    EXPECT_THAT(actionsAfterRouting(),
                ElementsAre("pulse lensPicker" + foundation::CFormat::format(" (%g, %g)", picker->center().x,
                                                                             picker->center().y),
                            "resetCurrentCamera"));
    EXPECT_THAT(h.haptics(), ElementsAre("notification success"));
    EXPECT_TRUE(h.rootTakesTouches());
}

TEST_F(RouterTest, OnATabletTheWholeCameraPulseSitsOnThePickerInTheCameraView) {
    app_test::RequestHarness tablet("tablet");
    tablet.route("com.zulk.orvela.resetCurrentCamera");
    const auto picker = tablet.camera->cameraPicker;
    ASSERT_TRUE(picker);
    // On the tablet the centre is worked out from the picker's bounds converted into the camera
    // view, not read from its centre property as on the phone.
    const auto frame = picker->convertRectTo(picker->bounds(), tablet.camera->view().get());
    EXPECT_THAT(tablet.camera->actions,
                ElementsAre("route com.zulk.orvela.resetCurrentCamera",
                            "pulse lensPicker" + foundation::CFormat::format(" (%g, %g)",
                                                                             frame.origin.x + frame.size.width / 2,
                                                                             frame.origin.y + frame.size.height / 2),
                            "resetCurrentCamera"));
}

// ---- Camera switches ---------------------------------------------------------------------------------

TEST_F(RouterTest, CameraSwitchesChangeToTheRequestedLensOrLeaveTheCurrentOneAlone) {
    // A request, the camera in use beforehand and the expected change. An empty list means the
    // current camera already satisfies the request.
    struct Case {
        const char* request;
        const char* from;
        std::vector<std::string> actions;
    };
    // A lens that is already in use is left alone, and either front camera satisfies a selfie
    // request. A back request from the front wide camera still switches, so position counts as
    // well as type.
    const std::vector<Case> cases = {
        {"orvela://switchToTelephotoCamera", "back-wide", {"changeCamera back-telephoto 0 1"}},
        {"com.zulk.orvela.switchToUltraWideCamera", "back-wide", {"changeCamera back-ultra-wide 0 1"}},
        {"orvela://switchToUltraWideCamera", "back-ultra-wide", {}},
        {"orvela://switchToBackCamera", "back-telephoto", {"changeCamera back-wide 0 1"}},
        // The front wide-angle camera has the type, not the position.
        {"com.zulk.orvela.switchToBackCamera", "front-wide", {"changeCamera back-wide 0 1"}},
        {"orvela://selfieCamera", "back-wide", {"changeCamera front-true-depth 2 1"}},
        {"orvela://selfieCamera", "front-true-depth", {}},
        {"com.zulk.orvela.switchToSelfieCamera", "front-wide", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + " from " + c.from);
        h.camera->actions.clear();
        h.useDevice(c.from);
        h.route(c.request);
        EXPECT_EQ(actionsAfterRouting(), c.actions);
        EXPECT_TRUE(h.rootTakesTouches());
    }
    EXPECT_THAT(h.haptics(), IsEmpty());
}

TEST_F(RouterTest, TheLensPickerFollowsASwitchToItsRow) {
    h.useDevice("back-wide");
    const auto picker = h.camera->cameraPicker;
    h.route("orvela://switchToTelephotoCamera");
    // The picker is read straight after the call, with no turn or wait, so it moves together with
    // the switch.
    EXPECT_EQ(picker->currentDeviceType(), "builtInTelephotoCamera");
    EXPECT_EQ(picker->currentPosition(), capture::DevicePosition::back);
    // The front row is named by the wide-angle type, whichever front camera is chosen.
    h.route("orvela://selfieCamera");
    EXPECT_EQ(picker->currentDeviceType(), "builtInWideAngleCamera");
    EXPECT_EQ(picker->currentPosition(), capture::DevicePosition::front);
}

TEST_F(RouterTest, ALensTheDeviceLacksPlaysTheWarningAndGivesTouchesBack) {
    // This harness is built as another phone model, one without the two lenses requested below.
    app_test::RequestHarness classic("phone-classic");
    classic.useDevice("back-wide");
    for (const char* request : {"orvela://switchToTelephotoCamera", "com.zulk.orvela.switchToUltraWideCamera"}) {
        SCOPED_TRACE(request);
        ui::FeedbackLog::shared().clear();
        classic.route(request);
        EXPECT_TRUE(classic.rootTakesTouches());
        EXPECT_THAT(classic.haptics(), ElementsAre("notification warning"));
    }
    classic.advance(2);
    // Two entries are the two route lines themselves, so no camera change was recorded, not even
    // after two seconds.
    EXPECT_EQ(classic.camera->actions.size(), 2u);
}

TEST_F(RouterTest, TheNextBackCameraIsThePreviousRowOfTheLensPicker) {
    const auto picker = h.camera->cameraPicker;
    ASSERT_TRUE(picker);
    const auto rows = picker->buttonTypeArray();
    // The cases below start from rows 2, 1 and 0, so at least three rows must exist.
    ASSERT_GE(rows.size(), 3u);
    struct Case {
        int from;
        int to;
    };
    const int last = static_cast<int>(rows.size()) - 1;
    // Each request steps one row back, and row 0 wraps to the row before the last, not to the last
    // itself. With four rows, last is 3 and row 0 goes to row 2.
    for (const Case& c : {Case{2, 1}, Case{1, 0}, Case{0, last - 1}}) {
        SCOPED_TRACE(c.from);
        // The row is chosen before the list is cleared, so whatever the selection records is not
        // counted as the request's work.
        picker->didSelectRow(*picker->cameraPicker(), c.from, 0);
        h.camera->actions.clear();
        h.route("orvela://selectNextBackCamera");
        EXPECT_EQ(picker->selectedButtonIndex(), c.to);
        // The number in the action is the button type stored at the target row, not the row's
        // index.
        EXPECT_THAT(actionsAfterRouting(),
                    ElementsAre("switchCamera " + std::to_string(static_cast<int>(rows[static_cast<std::size_t>(c.to)]))));
        EXPECT_TRUE(h.rootTakesTouches());
    }

    // With two rows the other row; with one, nothing. The dual cameras give two rows, the triple
    // camera one.
    picker->updateCameraList("builtInDualCamera", capture::DevicePosition::back, false);
    // Two rows need their own rule: the wrap used above would give last - 1 = 0, the row already
    // selected, but the request has to reach row 1.
    ASSERT_EQ(picker->buttonTypeArray().size(), 2u);
    ASSERT_EQ(picker->selectedButtonIndex(), 0);
    h.route("com.zulk.orvela.selectNextBackCamera");
    EXPECT_EQ(picker->selectedButtonIndex(), 1);
    picker->updateCameraList("builtInTripleCamera", capture::DevicePosition::back, false);
    ASSERT_EQ(picker->buttonTypeArray().size(), 1u);
    h.camera->actions.clear();
    h.route("com.zulk.orvela.selectNextBackCamera");
    EXPECT_THAT(actionsAfterRouting(), IsEmpty());
    EXPECT_TRUE(h.rootTakesTouches());
}

// ---- Requests while the application is not active ------------------------------------------------

TEST_F(RouterTest, RequestsWhileInactiveWaitTheLatestOneAloneIsReplayed) {
    // Both requests below arrive in this state, so they are recorded as routed but neither acts.
    h.application->setState(ui::ApplicationState::background);
    h.route("orvela://burst");
    h.route("orvela://depth");
    h.advance(2);
    EXPECT_THAT(actionsAfterRouting(), IsEmpty());
    // Waiting requests do not give touches back, not even after two seconds.
    EXPECT_FALSE(h.rootTakesTouches());
    // A single key holds the waiting request, so depth has replaced burst and burst is lost.
    EXPECT_EQ(settings()->stringValue(kParkedKey), "orvela://depth");

    h.application->setState(ui::ApplicationState::active);
    h.camera->replayParkedExternalRequest();
    // The key is cleared within the replay call, before the request is routed again on the next
    // turn, so the same request cannot be replayed twice.
    EXPECT_FALSE(settings()->object(kParkedKey));
    EXPECT_THAT(h.camera->actions, ElementsAre("route orvela://burst", "route orvela://depth"));
    h.turn();
    // The third route line is the replay. Only depth acts, setting format 0 and then mode 7, and
    // touches return after its usual one-second delay.
    EXPECT_THAT(h.camera->actions, ElementsAre("route orvela://burst", "route orvela://depth", "route orvela://depth",
                                               "fileFormat 0", "shootingMode 7"));
    h.advance(1);
    EXPECT_TRUE(h.rootTakesTouches());

    // Nothing parked: nothing replays.
    h.camera->replayParkedExternalRequest();
    h.advance(1);
    // Five is the count from before: three route lines, one format and one mode. The second replay
    // added nothing.
    EXPECT_EQ(h.camera->actions.size(), 5u);
}

}  // namespace
}  // namespace external_request_router_tests
