// The camera reset: from any manual state back to continuous automatic focus, exposure and white
// balance at the centre, no bias and no zoom, without a refused write; the exposure screen's bias
// back to the middle; nothing while the camera roll or the settings cover the camera.
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_roll/CameraRollVC.h"
#include "common/SettingsKey.h"
#include "manual_screens/ExposureScreenVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "settings/SettingsNC.h"
#include "platform/capture/MediaTime.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace camera_reset_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// Collects the text of each logged line while it lives, by putting its own sink in place of the
// current one. The lines are not passed on to the earlier sink. The sink holds `this`, so the
// recorder must stay where it was built; its mutex already rules out copies.
class LogRecorder {
public:
    LogRecorder() {
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) {
            std::lock_guard lock(mutex_);
            lines_.push_back(text);
        });
    }
    // The earlier sink goes back before the members are destroyed, so later log lines don't reach
    // a dead mutex or vector.
    ~LogRecorder() { foundation::setLogSink(previous_); }
    // Returns a copy made under the lock, so a matcher can walk it while another thread still
    // logs.
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    foundation::LogSink previous_;
};

class CameraResetTest : public ::testing::Test {
protected:
    // The video permission is granted before the controller is built and started, so the start
    // finds it already decided.
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        controller = std::make_shared<MainViewController>();
        window = startCamera(controller);
    }
    // Lets go of the window first, then the controller, then the harness they ran in. The
    // permission and the devices are shared by the whole process, so they are put back last, with
    // no controller left to use them.
    void TearDown() override {
        window.reset();
        controller.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // The main-queue guard, the session step, the interface step.
    void reset() {
        // The wait drains the session queue, then a clock step of zero runs what is due now
        // without letting time pass. A zoom ramp started by the reset is therefore still under way
        // when this returns, and callers that need its end must advance the clock themselves.
        controller->resetCurrentCamera();
        MainViewControllerPeer::sessionQueue(*controller)->wait();
        dispatch::Clock::advance(0);
    }

    // Applies a manual state to the device under its lock; every write must be taken.
    static void manual(capture::Device& device, const std::function<void(capture::Device&)>& state) {
        ASSERT_TRUE(device.lockForConfiguration());
        state(device);
        device.unlockForConfiguration();
        // An ASSERT here leaves just this helper, not the calling test. The empty list also gives
        // a clean start: a refused write found later in the test came after this state was set.
        ASSERT_THAT(device.refusedWrites(), ::testing::IsEmpty());
    }

    // Compares exactly, without a tolerance, and goes on after a mismatch so that one run shows
    // each setting that differs. The zoom reaches 1 at the end of its ramp, so advance the clock
    // before calling this.
    static void expectAutomatic(const capture::Device& device) {
        EXPECT_EQ(device.focusMode(), capture::FocusMode::continuousAutoFocus);
        EXPECT_EQ(device.exposureMode(), capture::ExposureMode::continuousAutoExposure);
        EXPECT_EQ(device.whiteBalanceMode(), capture::WhiteBalanceMode::continuousAutoWhiteBalance);
        EXPECT_EQ(device.focusPointOfInterest(), (gfx::Point{0.5, 0.5}));
        EXPECT_EQ(device.exposurePointOfInterest(), (gfx::Point{0.5, 0.5}));
        EXPECT_EQ(device.exposureTargetBias(), 0.0f);
        EXPECT_EQ(device.videoZoomFactor(), 1.0);
        EXPECT_THAT(device.refusedWrites(), ::testing::IsEmpty());
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> controller;
    std::shared_ptr<ui::Window> window;
};

// The cases share one device and run one after the other, so each starts from what the previous
// reset left. A case that fails can make the next ones fail too.
TEST_F(CameraResetTest, EveryManualStateEndsAutomatic) {
    using State = std::function<void(capture::Device&)>;
    struct Case {
        const char* name;
        State state;
    };
    const State lockedFocus = [](capture::Device& d) { d.setFocusModeLocked(0.2f); };
    const State customExposure = [](capture::Device& d) {
        d.setExposureModeCustom(capture::MediaTime::fromSeconds(0.01), 400);
    };
    const State lockedWhiteBalance = [](capture::Device& d) { d.setWhiteBalanceModeLocked({2.0f, 1.0f, 1.5f}); };
    const State bias = [](capture::Device& d) { d.setExposureTargetBias(1.5f); };
    const State zoom = [](capture::Device& d) { d.setVideoZoomFactor(3.0); };
    const State points = [](capture::Device& d) {
        d.setFocusPointOfInterest({0.2, 0.8});
        d.setExposurePointOfInterest({0.9, 0.1});
    };
    // These modes are automatic but not continuous, so a reset that looked just for locked or
    // custom modes would pass them by.
    const State onceOnly = [](capture::Device& d) {
        d.setFocusMode(capture::FocusMode::autoFocus);
        d.setExposureMode(capture::ExposureMode::autoExpose);
        d.setWhiteBalanceMode(capture::WhiteBalanceMode::autoWhiteBalance);
    };
    const Case cases[] = {
        {"focus locked at a lens position", lockedFocus},
        {"custom exposure", customExposure},
        {"white balance locked with gains", lockedWhiteBalance},
        {"exposure bias", bias},
        {"zoom", zoom},
        {"points of interest", points},
        {"once-only automatic modes", onceOnly},
        {"everything at once",
         [&](capture::Device& d) {
             // `onceOnly` is left out because its three modes would replace the locked and custom
             // ones set just before.
             for (const auto& s : {lockedFocus, customExposure, lockedWhiteBalance, bias, zoom, points}) s(d);
         }},
    };
    auto& device = *controller->videoDevice;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manual(device, c.state);
        reset();
        // The zoom ramps over the clock.
        dispatch::Clock::advance(1.0);
        expectAutomatic(device);
    }
}

TEST_F(CameraResetTest, EveryCameraOfThePhoneEndsAutomatic) {
    for (const auto& device : capture::Device::allDevices()) {
        SCOPED_TRACE(device->uniqueID());
        controller->changeCamera(device, device->position(), 1.0);
        // Changing the camera passes work between the session queue and the main queue, so one
        // drain of each may not be enough; the rounds alternate until the change has gone through.
        for (int round = 0; round < 3; ++round) {
            MainViewControllerPeer::sessionQueue(*controller)->wait();
            dispatch::Clock::advance(0);
        }
        // Stops here if the change did not take, since the reset acts on the controller's current
        // camera and the checks below would look at another one.
        ASSERT_EQ(controller->videoDevice, device);
        manual(*device, [](capture::Device& d) {
            // What every camera takes: virtual cameras keep no custom lens position, exposure
            // or gains.
            d.setFocusMode(capture::FocusMode::locked);
            d.setExposureMode(capture::ExposureMode::locked);
            d.setWhiteBalanceMode(capture::WhiteBalanceMode::locked);
            // The bias is below zero here, where the other tests use one above it. `manual` allows
            // no refused write, so this value and the zoom of 2.5 must lie within the range of
            // every camera in the list.
            d.setExposureTargetBias(-2);
            d.setFocusPointOfInterest({0.1, 0.1});
            d.setVideoZoomFactor(2.5);
        });
        // The runtime-visible name does the same.
        controller->resetAllCameraSettings();
        MainViewControllerPeer::sessionQueue(*controller)->wait();
        // This one step does two jobs: it runs the waiting interface work and carries the zoom
        // ramp from 2.5 to its end.
        dispatch::Clock::advance(1.0);
        expectAutomatic(*device);
    }
}

TEST_F(CameraResetTest, OnlyAZoomAboveOneRamps) {
    auto& device = *controller->videoDevice;
    manual(device, [](capture::Device& d) { d.setVideoZoomFactor(3.0); });
    reset();
    // Can be seen because `reset` moves the clock by zero: the ramp from 3 to 1 has begun and no
    // time has passed for it.
    EXPECT_TRUE(device.isRampingVideoZoom());
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(device.videoZoomFactor(), 1.0);

    // The second reset starts at a zoom of exactly 1, so there is nothing to ramp and the factor
    // stays as it is.
    reset();
    EXPECT_FALSE(device.isRampingVideoZoom());
    EXPECT_EQ(device.videoZoomFactor(), 1.0);
}

// The zoom comes back to 1 even on the second telephoto, whose factor the controller keeps: the
// reset does not make it another camera.
TEST_F(CameraResetTest, TheSecondTelephotoZoomsBackToOneAndStaysChosen) {
    const auto wide = capture::Device::deviceWithUniqueID("back-wide");
    ASSERT_NE(wide, nullptr);
    // The third argument becomes the controller's native zoom factor, which the assertion below
    // confirms as 2. It is kept apart from the device's own zoom factor, and the reset may change
    // just the latter.
    controller->changeCamera(wide, wide->position(), 2.0);
    for (int round = 0; round < 3; ++round) {
        MainViewControllerPeer::sessionQueue(*controller)->wait();
        dispatch::Clock::advance(0);
    }
    ASSERT_EQ(controller->videoDevice, wide);
    ASSERT_EQ(MainViewControllerPeer::nativeZoomFactor(*controller), 2.0);
    // Taken after the change of camera, so the comparison at the end covers the reset alone,
    // whatever the setting holds at this point.
    const auto stored = controller->settings->object(settings_key::nativeZoomFactor.key);

    reset();
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(wide->videoZoomFactor(), 1.0);
    EXPECT_EQ(MainViewControllerPeer::nativeZoomFactor(*controller), 2.0);
    EXPECT_EQ(controller->settings->object(settings_key::nativeZoomFactor.key), stored);
}

// Without a camera the reset touches nothing and leaves the screens alone.
TEST_F(CameraResetTest, WithoutACameraNothingHappens) {
    // Keeps a reference of its own, so the device can still be checked once the controller has
    // dropped it.
    const auto device = controller->videoDevice;
    manual(*device, [](capture::Device& d) { d.setVideoZoomFactor(3.0); });
    controller->videoDevice.reset();
    // Any value but 1 would do: a reset that put the factor back to 1 without a camera would show
    // in the check below.
    MainViewControllerPeer::nativeZoomFactor(*controller) = 2.0;
    reset();
    // A full second passes, so a ramp started by mistake would have moved the zoom away from 3.
    dispatch::Clock::advance(1.0);
    EXPECT_FALSE(device->isRampingVideoZoom());
    EXPECT_EQ(device->videoZoomFactor(), 3.0);
    EXPECT_EQ(MainViewControllerPeer::nativeZoomFactor(*controller), 2.0) << "the chosen lens stays";
    // The factor and the camera are given back so that the teardown meets a controller in its
    // usual state.
    MainViewControllerPeer::nativeZoomFactor(*controller) = 1.0;
    controller->videoDevice = device;
}

TEST_F(CameraResetTest, TheExposureScreenShowsNoBiasWithItsRulerInTheMiddle) {
    const auto screen = MainViewControllerPeer::exposureScreenVC(*controller);
    ASSERT_NE(screen, nullptr);
    struct Case {
        ActivePreviewViewController active;
        // Whether the screen's own bias and ruler go back with the device's. They do with the
        // default or the exposure screen active; with focus or white balance active the device is
        // reset but the screen keeps its values.
        bool follows;
    };
    for (const auto& c : {Case{ActivePreviewViewController::defaultVC, true}, Case{ActivePreviewViewController::exposureVC, true},
                          Case{ActivePreviewViewController::focusVC, false},
                          Case{ActivePreviewViewController::whiteBalanceVC, false}}) {
        SCOPED_TRACE(static_cast<int>(c.active));
        controller->activePreviewVC = c.active;
        screen->setExposureBias(1.5f);
        screen->adjusterContainerView()->setFrame({0, 0, 40, 300});
        screen->adjusterView()->setAlpha(1);
        // The container is 300 high, so its middle is 150. Starting at 60 keeps the two outcomes
        // apart: 150 if the ruler follows, 60 if it was left alone. Each round sets this again
        // because an earlier one may have moved it.
        screen->adjusterView()->layer()->setPosition({20, 60});
        manual(*controller->videoDevice, [](capture::Device& d) { d.setExposureTargetBias(1.5f); });
        reset();
        dispatch::Clock::advance(0.5);
        EXPECT_EQ(controller->videoDevice->exposureTargetBias(), 0.0f);
        EXPECT_EQ(screen->exposureBias(), c.follows ? 0.0f : 1.5f);
        EXPECT_EQ(screen->adjusterView()->layer()->position().y, c.follows ? screen->adjusterContainerView()->bounds().height() / 2 : 60);
    }
}

TEST_F(CameraResetTest, NothingWhileTheCameraRollOrTheSettingsCoverTheCamera) {
    auto& device = *controller->videoDevice;
    // Held for the whole test, so the controller's reference to it stays filled until the loop
    // clears it.
    const auto settingsSheet = std::make_shared<SettingsNC>();
    struct Case {
        const char* name;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"camera roll", [&] { controller->cameraRollVC = std::make_shared<CameraRollVC>(); }},
        {"settings", [&] { MainViewControllerPeer::settingsVC(*controller) = settingsSheet; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus lock and the tracking flag are the two witnesses: an uncovered reset changes
        // both, as the end of the test shows, so finding both unchanged means the request was
        // dropped.
        manual(device, [](capture::Device& d) { d.setFocusModeLocked(0.3f); });
        std::atomic_ref<bool>(controller->isSubjectTracking).store(true);  // as the main queue writes it
        c.cover();
        reset();
        dispatch::Clock::advance(1.0);
        EXPECT_EQ(device.focusMode(), capture::FocusMode::locked);
        EXPECT_TRUE(controller->isSubjectTracking);
        // Clears both covers, whichever was set, so the next case is covered by its own screen
        // alone. The focus stays locked, which leaves the last reset something to undo.
        controller->cameraRollVC.reset();
        MainViewControllerPeer::settingsVC(*controller).reset();
    }
    // Uncovered, the same request resets and ends the tracking.
    reset();
    EXPECT_EQ(device.focusMode(), capture::FocusMode::continuousAutoFocus);
    EXPECT_FALSE(controller->isSubjectTracking);
}

TEST_F(CameraResetTest, ACameraThatCannotBeLockedKeepsItsStateAndTheScreenItsBias) {
    auto& device = *controller->videoDevice;
    manual(device, [](capture::Device& d) {
        d.setFocusModeLocked(0.3f);
        d.setExposureTargetBias(1.0f);
    });
    MainViewControllerPeer::exposureScreenVC(*controller)->setExposureBias(1.0f);
    // Set after `manual`, which needs the lock itself. From here until it is cleared, the reset
    // cannot lock the device.
    device.setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
    LogRecorder log;
    reset();
    dispatch::Clock::advance(0.5);
    device.setLockFailure(std::nullopt);
    EXPECT_EQ(device.focusMode(), capture::FocusMode::locked);
    EXPECT_EQ(device.exposureTargetBias(), 1.0f);
    // The screen still shows 1, the same as the device: its bias must not go to 0 when the
    // device's could not.
    EXPECT_EQ(MainViewControllerPeer::exposureScreenVC(*controller)->exposureBias(), 1.0f);
    // Matches the start of the line alone, since the text after the colon comes from the error.
    EXPECT_THAT(log.lines(), ::testing::Contains(::testing::StartsWith("Could not lock device for configuration: ")));
    EXPECT_THAT(device.refusedWrites(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace camera_reset_tests
