// The volume buttons as a shutter release: each change of the output volume is a press that fires
// the shutter when the camera is free, and the volume goes back to where it started.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "camera_roll/CameraRollVC.h"
#include "camera_screen/ControlCenterPopup.h"
#include "camera_screen/ShutterButton.h"
#include "camera_screen/ShootingModeVC.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/VolumeView.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "settings/SettingsNC.h"
#include "platform/capture/KeyValueObservable.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <string>
#include <vector>

namespace volume_capture_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::drainCameraQueues;
using testing_support::loadProfile;
using testing_support::startCamera;

// A camera that counts the captures the shutter asks for and, like a finished capture, gives the
// shutter back at once.
class CountingCamera : public MainViewController {
public:
    int captures = 0;
    void capturePhoto() override {
        ++captures;
        shutterButton->setEnabled(true);
    }
};

// The lines the application writes at the information level while a test step runs.
class InfoLines {
public:
    InfoLines() {
        previous_ = foundation::setLogSink([this](foundation::LogLevel level, const std::string& text) {
            if (level == foundation::LogLevel::Info) lines.push_back(text);
        });
    }
    ~InfoLines() { foundation::setLogSink(std::move(previous_)); }
    InfoLines(const InfoLines&) = delete;
    InfoLines& operator=(const InfoLines&) = delete;
    std::vector<std::string> lines;

private:
    foundation::LogSink previous_;
};

class VolumeCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { start(0.5f); }
    void TearDown() override {
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::AudioSession::shared()->reset();
        capture::Device::resetAll();
    }

    // A system without the capture-event interaction, the volume at `level`.
    void start(float level) {
        capture::Authorization::reset();
        capture::AudioSession::shared()->reset();
        capture::AudioSession::shared()->setSystemOutputVolume(level);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-classic"));
        camera = std::make_shared<CountingCamera>();
        window = startCamera(camera);
        ASSERT_NE(MainViewControllerPeer::audioSession(*camera), nullptr);
        ASSERT_NE(MainViewControllerPeer::volumeCapture(*camera).volumeView, nullptr);
        camera->prepareVolumeCapture();
        dispatch::Clock::advance(0);
    }

    float volume() const { return capture::AudioSession::shared()->outputVolume(); }
    void press(bool up) {
        capture::AudioSession::shared()->simulateVolumeButtonPress(up);
        dispatch::Clock::advance(0);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<CountingCamera> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(VolumeCaptureTest, APressFiresOnceAndTheVolumeGoesBack) {
    EXPECT_FLOAT_EQ(MainViewControllerPeer::volumeCapture(*camera).initialVolume, 0.5f);
    EXPECT_FALSE(MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume);
    // The hidden volume view lies off screen.
    EXPECT_EQ(MainViewControllerPeer::volumeCapture(*camera).volumeView->frame(), (gfx::Rect{-100, -100, 0, 0}));

    {
        // Each press is told with the size of its step; a press that fires says so.
        InfoLines log;
        press(true);
        EXPECT_EQ(log.lines, (std::vector<std::string>{"volume 3", "Difference 0.0625", "volume 6", "volume 7"}));
    }
    EXPECT_EQ(camera->captures, 1);
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    // Both buttons act alike.
    press(false);
    EXPECT_EQ(camera->captures, 2);
    EXPECT_FLOAT_EQ(volume(), 0.5f);
}

TEST_F(VolumeCaptureTest, AnythingOverTheCameraHoldsTheShutterButTheVolumeStillGoesBack) {
    const auto sheet = std::make_shared<SettingsNC>();
    const struct {
        const char* name;
        std::function<void(MainViewController&)> cover;
    } cases[] = {
        {"camera roll", [](MainViewController& c) { c.cameraRollVC = std::make_shared<CameraRollVC>(); }},
        {"quick settings", [](MainViewController& c) { MainViewControllerPeer::shootingModeVC(c) = std::make_shared<ShootingModeVC>(); }},
        {"settings sheet", [&sheet](MainViewController& c) { MainViewControllerPeer::settingsVC(c) = sheet; }},
        {"quick guide", [](MainViewController& c) { MainViewControllerPeer::onboardingVC(c) = std::make_shared<OnboardingViewController>(); }},
        {"control-centre popup",
         [](MainViewController& c) { MainViewControllerPeer::controlCenterPopup(c) = std::make_shared<ControlCenterPopup>(std::vector<ControlCenterButtonType>{}, 0, 1, false, gfx::Point{}, 60.0); }},
        {"camera not free", [](MainViewController& c) { MainViewControllerPeer::volumeSnapPossible(c) = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.cover(*camera);
        {
            InfoLines log;
            press(true);
            EXPECT_EQ(log.lines, (std::vector<std::string>{"volume 3", "Difference 0.0625", "volume 6"}));
        }
        EXPECT_EQ(camera->captures, 0);
        EXPECT_FLOAT_EQ(volume(), 0.5f);

        camera->cameraRollVC.reset();
        MainViewControllerPeer::shootingModeVC(*camera).reset();
        MainViewControllerPeer::settingsVC(*camera).reset();
        MainViewControllerPeer::onboardingVC(*camera).reset();
        MainViewControllerPeer::controlCenterPopup(*camera).reset();
        MainViewControllerPeer::volumeSnapPossible(*camera) = true;
    }
    press(false);
    EXPECT_EQ(camera->captures, 1);
}

// The application can move the system volume only through the hidden volume slider: without it
// the level stays where the user left it, though the starting level is still kept off the top.
TEST_F(VolumeCaptureTest, WithoutTheHiddenSliderTheLevelIsNotMoved) {
    MainViewControllerPeer::volumeCapture(*camera).volumeView.reset();
    capture::AudioSession::shared()->setSystemOutputVolume(1.0f);
    dispatch::Clock::advance(0);
    ASSERT_FLOAT_EQ(volume(), 1.0f);
    camera->prepareVolumeCapture();
    dispatch::Clock::advance(0);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_FLOAT_EQ(MainViewControllerPeer::volumeCapture(*camera).initialVolume, 0.99999f);
    EXPECT_TRUE(MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume);
    EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
}

TEST_F(VolumeCaptureTest, AtFullVolumeTheLevelMovesJustBelowTheTop) {
    TearDown();
    start(1.0f);
    EXPECT_FLOAT_EQ(MainViewControllerPeer::volumeCapture(*camera).initialVolume, 0.99999f);
    EXPECT_FLOAT_EQ(volume(), 0.99999f);
    // The set-up's own move was reported and ignored; the flag waits for a real press.
    EXPECT_TRUE(MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume);
    EXPECT_EQ(camera->captures, 0);

    press(false);
    EXPECT_FALSE(MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume);
    EXPECT_EQ(camera->captures, 1);
    EXPECT_FLOAT_EQ(volume(), 0.99999f);

    // At the bottom the level moves just above it.
    TearDown();
    start(0.0f);
    EXPECT_FLOAT_EQ(volume(), 0.00001f);
    press(true);
    EXPECT_EQ(camera->captures, 1);
    EXPECT_FLOAT_EQ(volume(), 0.00001f);
}

TEST_F(VolumeCaptureTest, ReportsThatAreNotPressesDoNothing) {
    const auto report = [&](std::optional<double> newLevel, std::optional<double> oldLevel) {
        capture::KeyValueChange change{"outputVolume", std::nullopt, std::nullopt};
        if (newLevel) change.newValue = foundation::Value(*newLevel);
        if (oldLevel) change.oldValue = foundation::Value(*oldLevel);
        camera->outputVolumeChanged(change);
        dispatch::Clock::advance(0);
    };
    // The starting level, whatever it came from; a report missing either level.
    report(0.5, 0.9);
    report(0.7, std::nullopt);
    report(std::nullopt, 0.5);
    EXPECT_EQ(camera->captures, 0);

    // While the set-up's move may still be reported, the edge levels are not presses.
    MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume = true;
    report(0.99999, 0.5);
    report(0.00001, 0.5);
    EXPECT_EQ(camera->captures, 0);
    EXPECT_TRUE(MainViewControllerPeer::volumeCapture(*camera).isAdjustingInitialVolume);
}

TEST_F(VolumeCaptureTest, AReportFromAnotherThreadIsHandledOnTheMainQueue) {
    const auto queue = dispatch::Queue::serial("volume reports");
    queue->async([] { capture::AudioSession::shared()->simulateVolumeButtonPress(true); });
    queue->wait();
    EXPECT_EQ(camera->captures, 0);
    dispatch::Clock::advance(0);
    EXPECT_EQ(camera->captures, 1);
    dispatch::Clock::advance(0);
    EXPECT_FLOAT_EQ(volume(), 0.5f);
}

TEST_F(VolumeCaptureTest, WithoutTheVolumeViewEveryPressStillFires) {
    MainViewControllerPeer::volumeCapture(*camera).volumeView->removeFromSuperview();
    MainViewControllerPeer::volumeCapture(*camera).volumeView.reset();
    press(true);
    press(true);
    EXPECT_EQ(camera->captures, 2);
    // Nothing puts the level back.
    EXPECT_FLOAT_EQ(volume(), 0.625f);

    // A volume view whose slider is gone does not put it back either.
    MainViewControllerPeer::volumeCapture(*camera).volumeView = capture::VolumeView::make();
    MainViewControllerPeer::volumeCapture(*camera).volumeView->slider()->removeFromSuperview();
    press(false);
    EXPECT_EQ(camera->captures, 3);
    EXPECT_FLOAT_EQ(volume(), 0.5625f);
}

}  // namespace

// At launch the application becomes active while the session queue configures the camera: the
// volume buttons are armed with the starting level whichever of the two comes first.
TEST_F(VolumeCaptureTest, TheLaunchArmsTheButtonsWhicheverQueueRunsFirst) {
    for (const bool sessionQueueFirst : {false, true}) {
        SCOPED_TRACE(sessionQueueFirst ? "session queue first" : "becoming active first");
        TearDown();
        capture::AudioSession::shared()->setSystemOutputVolume(0.25f);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-classic"));
        camera = std::make_shared<CountingCamera>();

        // The session queue is held until the application has become active, or let run first.
        std::promise<void> gate;
        if (!sessionQueueFirst) MainViewControllerPeer::sessionQueue(*camera)->async([opened = gate.get_future().share()] { opened.wait(); });
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(camera);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        if (sessionQueueFirst) drainCameraQueues(*camera);
        camera->applicationDidBecomeActive();
        gate.set_value();
        drainCameraQueues(*camera);

        EXPECT_FLOAT_EQ(MainViewControllerPeer::volumeCapture(*camera).initialVolume, 0.25f);
        EXPECT_TRUE(MainViewControllerPeer::volumeSnapPossible(*camera));
        press(true);
        EXPECT_EQ(camera->captures, 1);
        EXPECT_FLOAT_EQ(volume(), 0.25f);
        press(false);
        EXPECT_EQ(camera->captures, 2);
        EXPECT_FLOAT_EQ(volume(), 0.25f);
    }
}
}  // namespace volume_capture_tests
