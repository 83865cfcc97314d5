// The camera controller's answers to what the session, the camera, the audio session and the
// subject tracker report: the running flag, the blur and the launch request with the session; the
// restart after a media-services reset; the control-centre buttons and the manual screens with the
// camera's focus, exposure and white balance; the tap-focus mark after a tracked subject; the
// microphone alert.
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/ShootingModeModel.h"
#include "support/CameraStartup.h"

#include "common/AlertVC.h"
#include "camera_screen/ControlCenterButton.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "platform/layers/Animation.h"
#include "platform/layers/TextLayer.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/Error.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/foundation/Notification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

namespace session_events_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::drainCameraQueues;
using testing_support::loadProfile;
using testing_support::startCamera;

// Settings key under which a request waits for the session to start. The controller takes a string
// from it and removes the key, so a test that needs another request has to set it again.
constexpr const char* kLaunchKey = "externalRequestStringForLaunch";

// A camera that records the requests it is asked to route.
class RecordingCamera : public MainViewController {
public:
    // Requests in the order they arrived. The tests compare the whole list, so a request routed
    // twice shows up as a second entry.
    std::vector<std::string> handled;
    // Does not call the base class, so a routed request is only recorded and the camera screen
    // stays as the test set it up.
    void handleExternalRequest(const std::string& request) override { handled.push_back(request); }
};

// Every log line, from whichever thread wrote it.
class LogRecorder {
public:
    // The sink holds a pointer to this recorder, so the recorder must stay where it is for as long
    // as the sink is installed. The sink that was there before is kept for the destructor.
    LogRecorder() {
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) {
            // The session queue and the main queue may both log while a test reads the lines, so
            // writer and reader share this lock.
            std::lock_guard lock(mutex_);
            lines_.push_back(text);
        });
    }
    // Puts the earlier sink back. Two recorders alive together must end in reverse order, or a
    // sink pointing at a destroyed recorder would be installed again.
    ~LogRecorder() { foundation::setLogSink(previous_); }
    // Compares whole lines, not parts of them: an expected text must match to the last full stop.
    bool contains(const std::string& line) const {
        std::lock_guard lock(mutex_);
        for (const auto& text : lines_)
            if (text == line) return true;
        return false;
    }

private:
    // Mutable because the const search above has to lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    foundation::LogSink previous_;
};

// An opaque, evenly grey frame of 64 by 48 pixels. The fixture hands it to the controller as the
// latest camera image, so the tests don't depend on a frame having been delivered.
std::shared_ptr<imaging::Image> greyFrame() {
    gfx::Bitmap frame(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) frame.setPixel(x, y, {128, 128, 128, 255});
    return imaging::imageFromBitmap(frame);
}

// Starts a whole camera screen on a simulated phone for each test. Reports are then raised on the
// simulated devices or passed straight to the controller's handlers, and the queues or the clock
// are run before the result is read. Tests about another phone call TearDown and start themselves.
class SessionEventsTest : public ::testing::Test {
protected:
    void SetUp() override { start("phone-notched"); }
    // Also called in the middle of a test that changes phones, so it must leave nothing behind
    // that the next start would meet.
    void TearDown() override {
        // The reverse of the order in start: the window goes before the camera it shows, and the
        // camera before the harness it was started under.
        window.reset();
        camera.reset();
        harness.reset();
        // Authorization, the audio session and the devices are shared by the whole process. They
        // are reset last, once no controller is left to answer the changes.
        capture::Authorization::reset();
        capture::AudioSession::shared()->reset();
        capture::Device::resetAll();
    }

    // Builds the harness first, because the profile has to be in place before the camera starts.
    // Calling it over a live fixture needs a TearDown before it.
    void start(const std::string& profile) {
        capture::Authorization::reset();
        capture::AudioSession::shared()->reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        camera = std::make_shared<RecordingCamera>();
        window = startCamera(camera);
        MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage = greyFrame();
        // A fatal assertion leaves only this function. Called from SetUp it keeps the test body
        // from running; called from a test body it does not stop that body.
        ASSERT_TRUE(camera->videoDevice);
        ASSERT_TRUE(MainViewControllerPeer::session(*camera)->isRunning());
    }

    // Runs a configuration write on the camera, as the session queue would.
    template <class Write>
    void configure(Write write) {
        // Device settings may be written only between lock and unlock. The write itself happens at
        // once on the calling thread, but the controller's answer to it waits until the test runs
        // the main queue.
        ASSERT_TRUE(camera->videoDevice->lockForConfiguration());
        write(*camera->videoDevice);
        camera->videoDevice->unlockForConfiguration();
    }

    // Puts a manual screen over the preview.
    template <class Screen>
    std::shared_ptr<Screen> showScreen(std::shared_ptr<Screen> screen) {
        // Having its view in the camera's view is what makes a screen count as shown. The
        // controller must also be given the screen through its own field, which the callers do
        // separately.
        camera->view()->addSubview(screen->view());
        return screen;
    }

    // Declared in the order of creation, so that even without TearDown the members would be
    // destroyed window first and harness last.
    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<RecordingCamera> camera;
    std::shared_ptr<ui::Window> window;
};

// ---- The session --------------------------------------------------------------------------------

TEST_F(SessionEventsTest, TheLaunchRequestIsRoutedByTheFirstStartOnly) {
    const auto settings = defaults::UserDefaults::standard();
    // The start of the camera found no request.
    EXPECT_TRUE(camera->handled.empty());
    EXPECT_TRUE(MainViewControllerPeer::isSessionCurrentlyRunning(*camera));

    // Set only now, after the camera has started, so the restarts below are the first that can
    // find it.
    settings->set("orvela://burst", kLaunchKey);
    // Two restarts, one request: the first routes it and removes the key, the second finds
    // nothing. The list therefore holds one entry at the end, not two.
    for (int start = 0; start < 2; ++start) {
        // The stop comes first so that the start is a real change from stopped to running, which
        // is what the controller answers.
        MainViewControllerPeer::sessionQueue(*camera)->async([session = MainViewControllerPeer::session(*camera)] {
            session->stopRunning();
            session->startRunning();
        });
        // The restart and the controller's answer both run on queues. Checking before they are
        // drained would race with them.
        drainCameraQueues(*camera);
    }
    EXPECT_EQ(camera->handled, std::vector<std::string>{"orvela://burst"});
    // The request is used up: left in the settings, it would be routed again by the next start.
    EXPECT_FALSE(settings->object(kLaunchKey).has_value());

    // A value that is not a string stays where it is and nothing is routed.
    settings->set(5, kLaunchKey);
    MainViewControllerPeer::sessionQueue(*camera)->async([session = MainViewControllerPeer::session(*camera)] {
        session->stopRunning();
        session->startRunning();
    });
    drainCameraQueues(*camera);
    // Still the single entry from the first half of the test.
    EXPECT_EQ(camera->handled.size(), 1u);
    // The number is also left in the settings, where a string would have been removed.
    EXPECT_EQ(settings->intValue(kLaunchKey), 5);
}

TEST_F(SessionEventsTest, StoppingLaysTheBlurAndStartingLiftsIt) {
    // In place before the stop, since lines written earlier cannot be recovered.
    LogRecorder log;
    MainViewControllerPeer::sessionQueue(*camera)->async([session = MainViewControllerPeer::session(*camera)] { session->stopRunning(); });
    drainCameraQueues(*camera);
    EXPECT_FALSE(MainViewControllerPeer::isSessionCurrentlyRunning(*camera));
    EXPECT_TRUE(log.contains("sessionDidStop"));
    // The blur has to be seen here first, or its absence after the start would prove nothing.
    ASSERT_NE(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);

    MainViewControllerPeer::sessionQueue(*camera)->async([session = MainViewControllerPeer::session(*camera)] { session->startRunning(); });
    drainCameraQueues(*camera);
    EXPECT_TRUE(MainViewControllerPeer::isSessionCurrentlyRunning(*camera));
    // The blur is not required to vanish the moment the session runs. Half a second on the
    // simulated clock is enough for it to be lifted and its layer let go.
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(MainViewControllerPeer::previewBlurLayer(*camera), nullptr);
}

// Two conditions decide the restart together: the error code and the controller's own flag. The
// table varies one against the other, so that neither passes for the whole rule.
TEST_F(SessionEventsTest, OnlyAMediaServicesResetOfARunningSessionRestartsIt) {
    const struct {
        int code;
        bool wasRunning;
        bool restarted;
    } cases[] = {
        {static_cast<int>(capture::ErrorCode::mediaServicesWereReset), true, true},
        {static_cast<int>(capture::ErrorCode::mediaServicesWereReset), false, false},
        {static_cast<int>(capture::ErrorCode::deviceNotConnected), true, false},
        {static_cast<int>(capture::ErrorCode::unknown), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.wasRunning ? " running" : " stopped"));
        // A case may leave the session stopped, as the second one does, so each begins by starting
        // it again.
        MainViewControllerPeer::sessionQueue(*camera)->async([session = MainViewControllerPeer::session(*camera)] { session->startRunning(); });
        drainCameraQueues(*camera);
        // The flag is written directly, while the session itself really runs. In the second case
        // the two disagree, which shows that the controller goes by its flag. It is set after the
        // drain, when the work queued by the start is done.
        MainViewControllerPeer::isSessionRunning(*camera) = c.wasRunning;

        // A new recorder for each case: the two reset cases log the same text, and the first one's
        // line must not satisfy the second.
        LogRecorder log;
        const capture::Error error(c.code, "The media went away");
        // The simulated error also stops the session, so a session found running afterwards has
        // been restarted by the controller.
        MainViewControllerPeer::session(*camera)->simulateRuntimeError(error);
        drainCameraQueues(*camera);
        // The error is logged in all four cases, whether or not a restart follows.
        EXPECT_TRUE(log.contains("Capture session runtime error: " + error.description() + "."));
        EXPECT_EQ(MainViewControllerPeer::session(*camera)->isRunning(), c.restarted);
        // This flag tracks the session's actual state, so it is false after an error without a
        // restart, even where the flag checked below it stays true.
        EXPECT_EQ(MainViewControllerPeer::isSessionCurrentlyRunning(*camera), c.restarted);
        // The flag follows the session only where it was restarted.
        EXPECT_EQ(MainViewControllerPeer::isSessionRunning(*camera), c.wasRunning);
    }
}

TEST_F(SessionEventsTest, AnInterruptionIsLoggedWithItsReason) {
    LogRecorder log;
    MainViewControllerPeer::session(*camera)->simulateInterruption(capture::SessionInterruptionReason::videoDeviceInUseByAnotherClient);
    MainViewControllerPeer::session(*camera)->simulateInterruptionEnded();
    drainCameraQueues(*camera);
    // The reason is logged as its number: a video device in use by another client is 3.
    EXPECT_TRUE(log.contains("Capture session was interrupted with reason 3."));
    // Nothing else changes: the session still counts as running.
    EXPECT_TRUE(MainViewControllerPeer::isSessionCurrentlyRunning(*camera));
}

TEST_F(SessionEventsTest, TheAudioSessionIsTakenBackWhenAnInterruptionEnds) {
    // Only systems without the capture-event interaction keep an audio session.
    TearDown();
    // The notched phone's camera has been taken down first, since its window and controller belong
    // to the old harness.
    start("phone-classic");
    ASSERT_NE(MainViewControllerPeer::audioSession(*camera), nullptr);
    const auto audio = MainViewControllerPeer::audioSession(*camera);

    audio->simulateInterruption(capture::AudioSessionInterruptionType::began);
    EXPECT_FALSE(audio->isActive());
    // The controller has to activate the session again itself, as the assertion before this one
    // found it inactive.
    audio->simulateInterruption(capture::AudioSessionInterruptionType::ended);
    EXPECT_TRUE(audio->isActive());

    // A notification without its type changes nothing.
    (void)audio->setActive(false);
    // Calls the handler directly with a notification that carries no user info. The session was
    // made inactive just before, so a wrong reactivation would be visible.
    camera->audioSessionInterruptedWithNotification(
        foundation::Notification(capture::AudioSession::interruptionNotification, audio));
    EXPECT_FALSE(audio->isActive());
}

// ---- The camera's modes and the control-centre buttons ------------------------------------------

TEST_F(SessionEventsTest, ModeReportsRetypeTheControlCentreButtons) {
    using Type = ControlCenterButtonType;
    struct Case {
        const char* name;
        std::function<void(capture::Device&)> write;
        // A pointer to member lets one loop reach a different button for each case. The peer
        // supplies it for fields the test cannot name itself.
        std::shared_ptr<ControlCenterButton> MainViewController::*button;
        Type expected;
    };
    // The cases share one camera and run in this order. In each group the locked mode comes first,
    // so the automatic mode after it has a different button type to change back from.
    const Case cases[] = {
        {"focus locked", [](capture::Device& d) { d.setFocusMode(capture::FocusMode::locked); },
         MainViewControllerPeer::focusButtonField, Type::focusButtonLocked},
        {"autofocus", [](capture::Device& d) { d.setFocusMode(capture::FocusMode::autoFocus); },
         MainViewControllerPeer::focusButtonField, Type::focusButtonAuto},
        {"continuous autofocus", [](capture::Device& d) { d.setFocusMode(capture::FocusMode::continuousAutoFocus); },
         MainViewControllerPeer::focusButtonField, Type::focusButtonAuto},
        {"exposure locked", [](capture::Device& d) { d.setExposureMode(capture::ExposureMode::locked); },
         &MainViewController::exposureButton, Type::exposureButtonLocked},
        {"custom exposure",
         [](capture::Device& d) {
             // The "current" constants keep duration and ISO at their present values, so only the
             // mode changes.
             d.setExposureModeCustom(capture::Device::exposureDurationCurrent(), capture::Device::isoCurrent);
         },
         &MainViewController::exposureButton, Type::exposureButtonCustom},
        {"continuous exposure",
         [](capture::Device& d) { d.setExposureMode(capture::ExposureMode::continuousAutoExposure); },
         &MainViewController::exposureButton, Type::exposureButtonAuto},
        {"white balance locked",
         [](capture::Device& d) { d.setWhiteBalanceModeLocked(capture::Device::currentWhiteBalanceGains); },
         MainViewControllerPeer::whiteBalanceButtonField, Type::whiteBalanceButtonLocked},
        {"continuous white balance",
         [](capture::Device& d) { d.setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance); },
         MainViewControllerPeer::whiteBalanceButtonField, Type::whiteBalanceButtonAuto},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The write is accepted here, but the button is retyped only when the clock below lets the
        // main queue run.
        configure(c.write);
        // The report hops to the main queue: nothing changes before it runs.
        dispatch::Clock::advance(0);
        // The inner parentheses are needed: the arrow binds tighter than the pointer-to-member
        // operator.
        EXPECT_EQ(((*camera).*c.button)->buttonType(), c.expected);
    }
    // Confirms that the camera accepted all of the writes above, so each button answered a real
    // mode change.
    EXPECT_TRUE(camera->videoDevice->refusedWrites().empty());
}

TEST_F(SessionEventsTest, ManualScreensAreFedOnlyWhileShownAndTakingUpdates) {
    // A strip made for the focus screen has its mode button at the front, which is the one that
    // mirrors the screen's lock button.
    camera->controlStripView = ControlStripView::make(ActivePreviewViewController::focusVC, false, {0, 0, 390, 56});
    const auto modeButton = camera->controlStripView->buttons().front();
    const auto focusScreen = std::make_shared<FocusScreenVC>();
    camera->focusScreenVC = focusScreen;
    const struct {
        bool shown;
        bool takes;
        bool fed;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    // The hidden case must stay first: nothing removes the screen's view again, so from the second
    // case on it is shown.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown ? "shown" : "hidden") + (c.takes ? ", taking" : ", refusing"));
        if (c.shown) showScreen(focusScreen);
        focusScreen->setCanTakeStatusUpdates(c.takes);
        // Both buttons are set to something other than the padlock, so a padlock found later comes
        // from this case's report and not from the previous one.
        focusScreen->lockUnlockButton()->buttonType = PreviewButtonType::focusAutoButton;
        modeButton->buttonType = PreviewButtonType::none;

        configure([](capture::Device& d) { d.setFocusMode(capture::FocusMode::locked); });
        dispatch::Clock::advance(0);
        // Fed, the lock button shows the padlock of the locked focus.
        EXPECT_EQ(focusScreen->lockUnlockButton()->buttonType == PreviewButtonType::expososureLockButton, c.fed);
        // The notched phone's strip follows the screen.
        EXPECT_EQ(modeButton->buttonType == PreviewButtonType::expososureLockButton, c.fed);
        // The button follows whatever the screen does.
        EXPECT_EQ(MainViewControllerPeer::focusButton(*camera)->buttonType(), ControlCenterButtonType::focusButtonLocked);
        // Leaves locked focus again, so that the next case's lock is a change the camera reports.
        configure([](capture::Device& d) { d.setFocusMode(capture::FocusMode::continuousAutoFocus); });
        dispatch::Clock::advance(0);
    }
}

TEST_F(SessionEventsTest, TheIsoScreenRefusingUpdatesStillKeepsTheExposureScreenOut) {
    ASSERT_NE(MainViewControllerPeer::exposureScreenVC(*camera), nullptr);
    const auto isoScreen = showScreen(std::make_shared<IsoDurationScreenVC>());
    camera->isoDurationScreenVC = isoScreen;
    // The screen is shown but refuses updates. The report must then reach neither screen; it must
    // not fall through to the exposure screen behind.
    isoScreen->setCanTakeStatusUpdates(false);

    configure([](capture::Device& d) { d.setExposureMode(capture::ExposureMode::locked); });
    dispatch::Clock::advance(0);
    EXPECT_EQ(camera->exposureButton->buttonType(), ControlCenterButtonType::exposureButtonLocked);
    // Continuous exposure is the mode both screens had before the report, so this checks that
    // neither has moved.
    EXPECT_EQ(isoScreen->exposureMode(), capture::ExposureMode::continuousAutoExposure);
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera)->exposureMode(), capture::ExposureMode::continuousAutoExposure);

    // Without the ISO screen the exposure screen takes the mode.
    isoScreen->view()->removeFromSuperview();
    // The camera is already locked, so it first goes back to automatic to make the second lock a
    // new change. Both reports wait on the main queue and run in order, which leaves locked as the
    // final mode.
    configure([](capture::Device& d) { d.setExposureMode(capture::ExposureMode::continuousAutoExposure); });
    configure([](capture::Device& d) { d.setExposureMode(capture::ExposureMode::locked); });
    dispatch::Clock::advance(0);
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera)->exposureMode(), capture::ExposureMode::locked);
}

TEST_F(SessionEventsTest, TheFlashButtonFollowsTheFlashSceneOnlyInAutomaticFlash) {
    using Type = ControlCenterButtonType;
    // The button starts each case as plain off, so that type in the last column means it was left
    // alone. In automatic flash a true scene gives auto-on and a false one auto-off; with the
    // flash forced on or off the scene does not matter.
    const struct {
        capture::FlashMode mode;
        std::optional<bool> scene;
        Type expected;
    } cases[] = {
        {capture::FlashMode::automatic, true, Type::flashModeButtonAutoOn},
        {capture::FlashMode::automatic, false, Type::flashModeButtonAutoOff},
        // A report without its value is ignored.
        {capture::FlashMode::automatic, std::nullopt, Type::flashModeButtonOff},
        {capture::FlashMode::on, true, Type::flashModeButtonOff},
        {capture::FlashMode::off, true, Type::flashModeButtonOff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MainViewControllerPeer::flashMode(*camera) = c.mode;
        MainViewControllerPeer::flashModeButton(*camera)->setButtonType(Type::flashModeButtonOff);
        // The change is built by hand, without a value at first, so the third case can deliver a
        // report that says nothing.
        capture::KeyValueChange change{"isFlashScene", std::nullopt, std::nullopt};
        if (c.scene) change.newValue = foundation::Value(*c.scene);
        camera->flashSceneChanged(change);
        dispatch::Clock::advance(0);
        EXPECT_EQ(MainViewControllerPeer::flashModeButton(*camera)->buttonType(), c.expected);
    }
}

// The largest-photo badge dims while a custom exposure or a flash keeps the camera from its largest
// photos: an exposure-mode report and a flash-scene report (in every flash mode) look again.
TEST_F(SessionEventsTest, ExposureModeAndFlashSceneReportsRefreshTheLargestPhotoBadge) {
    using Type = ControlCenterButtonType;
    const auto indicator = MainViewControllerPeer::maxResIndicator(*camera);
    ASSERT_TRUE(indicator);
    // The badge is lit only when several things hold together: a capable camera, the setting
    // switched on, single-shot mode and no flash. Each is set here, so the later dimming can be
    // put down to the one thing that changes.
    MainViewControllerPeer::isUltraResolutionCapable(*camera) = true;
    defaults::UserDefaults::standard()->set(foundation::Value(true), "maxResolutionEnabled");
    camera->shootingModeModel().set(ShootingMode::singleShot, false);
    MainViewControllerPeer::flashModeButton(*camera)->setButtonType(Type::flashModeButtonOff);
    // None of the direct writes above redraws the badge, so it is brought up to date before it is
    // checked.
    camera->updateMaxResIndicator(false);
    ASSERT_FLOAT_EQ(indicator->opacity(), 1.0f) << "the badge must be lit for this test";

    // A custom exposure dims it, a return to automatic exposure lights it again.
    configure([](capture::Device& d) {
        d.setExposureModeCustom(capture::Device::exposureDurationCurrent(), capture::Device::isoCurrent);
    });
    // A full second rather than zero, so that the report is handled and a change of opacity has
    // time to finish.
    dispatch::Clock::advance(1);
    EXPECT_FLOAT_EQ(indicator->opacity(), 0.3f);
    configure([](capture::Device& d) { d.setExposureMode(capture::ExposureMode::continuousAutoExposure); });
    dispatch::Clock::advance(1);
    EXPECT_FLOAT_EQ(indicator->opacity(), 1.0f);

    // With the flash on (the button not retyped by the scene) the report still looks again.
    MainViewControllerPeer::flashMode(*camera) = capture::FlashMode::on;
    MainViewControllerPeer::flashModeButton(*camera)->setButtonType(Type::flashModeButtonOn);
    capture::KeyValueChange change{"isFlashScene", std::nullopt, std::nullopt};
    // The scene needs no flash, yet the badge is expected to dim: what counts is that the flash is
    // on, not the value reported.
    change.newValue = foundation::Value(false);
    camera->flashSceneChanged(change);
    dispatch::Clock::advance(1);
    EXPECT_FLOAT_EQ(indicator->opacity(), 0.3f);
    // The standard settings are shared by the process, so the key is removed to keep it from the
    // tests that follow.
    defaults::UserDefaults::standard()->removeObject("maxResolutionEnabled");
}

// ---- Exposure values ----------------------------------------------------------------------------

TEST_F(SessionEventsTest, TheExposureOffsetIsClampedAndRoundedToATenth) {
    const auto screen = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_NE(screen, nullptr);
    // 160 points: 10 points per EV, the centre at 80.
    screen->adjusterBarContainerView2()->setFrame({0, 0, 160, 4});
    // The fill starts 3 points from the centre and runs to the value. 9.3 is clamped to 8, which
    // lies at 80 + 80 = 160, so the fill goes from 83 for 77 points. -3.55 rounds to -3.6, at 80 -
    // 36 = 44, so it goes from 44 for 33 points up to 77. An offset of 0.3 ends just where the
    // fill begins and has no width. Halves round away from zero: 0.25 shows 0.3, and -0.25 shows
    // -0.3.
    const struct {
        double reported;
        float shown;
        gfx::Rect fill;
    } cases[] = {
        {9.3, 8.0f, {83, 0, 77, 2}},   {-12, -8.0f, {0, 0, 77, 2}},  {0.25, 0.3f, {83, 0, 0, 2}},
        {-0.25, -0.3f, {77, 0, 0, 2}}, {0, 0.0f, {80, 0, 0, 2}},     {2.04, 2.0f, {83, 0, 17, 2}},
        {-8, -8.0f, {0, 0, 77, 2}},    {-3.55, -3.6f, {44, 0, 33, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        camera->exposureTargetOffsetChanged({"exposureTargetOffset", std::nullopt, foundation::Value(c.reported)});
        dispatch::Clock::advance(0);
        EXPECT_FLOAT_EQ(screen->exposureOffset(), c.shown);
        // The screen must hold the bar's real width, since the points per EV are worked out from
        // it: 160 over the 16 EV from -8 to 8.
        EXPECT_DOUBLE_EQ(screen->adjusterBar2Width(), 160);
        const auto frame = screen->indicatorFill2Layer()->frame();
        EXPECT_NEAR(frame.origin.x, c.fill.origin.x, 1e-6);
        EXPECT_NEAR(frame.size.width, c.fill.size.width, 1e-6);
        EXPECT_DOUBLE_EQ(frame.size.height, 2);
    }

    // A report without a value, or one that is not a number, changes nothing.
    for (const auto& change : {capture::KeyValueChange{"exposureTargetOffset", std::nullopt, std::nullopt},
                               capture::KeyValueChange{"exposureTargetOffset", std::nullopt,
                                                       foundation::Value(std::numeric_limits<double>::quiet_NaN())}}) {
        camera->exposureTargetOffsetChanged(change);
        dispatch::Clock::advance(0);
        // -3.6 is what the last row of the table left on the screen. Clamping alone would not do
        // for the second report, as a value that is not a number fails every comparison.
        EXPECT_FLOAT_EQ(screen->exposureOffset(), -3.6f);
    }

    // A screen that refuses updates keeps its offset.
    screen->setCanTakeStatusUpdates(false);
    // One EV is well away from the -3.6 on show, so an update that slipped through could not go
    // unnoticed.
    camera->exposureTargetOffsetChanged({"exposureTargetOffset", std::nullopt, foundation::Value(1.0)});
    dispatch::Clock::advance(0);
    EXPECT_FLOAT_EQ(screen->exposureOffset(), -3.6f);
}

// The offset fill is a thin bar that moves with every report: it asks to be drawn at 30 frames a
// second, on either screen that shows it.
TEST_F(SessionEventsTest, TheExposureOffsetFillMovesAtThirtyFramesASecond) {
    // Looks at all of the animations on the fill, since a change of frame may be animated under
    // more than one key.
    const auto check = [](const layers::Layer& fill) {
        const auto keys = fill.animationKeys();
        // Without this an unanimated fill would pass, because the loop would have nothing to
        // check.
        ASSERT_FALSE(keys.empty());
        for (const auto& key : keys) {
            SCOPED_TRACE(key);
            const auto animation = fill.animationForKey(key);
            ASSERT_NE(animation, nullptr);
            EXPECT_DOUBLE_EQ(animation->duration, 0.2);
            EXPECT_DOUBLE_EQ(animation->preferredFrameRateRange.preferred, 30);
        }
    };
    const auto screen = MainViewControllerPeer::exposureScreenVC(*camera);
    ASSERT_NE(screen, nullptr);
    // The bar needs a width, or a new offset would not change the fill's frame and nothing would
    // be animated.
    screen->adjusterBarContainerView2()->setFrame({0, 0, 160, 4});
    camera->exposureTargetOffsetChanged({"exposureTargetOffset", std::nullopt, foundation::Value(2.0)});
    // Runs the report without moving time on, so the animation has been added but is not yet over
    // and removed.
    dispatch::Clock::advance(0);
    {
        SCOPED_TRACE("exposure screen");
        check(*screen->indicatorFill2Layer());
    }
    // Lets the 0.2 second animation end before the screens are exchanged.
    dispatch::Clock::advance(1);

    // With the ISO-and-duration screen up in its place.
    screen->view()->removeFromSuperview();
    const auto isoScreen = showScreen(std::make_shared<IsoDurationScreenVC>());
    camera->isoDurationScreenVC = isoScreen;
    isoScreen->horizontalBarContainerView()->setFrame({0, 0, 160, 4});
    camera->exposureTargetOffsetChanged({"exposureTargetOffset", std::nullopt, foundation::Value(-1.0)});
    dispatch::Clock::advance(0);
    {
        SCOPED_TRACE("ISO-and-duration screen");
        check(*isoScreen->indicatorFill2Layer());
    }
}

TEST_F(SessionEventsTest, IsoAndDurationRulersFollowTheCameraOutsideCustomExposure) {
    const auto screen = showScreen(std::make_shared<IsoDurationScreenVC>());
    camera->isoDurationScreenVC = screen;
    // The column as the screen lays it out.
    screen->view()->setNeedsLayout();
    // Layout must run now: the height read next comes from the laid-out column, and the expected
    // positions are derived from it.
    screen->view()->layoutIfNeeded();
    const double height = screen->adjusterContainerView1()->bounds().height();
    ASSERT_GT(height, 0);
    // Locked exposure holds ISO and duration still, and is not custom.
    configure([](capture::Device& d) { d.setExposureMode(capture::ExposureMode::locked); });
    dispatch::Clock::advance(0);
    const auto& device = *camera->videoDevice;
    // Read once and compared throughout: with exposure locked, the camera keeps these values while
    // the test moves the ranges around them.
    const float iso = device.ISO();
    const double duration = device.exposureDuration().seconds();
    ASSERT_GT(iso, 0);
    ASSERT_GT(duration, 0);

    // The position is 2 * (height * p - height / 4), where p is the fourth root of how far the
    // value lies up its range. For a column of 400 points, the minimum (p = 0) gives -200 and the
    // maximum (p = 1) gives 600. With 1 unit below and 15 above, the value is 1/16 of the way up,
    // p is 0.5 and the ruler stands at 200.
    const struct {
        const char* name;
        double belowValue;
        double aboveValue;
        double ruler;
    } cases[] = {
        {"at the minimum", 0, 100, -height / 2},
        {"at the maximum", 100, 0, 1.5 * height},
        // A sixteenth of the way up: a quarter power gives half the height.
        {"a sixteenth up", 1, 15, 2 * (height * 0.5 - height / 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A unit is a two-hundredth of the value, so even 100 units below it leave the minimum at
        // half the value and above zero. An ISO of 100, for instance, gets a range from 50 to 100
        // in the second case.
        const double isoUnit = iso / 200.0;
        screen->setIsoMin(static_cast<float>(iso - c.belowValue * isoUnit));
        screen->setIsoMax(static_cast<float>(iso + c.aboveValue * isoUnit));
        const double durationUnit = duration / 200.0;
        screen->setDurationMin(duration - c.belowValue * durationUnit);
        screen->setDurationMax(duration + c.aboveValue * durationUnit);

        // Only the screen's range has changed, not the camera, so no report comes by itself and
        // both handlers are called by hand.
        camera->isoChanged();
        camera->exposureDurationChanged();
        dispatch::Clock::advance(0);
        // The layer's position is already the target here, even while the ruler is still moving
        // towards it. The tolerance takes up the rounding of the limits to float.
        EXPECT_NEAR(screen->adjusterView1()->layer()->position().y, c.ruler, 0.05);
        EXPECT_NEAR(screen->adjusterView2()->layer()->position().y, c.ruler, 0.05);
        EXPECT_FLOAT_EQ(screen->iso(), iso);
        EXPECT_DOUBLE_EQ(screen->duration(), duration);
        // Every move of a ruler runs its position handler, so both labels read the camera's values
        // (the ISO label is written again when its ruler has arrived).
        dispatch::Clock::advance(0.3);
        EXPECT_EQ(screen->mainLabel1()->displayedText().string(), foundation::CFormat::format("%0.0f", iso));
        EXPECT_EQ(screen->mainLabel2()->displayedText().string(), IsoDurationScreenVC::durationLabelText(duration));
    }

    // In custom exposure the rulers are the user's.
    configure([](capture::Device& d) {
        d.setExposureModeCustom(capture::Device::exposureDurationCurrent(), capture::Device::isoCurrent);
    });
    // A place that only the test has chosen, as if the user had dragged the ruler there. Any
    // answer to the report would move it.
    screen->adjusterView1()->layer()->setPosition({0, 17});
    camera->isoChanged();
    // Long enough for an animated move to have begun and ended, so an unchanged position means
    // none was started.
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(screen->adjusterView1()->layer()->position().y, 17);
}

TEST_F(SessionEventsTest, WithoutTheIsoScreenTheLabelsShowIsoAndDuration) {
    // The notched phone writes them into the strip; without a strip, nowhere.
    const auto iso = camera->videoDevice->ISO();
    camera->isoChanged();
    dispatch::Clock::advance(0);
    // With neither strip nor ISO screen the value is dropped; it must not turn up in the exposure
    // screen, which shows it only on phones without a notch.
    EXPECT_FALSE(MainViewControllerPeer::exposureScreenVC(*camera)->isoLabelValue().has_value());
    camera->controlStripView = ControlStripView::make(ActivePreviewViewController::defaultVC, false, {0, 0, 390, 56});
    camera->isoChanged();
    camera->exposureDurationChanged();
    dispatch::Clock::advance(0);
    // The strip's last button carries both values, ISO in its first label and duration in its
    // second.
    const auto values = camera->controlStripView->buttons().back();
    EXPECT_EQ(values->label1->displayedText().string(), foundation::CFormat::format("%0.0f", static_cast<double>(iso)));
    EXPECT_EQ(values->label2->displayedText().string(),
              ControlStripView::formattedDuration(camera->videoDevice->exposureDuration().seconds()));

    // A phone without a notch writes them into the exposure screen.
    TearDown();
    start("phone-classic");
    camera->isoChanged();
    camera->exposureDurationChanged();
    dispatch::Clock::advance(0);
    // An empty label value never equals a number, so this also checks that something was written.
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera)->isoLabelValue(), camera->videoDevice->ISO());
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*camera)->durationLabelValue(), camera->videoDevice->exposureDuration().seconds());
}

// ---- White balance and the lens ---------------------------------------------------------------

TEST_F(SessionEventsTest, WhiteBalanceRulersMoveOnlyOutsideLockedWhiteBalance) {
    const auto screen = showScreen(std::make_shared<WhiteBalanceScreenVC>());
    MainViewControllerPeer::whiteBalanceScreenVC(*camera) = screen;
    // Shown screens take the camera's reports (their appearance sets this).
    screen->setCanTakeStatusUpdates(true);
    auto& device = *camera->videoDevice;
    // Gains are turned into temperature and tint by the camera itself, so the expected values hold
    // for whatever gains it starts with.
    const auto expected = device.temperatureAndTintValues(device.deviceWhiteBalanceGains());

    // The change carries no value, and the screen must still be updated: the handler takes the
    // gains from the camera. An exposure offset report without a value is ignored instead.
    camera->whiteBalanceGainsChanged({"deviceWhiteBalanceGains", std::nullopt, std::nullopt});
    dispatch::Clock::advance(0);
    EXPECT_NEAR(screen->wb(), expected.temperature, 1);
    EXPECT_NEAR(screen->tint(), expected.tint, 1);

    // Locked: the screen's rulers stay.
    configure([](capture::Device& d) { d.setWhiteBalanceModeLocked({2.0f, 1.0f, 1.5f}); });
    // Zero is no real colour temperature, so a ruler that had been moved would show it. It is set
    // after the lock but before the queue runs, so the lock's own reports are covered as well.
    screen->setWb(0);
    camera->whiteBalanceGainsChanged({"deviceWhiteBalanceGains", std::nullopt, std::nullopt});
    dispatch::Clock::advance(0.5);
    EXPECT_FLOAT_EQ(screen->wb(), 0);
    // The screen still learns the mode; only its rulers are left alone.
    EXPECT_EQ(screen->whiteBalanceMode(), capture::WhiteBalanceMode::locked);
}

TEST_F(SessionEventsTest, TheDualPhotoOverlayTurnsRedWhenTheLensComesCloserThanPointSeven) {
    const auto overlay = std::make_shared<layers::ShapeLayer>();
    MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera) = overlay;
    const auto red = *gfx::Color::named("Red");
    const auto paleWhite = gfx::Color::white().withAlphaComponent(0.5);
    const struct {
        float lens;
        gfx::Color colour;
    } cases[] = {{0.69f, red}, {0.7f, paleWhite}, {0.2f, red}, {1.0f, paleWhite}};
    // The limit itself is not close enough: 0.69 is red and 0.7 is pale. The float 0.7 is slightly
    // less than the double 0.7, so a comparison made in double would turn the second case red. The
    // colours alternate, so each case needs a real change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lens);
        configure([&](capture::Device& d) { d.setFocusModeLocked(c.lens); });
        // The lens takes time to travel. The colour is checked only once it has arrived, which the
        // next assertion confirms.
        dispatch::Clock::advance(2.0);
        ASSERT_FLOAT_EQ(camera->videoDevice->lensPosition(), c.lens);
        ASSERT_TRUE(overlay->fillColor().has_value());
        EXPECT_EQ(*overlay->fillColor(), c.colour);
    }
}

// The focus screen's ruler follows the lens while the camera focuses by itself, and only while
// the screen is shown and takes reports; a locked lens is the user's and is not reported.
TEST_F(SessionEventsTest, TheFocusRulerFollowsTheLensOnlyOutsideLockedFocus) {
    const auto focusScreen = showScreen(std::make_shared<FocusScreenVC>());
    camera->focusScreenVC = focusScreen;
    const struct {
        const char* name;
        bool takes;
        bool locked;
        bool follows;
    } cases[] = {
        {"automatic, taking", true, false, true},
        {"automatic, refusing", false, false, false},
        {"locked, taking", true, true, false},
    };
    // Grows by 0.2 in each case, to 0.4, 0.6 and 0.8, so the lens goes somewhere new each time and
    // stays within its range of 0 to 1.
    float lens = 0.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lens += 0.2f;
        // The lens goes to a new place unseen by the screen, then the camera reports it.
        focusScreen->setCanTakeStatusUpdates(false);
        // Only a locked lens can be sent to a chosen place, so even the automatic cases lock it
        // first and let go of it afterwards.
        configure([&](capture::Device& d) { d.setFocusModeLocked(lens); });
        dispatch::Clock::advance(0.5);
        ASSERT_FLOAT_EQ(camera->videoDevice->lensPosition(), lens);
        const double before = focusScreen->manualFocusDistance();
        // The ruler has to be somewhere else than the lens at this point, or following and staying
        // put would look the same.
        ASSERT_NE(static_cast<float>(before), lens);
        focusScreen->setCanTakeStatusUpdates(c.takes);
        // The locked case skips this and keeps the lock from above, so the report that follows
        // meets a locked lens.
        if (!c.locked) configure([](capture::Device& d) { d.setFocusMode(capture::FocusMode::autoFocus); });
        camera->lensPositionChanged();
        dispatch::Clock::advance(0.5);
        // An automatic focus pass may move the lens on: the ruler stays with it.
        if (c.follows)
            EXPECT_FLOAT_EQ(static_cast<float>(focusScreen->manualFocusDistance()), camera->videoDevice->lensPosition());
        else
            EXPECT_EQ(focusScreen->manualFocusDistance(), before);
    }
}

// ---- The subject tracker ----------------------------------------------------------------------

TEST_F(SessionEventsTest, TheTrackedSubjectMovesTheMarkAndTheFocusPoint) {
    const auto mark = std::make_shared<layers::ShapeLayer>();
    // A starting place unlike any the tracker would give, so that a mark left alone can be told
    // from one that was moved.
    mark->setPosition({5, 5});
    MainViewControllerPeer::tapFocusExposeShapeLayer(*camera) = mark;
    const auto previewLayer = camera->previewView->videoPreviewLayer();
    auto& device = *camera->videoDevice;
    const auto before = device.focusPointOfInterest();

    // A box with a component that is not a number moves nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad component is enough to reject the whole box: the other three are valid here, and
    // neither the mark nor the camera may move.
    camera->subjectTrackerDidUpdate({0.2, nan, 0.1, 0.1});
    drainCameraQueues(*camera);
    EXPECT_EQ(mark->position(), (gfx::Point{5, 5}));
    EXPECT_EQ(device.focusPointOfInterest(), before);

    const gfx::Rect box{0.3, 0.4, 0.2, 0.1};
    // The tracker's box is given in fractions of the camera image, while the mark lives in points
    // of the preview. The preview layer converts between them; the box's centre is (0.4, 0.45)
    // before the conversion.
    const auto rect = previewLayer->rectForMetadataOutputRectOfInterest(box);
    const gfx::Point centre{rect.midX(), rect.midY()};
    camera->subjectTrackerDidUpdate(box);
    drainCameraQueues(*camera);
    // The position holds the final value at once; the glide checked below only changes what is
    // seen on the way.
    EXPECT_EQ(mark->position(), centre);
    // The mark glides there in a tenth of a second.
    const auto glide = mark->animationForKey("position");
    ASSERT_TRUE(glide);
    EXPECT_DOUBLE_EQ(glide->duration, 0.1);
    const auto focus = device.focusPointOfInterest();
    // The focus point is the mark's centre turned back into the camera's coordinates, so mark and
    // focus stay on the same spot.
    const auto expected = previewLayer->captureDevicePointOfInterestForPoint(centre);
    EXPECT_NEAR(focus.x, expected.x, 1e-9);
    EXPECT_NEAR(focus.y, expected.y, 1e-9);
    EXPECT_NE(focus, before);
    // Continuous rather than a single focus pass, so the camera goes on focusing as the subject
    // moves.
    EXPECT_EQ(device.focusMode(), capture::FocusMode::continuousAutoFocus);

    // A camera that cannot be locked keeps its focus point; the failure is logged.
    LogRecorder log;
    // Makes the controller's attempt to lock the camera fail. It is cleared again right after the
    // update has been handled.
    device.setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
    camera->subjectTrackerDidUpdate({0.6, 0.6, 0.1, 0.1});
    drainCameraQueues(*camera);
    device.setLockFailure(std::nullopt);
    EXPECT_EQ(device.focusPointOfInterest(), focus);
    // An attempt to write without the lock would have been recorded here, so the controller gave
    // up before it wrote anything.
    EXPECT_TRUE(device.refusedWrites().empty());
}

// ---- The microphone alert ---------------------------------------------------------------------

TEST_F(SessionEventsTest, TheMicrophoneAlertOffersThePrivacySettings) {
    camera->showMicrophoneWarning();
    // Gives the presentation time to finish before the alert is looked up.
    dispatch::Clock::advance(1.0);
    // The cast gives null for any other kind of screen as well as for none, so the assertion below
    // covers both.
    const auto alert = std::dynamic_pointer_cast<app::AlertVC>(camera->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->titleMain()->text(), "Microphone Access Denied");
    EXPECT_EQ(alert->body()->text(),
              "To allow Orvela to use microphone for Live Photos, go to Privacy in System Settings.");
    EXPECT_EQ(alert->iconWidth(), 64);
    EXPECT_EQ(alert->iconTopMargin(), 0);
    ASSERT_NE(alert->iconView()->image(), nullptr);
    EXPECT_EQ(alert->iconView()->image()->symbolName(), "mic.slash.fill");

    // Calls the button's handler directly, passing the button as its sender, as a tap would.
    alert->button1Pressed(*alert->button1());
    dispatch::Clock::advance(1.0);
    // The whole list is compared: the settings page is opened once, and nothing else is.
    EXPECT_EQ(ui::Application::shared()->openedURLs(), std::vector<std::string>{ui::Application::openSettingsURLString});
    EXPECT_EQ(camera->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace session_events_tests
