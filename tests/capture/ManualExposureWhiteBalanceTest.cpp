// The exposure, ISO-and-duration and white-balance screens' device routines: what the camera sees
// of every drag, crown turn and one-shot (one lock, the writes, one unlock, nothing refused), a
// drag whose lock failed, a one-shot in the middle of a drag, what the frames show of ISO,
// duration and presets, the gain clamp and the temperature and tint read back, tap to expose and
// the reset of exposure.
#include "camera_screen/FileFormatModel.h"
#include "tests/support/MainViewControllerPeer.h"
#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/PreviewScreenButton.h"
#include "tests/support/LogCapture.h"
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_screen/ShutterButton.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Error.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/capture/MediaTime.h"
#include "platform/foundation/Log.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "manual_screens/ControlStripView.h"
#include "preview/LevelOverlay.h"
#include "preview/PreviewView.h"
#include "platform/gfx/AffineTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace manual_exposure_white_balance_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::layoutProfile;
using testing_support::loadProfile;
using Calls = std::vector<std::string>;

// A camera that counts what it asks of the shared tap mark.
class MarkCamera : public MainViewController {
public:
    // The override doesn't call the base class, so a removal changes nothing here except the
    // count. Tests that check the count set it back to 0 first, which makes the number read
    // afterwards belong to one step alone.
    void removeTapFocusShape() override { ++tapMarkRemovals; }
    int tapMarkRemovals = 0;
};

// Channel means are on the frame's 0 to 255 byte scale. The luminance weights add up to 1, so
// luminance stays on that scale too: a grey of 100 in each channel gives 30 + 59 + 11 = 100. The
// bounds in the ISO and duration test rely on this.
struct MeanColour {
    double red = 0, green = 0, blue = 0;
    double luminance() const { return 0.3 * red + 0.59 * green + 0.11 * blue; }
};

class ManualExposureWhiteBalanceTest : public ::testing::Test {
protected:
    // The harness is made before the camera and outlives it. The same device object serves as the
    // camera's videoDevice, as its input and as the tests' own handle, so a write made through the
    // camera can be read back through `device`. Clearing the calls last keeps anything recorded
    // during set-up out of a test's first list.
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MarkCamera>();
        device = capture::Device::deviceWithUniqueID("back-wide");
        camera->videoDevice = device;
        MainViewControllerPeer::videoDeviceInput(*camera) = capture::DeviceInput::make(device);
        device->clearConfigurationCalls();
    }
    // The wait lets blocks still on the session queue finish while the camera exists. The camera
    // goes next, then the harness, and the devices are reset last, once neither can write to them,
    // so that exposure, gains or a lock failure left by one test don't reach the next.
    void TearDown() override {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // The session queue's work done, then what the camera was asked, from the start or the last call.
    Calls takeCalls() {
        // The camera's routines do their device work on the session queue, so without the wait the
        // list could be read half filled. `auto` makes a copy, which is why clearing the device's
        // list on the next line doesn't empty the result.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        auto calls = device->configurationCalls();
        device->clearConfigurationCalls();
        return calls;
    }
    // The gray card over the white-balance screen, in a window of its own (the card closes only
    // while it is on screen), with its overlay presented over the preview.
    struct ShownGrayCard {
        // The test must keep this struct while it works with the card: its shared pointers hold
        // the window, the screen and the card alive.
        std::shared_ptr<ui::Window> window;
        std::shared_ptr<WhiteBalanceScreenVC> screen;
        std::shared_ptr<ManualWBScreenVC> grayCard;
    };
    // The wiring follows the path a close takes: the card's delegate is the screen and the
    // screen's delegate is the camera. The card has to be the screen's child, its subview and its
    // manualWBVC, because the tests check that closing clears the last two. The container gets its
    // 390 by 520 frame before the overlay is presented, since the overlay takes its size from the
    // container.
    ShownGrayCard showGrayCard() {
        MainViewControllerPeer::whiteBalanceScreenVC(*camera) = std::make_shared<WhiteBalanceScreenVC>();
        ShownGrayCard shown{ui::Window::make(), MainViewControllerPeer::whiteBalanceScreenVC(*camera),
                            std::make_shared<ManualWBScreenVC>()};
        shown.screen->setDelegate(camera);
        shown.window->setRootViewController(shown.screen);
        shown.window->makeKeyAndVisible();
        shown.grayCard->delegate = shown.screen;
        shown.screen->addChild(shown.grayCard);
        shown.screen->view()->addSubview(shown.grayCard->view());
        shown.screen->setManualWBVC(shown.grayCard);
        camera->previewContainerView->setFrame({0, 0, 390, 520});
        camera->presentManualWhiteBalanceOverlay();
        return shown;
    }
    // The device's completions and the main queue's follow-ups.
    void settle() {
        // The order matters. The writes must have reached the device before the clock moves, or
        // their completions would not yet be scheduled. The 0.2 s step lets those completions fall
        // due, and the step of 0 then runs what they posted without moving time on.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.2);
        dispatch::Clock::advance(0);
    }
    // This renders what the device's present settings would show, so the caller must have waited
    // for the session queue first. Every other argument is fixed, so two results differ only
    // through the device settings.
    MeanColour meanOfFrame() const {
        const auto frame = capture::SceneSimulator::shared().render(device->frameSettings(), 48, 64,
                                                                    capture::VideoOrientation::portrait, false, 7);
        MeanColour mean;
        for (int y = 0; y < frame->height(); ++y) {
            const std::uint8_t* row = frame->row(y);
            // The row pointer is fetched again for each line, so padding at the end of a row would
            // do no harm. A pixel takes four bytes in the order blue, green, red and a fourth that
            // is skipped: pixel x = 2 has its blue at byte 8 and its red at byte 10.
            for (int x = 0; x < frame->width(); ++x) {
                mean.blue += row[4 * x];
                mean.green += row[4 * x + 1];
                mean.red += row[4 * x + 2];
            }
        }
        // The sums become means here. Converting the width to double first makes the product a
        // double, and a frame of the 48 by 64 asked for gives 3072 pixels.
        const double count = double(frame->width()) * frame->height();
        return {mean.red / count, mean.green / count, mean.blue / count};
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MarkCamera> camera;
    std::shared_ptr<capture::Device> device;
};

TEST_F(ManualExposureWhiteBalanceTest, EveryPathLocksOnceWritesAndUnlocksOnceWithNothingRefused) {
    // `expected` is the whole sequence in order, so an additional write, a second lock or a
    // changed order fails the case just as a missing call does.
    struct Case {
        const char* name;
        std::function<void(MainViewController&)> run;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"bias drag or crown",
         [](MainViewController& c) {
             // Two bias writes share one lock, and the switch of subject-area monitoring shows up
             // once, ahead of the first of them, however many writes the drag makes. The one-shot
             // in the next case leaves the same trace with a single bias.
             c.exposureScreenLockDevice();
             c.setExposureTargetBiasWhileLocked(0.5f);
             c.setExposureTargetBiasWhileLocked(-1.0f);
             c.exposureScreenUnlockDevice();
         },
         {"lock", "subjectAreaChangeMonitoringEnabled", "exposureTargetBias", "exposureTargetBias", "unlock"}},
        {"bias", [](MainViewController& c) { c.setExposureTargetBias(1.0f); },
         {"lock", "subjectAreaChangeMonitoringEnabled", "exposureTargetBias", "unlock"}},
        {"exposure lock button", [](MainViewController& c) { c.exposureScreenSetExposureMode(capture::ExposureMode::locked); },
         {"lock", "exposureMode", "unlock"}},
        {"exposure unlock button", [](MainViewController& c) { c.exposureScreenSetExposureMode(capture::ExposureMode::continuousAutoExposure); },
         {"lock", "exposureMode", "exposurePointOfInterest", "unlock"}},
        {"ISO or duration drag or crown",
         [](MainViewController& c) {
             // ISO and duration travel together: each write leaves one "exposureMode" entry, not
             // one for the ISO and another for the duration. Two steps of the drag therefore give
             // two entries between the lock and the unlock.
             c.isoDurationScreenLockDevice();
             c.setCustomExposureWhileLocked(200, 1.0 / 125);
             c.setCustomExposureWhileLocked(400, 1.0 / 250);
             c.isoDurationScreenUnlockDevice();
         },
         {"lock", "exposureMode", "exposureMode", "unlock"}},
        {"custom exposure", [](MainViewController& c) { c.setCustomExposure(200, 1.0 / 125); },
         {"lock", "exposureMode", "unlock"}},
        {"custom mode", [](MainViewController& c) { c.setExposureMode(capture::ExposureMode::custom); },
         {"lock", "exposureMode", "exposurePointOfInterest", "unlock"}},
        {"auto exposure", [](MainViewController& c) { c.setExposureMode(capture::ExposureMode::continuousAutoExposure); },
         {"lock", "exposureMode", "exposurePointOfInterest", "unlock"}},
        {"locked exposure", [](MainViewController& c) { c.setExposureMode(capture::ExposureMode::locked); }, {"lock", "exposureMode", "unlock"}},
        {"white-balance drag or crown",
         [](MainViewController& c) {
             c.whiteBalanceScreenLockDevice();
             c.setWhiteBalanceWhileLocked(4000, 10);
             c.setWhiteBalanceWhileLocked(4500, -10);
             c.whiteBalanceScreenUnlockDevice();
         },
         {"lock", "deviceWhiteBalanceGains", "deviceWhiteBalanceGains", "unlock"}},
        {"white balance", [](MainViewController& c) { c.setWhiteBalance(6000, 20); },
         {"lock", "deviceWhiteBalanceGains", "unlock"}},
        {"preset", [](MainViewController& c) { c.setWhiteBalanceTemperature(3200); },
         {"lock", "deviceWhiteBalanceGains", "unlock"}},
        {"auto white balance", [](MainViewController& c) { c.setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance); },
         {"lock", "whiteBalanceMode", "unlock"}},
        {"gray card", [](MainViewController& c) { c.setGrayWorldWhiteBalance(); },
         {"lock", "deviceWhiteBalanceGains", "unlock"}},
        // A pinch's factors are kept within the device's range.
        {"exposure pinch",
         [](MainViewController& c) {
             // The 1e6 tests the upper end of the range. It still has to appear as a
             // videoZoomFactor write, which shows that the factor is brought into range and not
             // dropped, and the check on refused writes shows that the device accepted the result.
             c.exposureScreenZoomBegan();
             c.exposureScreenSetZoomFactor(2.0);
             c.exposureScreenSetZoomFactor(1e6);
             c.exposureScreenZoomEnded();
         },
         {"lock", "videoZoomFactor", "videoZoomFactor", "unlock"}},
        {"white-balance pinch",
         [](MainViewController& c) {
             // This is the lower end: 0.2 would zoom out past the full picture. One write is still
             // expected, and it must not be refused.
             c.whiteBalanceScreenZoomBegan();
             c.whiteBalanceScreenSetZoomFactor(0.2);
             c.whiteBalanceScreenZoomEnded();
         },
         {"lock", "videoZoomFactor", "unlock"}},
    };
    // All cases run on one camera, one after another, so each starts from the state the previous
    // one left. The refused writes aren't cleared between cases, so a refusal also shows in the
    // cases after it. The text after `<<` is evaluated only when the check fails, so front() is
    // not called on an empty list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.run(*camera);
        EXPECT_EQ(takeCalls(), c.expected);
        EXPECT_FALSE(device->isLockedForConfiguration());
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
        // Completions of this case may still cause calls once the clock moves. They are run here
        // and their traces thrown away, so that the next case's list starts with its own lock.
        settle();
        device->clearConfigurationCalls();
    }
}

// A failed lock is told on the console in the same words by every routine; only the ISO and
// duration screen's drag leaves off the full stop.
TEST_F(ManualExposureWhiteBalanceTest, ALockFailureIsToldInTheScreensWords) {
    // The expected lines are built from the same error object that the device is told to fail
    // with, so the test depends on the sentence around the description and not on the wording of
    // the description.
    const capture::Error error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess);
    const std::string withStop = "Could not lock device for configuration: " + error.description() + ".";
    struct Case {
        const char* name;
        std::function<void(MainViewController&)> run;
        std::string line;
    };
    const Case cases[] = {
        {"focus drag", [](MainViewController& c) { c.focusScreenLockDevice(); }, withStop},
        {"focus button", [](MainViewController& c) { c.lockFocus(); }, withStop},
        {"bias drag", [](MainViewController& c) { c.exposureScreenLockDevice(); }, withStop},
        {"bias", [](MainViewController& c) { c.setExposureTargetBias(0.5f); }, withStop},
        {"exposure lock button", [](MainViewController& c) { c.exposureScreenSetExposureMode(capture::ExposureMode::locked); },
         withStop},
        {"ISO or duration drag", [](MainViewController& c) { c.isoDurationScreenLockDevice(); },
         "Could not lock device for configuration: " + error.description()},
        {"custom exposure", [](MainViewController& c) { c.setCustomExposure(200, 1.0 / 125); }, withStop},
        {"ISO screen mode", [](MainViewController& c) { c.setExposureMode(capture::ExposureMode::continuousAutoExposure); },
         withStop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        // Only entries of level Error and above are kept, so ordinary log output doesn't disturb
        // the comparison. The sink holds a reference to `errors`, which lives for one turn of the
        // loop, so the previous sink must be back in place before the turn ends.
        const auto previous = foundation::setLogSink([&errors](foundation::LogLevel level, const std::string& text) {
            if (level >= foundation::LogLevel::Error) errors.push_back(text);
        });
        // The failure has to stay set until the session queue has run, because the attempt to lock
        // happens there. Clearing it before the wait could let the lock succeed, and then there
        // would be no line to compare.
        device->setLockFailure(error);
        c.run(*camera);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        device->setLockFailure(std::nullopt);
        foundation::setLogSink(previous);
        // Comparing with a vector of one line also checks that the failure is told once: a routine
        // that reported it twice, or reported a follow-on error, would fail here.
        EXPECT_EQ(errors, std::vector<std::string>{c.line});
        // The result is dropped on purpose. The call empties the device's list so that the traces
        // of this failure don't pile up over the cases.
        takeCalls();
    }
}

// The duration goes to the camera in nanoseconds: 1/8000 s is 125,000 of them.
TEST_F(ManualExposureWhiteBalanceTest, TheDurationReachesTheCameraInNanoseconds) {
    // 1/8000 s is 0.000125 s, and times 1,000,000,000 that is a whole number. A coarse timescale
    // would lose such a short exposure: in thousandths of a second it would be 0.125 of a unit,
    // which an integer value can't hold.
    camera->setCustomExposure(200, 1.0 / 8000);
    settle();
    EXPECT_EQ(device->exposureMode(), capture::ExposureMode::custom);
    EXPECT_EQ(device->exposureDuration().timescale(), 1'000'000'000);
    EXPECT_EQ(device->exposureDuration().value(), 125'000);
    EXPECT_FLOAT_EQ(device->ISO(), 200);
}

// A pinch on any of the three screens that zoom fades the grid and the level out while it runs
// and brings both back when it ends; without a level only the grid fades.
TEST_F(ManualExposureWhiteBalanceTest, APinchFadesTheGridAndTheLevelOnEachScreenThatZooms) {
    struct Case {
        const char* name;
        std::function<void(MainViewController&)> began, ended;
    };
    const std::vector<Case> cases = {
        {"focus", [](MainViewController& c) { c.focusScreenZoomBegan(); }, [](MainViewController& c) { c.focusScreenZoomEnded(); }},
        {"exposure", [](MainViewController& c) { c.exposureScreenZoomBegan(); },
         [](MainViewController& c) { c.exposureScreenZoomEnded(); }},
        {"white balance", [](MainViewController& c) { c.whiteBalanceScreenZoomBegan(); },
         [](MainViewController& c) { c.whiteBalanceScreenZoomEnded(); }},
    };
    // The layer is fetched once and used for all six pinches, so the test also relies on a pinch
    // changing the opacity of this same layer and not replacing it.
    const auto grid = MainViewControllerPeer::gridOverlayShapeLayer(*camera);
    ASSERT_TRUE(grid);
    // The second round sets the level to a null pointer, the state of a camera without a level.
    // Both ends of the pinch must cope with that, and the checks below read the level only when
    // there is one.
    for (const bool withLevel : {true, false}) {
        MainViewControllerPeer::levelOverlay(*camera) = withLevel ? LevelOverlay::make() : nullptr;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withLevel ? " with the level" : " without the level"));
            // The pinch ends without any zoom factor having been set in between, so the fades
            // depend on its beginning and end alone. settle() is needed after each, as it runs the
            // work that the call left on the session queue and the main queue.
            c.began(*camera);
            settle();
            EXPECT_EQ(grid->opacity(), 0);
            if (withLevel) {
                EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera)->opacity(), 0);
            }
            c.ended(*camera);
            settle();
            EXPECT_EQ(grid->opacity(), 1);
            if (withLevel) {
                EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera)->opacity(), 1);
            }
            // Beginning a pinch takes the device's lock and ending it gives the lock back. A lock
            // left over here would carry into the next screen's case.
            EXPECT_FALSE(device->isLockedForConfiguration());
        }
    }
}

TEST_F(ManualExposureWhiteBalanceTest, ADragWhoseLockFailedWritesNothingAndAOneShotInsideADragKeepsItsLock) {
    // The three steps are kept apart so that the test can put other work between them: a cleared
    // failure, another button's write, or a foreign lock and unlock.
    struct Drag {
        const char* name;
        std::function<void(MainViewController&)> lock, write, unlock;
    };
    const std::vector<Drag> drags = {
        {"bias", [](auto& c) { c.exposureScreenLockDevice(); }, [](auto& c) { c.setExposureTargetBiasWhileLocked(1); },
         [](auto& c) { c.exposureScreenUnlockDevice(); }},
        {"ISO and duration", [](auto& c) { c.isoDurationScreenLockDevice(); },
         [](auto& c) { c.setCustomExposureWhileLocked(300, 1.0 / 200); }, [](auto& c) { c.isoDurationScreenUnlockDevice(); }},
        {"white balance", [](auto& c) { c.whiteBalanceScreenLockDevice(); },
         [](auto& c) { c.setWhiteBalanceWhileLocked(5000, 5); }, [](auto& c) { c.whiteBalanceScreenUnlockDevice(); }},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        // The lock fails at the drag's start; the failure is gone by its writes.
        device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
        drag.lock(*camera);
        // Without this wait the failure might be cleared before the queued lock was tried, and the
        // drag would then start with a valid lock.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        device->setLockFailure(std::nullopt);
        drag.write(*camera);
        drag.unlock(*camera);
        // A single "lock failed" says three things: the lock was tried once, the write didn't try
        // again although a lock would now succeed, and the unlock left a lock it didn't hold
        // alone. This differs from the last part of the test, where a drag that did get its lock
        // takes it again.
        EXPECT_EQ(takeCalls(), Calls{"lock failed"});

        // A button pressed during a drag: its write goes under the drag's lock, which stays.
        drag.lock(*camera);
        drag.write(*camera);
        // The one-shot sits between two writes of the drag. If it unlocked the device when done,
        // the second write would have to lock again and the count of locks below would be 2.
        camera->setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
        drag.write(*camera);
        drag.unlock(*camera);
        const Calls calls = takeCalls();
        // The whole list isn't compared here, because the entries between the lock and the unlock
        // differ for the three kinds of drag. What must hold for all of them is one lock in total
        // and an unlock as the very last call.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "lock"), 1);
        EXPECT_EQ(calls.back(), "unlock");
        EXPECT_FALSE(device->isLockedForConfiguration());
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();

        // A step that locks and unlocks the device itself during a drag (a reset from the
        // router, a tap to focus) releases the drag's lock too: the drag's next write takes the
        // lock again rather than being refused.
        drag.lock(*camera);
        drag.write(*camera);
        // Using sync on the session queue puts the foreign lock and unlock after the drag's first
        // write, which is already queued, and before its second. An ASSERT inside the lambda
        // leaves only the lambda, not the test.
        MainViewControllerPeer::sessionQueue(*camera)->sync([&] {
            ASSERT_TRUE(device->lockForConfiguration());
            device->unlockForConfiguration();
        });
        drag.write(*camera);
        drag.unlock(*camera);
        // Called for its wait, and to empty the list for the next drag. The checks below would
        // otherwise read the device while the last write or the unlock was still queued.
        takeCalls();
        EXPECT_FALSE(device->isLockedForConfiguration());
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
    }
}

TEST_F(ManualExposureWhiteBalanceTest, LowerISOAndShorterDurationDarkenTheFrame) {
    // A middle exposure, well clear of the tone curve's clipping.
    const auto format = device->activeFormat();
    // Four times the lowest ISO leaves room to divide by 4 below and land exactly on the format's
    // minimum, still a value the device takes.
    const float iso = float(format->minISO() * 4);
    const double duration = 1.0 / 500;
    camera->setCustomExposure(iso, duration);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    const double reference = meanOfFrame().luminance();
    // These bounds are a precondition and not the thing under test. In a reference frame near
    // black or near white, clipping could hide the change in brightness, so the test stops here if
    // the simulated scene gives one.
    ASSERT_GT(reference, 40);
    ASSERT_LT(reference, 170);

    camera->setCustomExposure(iso / 4, duration);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    // A quarter of the exposure needn't give a quarter of the pixel value, because the tone curve
    // isn't linear. The bound is therefore loose: a reference of 100 must fall below 70.
    EXPECT_LT(meanOfFrame().luminance(), reference * 0.7);

    // The ISO goes back to its full value, so only the duration differs from the reference: 1/500
    // s becomes 1/2000 s. Together with the step before, this shows that each of the two darkens
    // the frame by itself.
    camera->setCustomExposure(iso, duration / 4);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_LT(meanOfFrame().luminance(), reference * 0.7);
    EXPECT_EQ(device->exposureMode(), capture::ExposureMode::custom);
    // The tolerance is one nanosecond, the unit in which the duration is sent to the device.
    EXPECT_NEAR(device->exposureDuration().seconds(), duration / 4, 1e-9);
    EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
}

TEST_F(ManualExposureWhiteBalanceTest, AWarmPresetTurnsTheFrameBluerAndMovesTheRulersOnceApplied) {
    MainViewControllerPeer::whiteBalanceScreenVC(*camera) = std::make_shared<WhiteBalanceScreenVC>();
    // The higher temperature is set first and settled, so that the rulers hold 7000 as a known
    // starting value before the second preset is applied.
    camera->setWhiteBalanceTemperature(7000);
    settle();
    const MeanColour shade = meanOfFrame();
    camera->setWhiteBalanceTemperature(3200);
    // Only the queue is waited for and the clock stays still. The gains have been written, so the
    // frame already shows the new colour, but the completion hasn't been reported. That gap lets
    // the test see the rulers still at 7000.
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    const MeanColour tungsten = meanOfFrame();
    // Correcting for warm light strengthens blue against red. The comparison uses the ratio of the
    // two, so a change in overall brightness can't pass for a change in colour. If the first frame
    // had a ratio of 1.0, the second would need more than 1.2.
    EXPECT_GT(tungsten.blue / tungsten.red, 1.2 * shade.blue / shade.red);
    EXPECT_EQ(device->whiteBalanceMode(), capture::WhiteBalanceMode::locked);
    // The rulers follow once the device reports the preset applied.
    EXPECT_EQ(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->wb(), 7000);
    settle();
    EXPECT_EQ(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->wb(), 3200);
    EXPECT_EQ(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->tint(), 0);
}

TEST_F(ManualExposureWhiteBalanceTest, TemperatureAndTintComeBackWithinOneUnit) {
    // The pairs cover low and high temperatures with negative, zero and positive tints. Setting a
    // pair turns it into three gains and reading it back reverses that, so a slip in either
    // direction, such as a tint of the wrong sign, shows up as more than one unit.
    const float values[][2] = {{2800, 0}, {3200, -40}, {4000, 25}, {5200, 0}, {6500, 60}, {8000, -20}};
    for (const auto& v : values) {
        SCOPED_TRACE(testing::Message() << v[0] << " K, tint " << v[1]);
        camera->setWhiteBalance(v[0], v[1]);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        EXPECT_NEAR(camera->currentWhiteBalanceTemperature(), v[0], 1.0);
        EXPECT_NEAR(camera->currentWhiteBalanceTint(), v[1], 1.0);
    }
    EXPECT_TRUE(device->refusedWrites().empty());
}

TEST_F(ManualExposureWhiteBalanceTest, GainsAreClampedIntoOneToTheMaximumGain) {
    const float maxGain = device->maxWhiteBalanceGain();
    // A light colour whose gains run past the maximum in one channel.
    float temperature = 0;
    // The maximum gain belongs to the device, so the test looks for a light that passes it instead
    // of fixing one. It asks the device's own conversion, which can return gains beyond the limit,
    // at 2000, 1900 and so on down to 1000, and stops at the first that goes over.
    for (float t = 2000; t >= 1000; t -= 100) {
        const auto gains = device->deviceWhiteBalanceGains(capture::WhiteBalanceTemperatureAndTintValues{t, -150});
        if (std::max({gains.redGain, gains.greenGain, gains.blueGain}) > maxGain) {
            temperature = t;
            break;
        }
    }
    // Zero stands for "none found", which is unambiguous because the search ends at 1000. Without
    // this check the test could go on with a light that needs no clamping.
    ASSERT_NE(temperature, 0) << "no light colour beyond the maximum gain";
    camera->setWhiteBalance(temperature, -150);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    const auto clamped = device->deviceWhiteBalanceGains();
    // The comparison is exact: the channel that ran over must sit at the maximum itself, not
    // merely below it.
    EXPECT_EQ(std::max({clamped.redGain, clamped.greenGain, clamped.blueGain}), maxGain);
    EXPECT_GE(std::min({clamped.redGain, clamped.greenGain, clamped.blueGain}), 1.0f);

    // A value that is not a number gives gains of 1.
    camera->setWhiteBalance(std::numeric_limits<float>::quiet_NaN(), 0);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_EQ(device->deviceWhiteBalanceGains(), (capture::WhiteBalanceGains{1, 1, 1}));
    EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
}

TEST_F(ManualExposureWhiteBalanceTest, GrayCardSetsTheGrayWorldGainsAndMovesTheRulersThere) {
    MainViewControllerPeer::whiteBalanceScreenVC(*camera) = std::make_shared<WhiteBalanceScreenVC>();
    // A bare layer stands in for the presented overlay, as only its fill colour matters here. The
    // opening, the pulse and the closing have tests of their own.
    MainViewControllerPeer::mwbOverlayShapeLayer(*camera) = layers::ShapeLayer::make();
    // The gray-world gains are read before the call, so the expected value can't be affected by
    // what the call writes.
    const auto expected = device->grayWorldDeviceWhiteBalanceGains();
    camera->setGrayWorldWhiteBalance();
    settle();
    EXPECT_EQ(device->deviceWhiteBalanceGains(), expected);
    // The rulers must show the temperature and tint of the gains the device really has. They are
    // worked out here from those gains with the device's own conversion, so the test needs no
    // fixed numbers for the scene.
    const auto values = device->temperatureAndTintValues(device->deviceWhiteBalanceGains());
    EXPECT_NEAR(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->wb(), values.temperature, 0.01);
    EXPECT_NEAR(MainViewControllerPeer::whiteBalanceScreenVC(*camera)->tint(), values.tint, 0.01);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera)->fillColor(), gfx::Color::fromWhite(0.5, 0.95));
}

TEST_F(ManualExposureWhiteBalanceTest, ExposureModesCentreThePointAndDropTheTapMarkOnlyWhenAutomaticOrCustom) {
    // `mode` is the number behind ExposureMode, cast when the call is made. `exposureScreen`
    // chooses between the two screens' routines, since both are held to the same rule: centring
    // the point and dropping the mark go together, and happen for continuous and custom but not
    // for locked or the one-time auto mode.
    struct Case {
        const char* name;
        bool exposureScreen;
        int mode;
        bool centred;
        int removals;
    };
    const Case cases[] = {
        {"exposure screen, locked", true, 0, false, 0},
        {"exposure screen, continuous", true, 2, true, 1},
        {"ISO screen, locked", false, 0, false, 0},
        {"ISO screen, auto", false, 1, false, 0},
        {"ISO screen, continuous", false, 2, true, 1},
        {"ISO screen, custom", false, 3, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a point away from the centre, written directly under a lock of the
        // test's own. Without it, a case that must leave the point alone would look the same as
        // one that centres it.
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setExposurePointOfInterest({0.2, 0.7}));
        device->unlockForConfiguration();
        camera->tapMarkRemovals = 0;
        if (c.exposureScreen)
            camera->exposureScreenSetExposureMode(static_cast<capture::ExposureMode>(c.mode));
        else
            camera->setExposureMode(static_cast<capture::ExposureMode>(c.mode));
        settle();
        EXPECT_EQ(static_cast<int>(device->exposureMode()), c.mode);
        EXPECT_EQ(device->exposurePointOfInterest(), (c.centred ? gfx::Point{0.5, 0.5} : gfx::Point{0.2, 0.7}));
        EXPECT_EQ(camera->tapMarkRemovals, c.removals);
    }
}

TEST_F(ManualExposureWhiteBalanceTest, TapToExposeMovesTheTapMarkExceptInTheBracketMode) {
    camera->previewView->setFrame({0, 0, 300, 400});
    MainViewControllerPeer::tapFocusExposeShapeLayer(*camera) = layers::ShapeLayer::make();
    MainViewControllerPeer::tapFocusExposeShapeLayer(*camera)->setPosition({10, 10});
    // Runs whatever the set-up above left on the main queue, so that nothing pending can move the
    // mark later and be taken for the effect of a tap.
    dispatch::Clock::advance(0);
    // The order is needed. The mark is placed at (10, 10) once, before the loop, and mode 5 must
    // leave it there. If mode 1 ran first, the mark would already be at the tap and the check for
    // mode 5 would fail.
    for (int shootingMode : {5, 1}) {
        SCOPED_TRACE(shootingMode);
        camera->shootingModeModel().set(*shooting_mode::fromNumber(shootingMode), false);
        // The two modes tap at different places, 60 and 240 across a view 300 wide, so the second
        // round can't pass on an exposure point left by the first.
        const gfx::Point tap{shootingMode == 5 ? 60.0 : 240.0, 100};
        camera->exposureScreenTapToExpose(tap);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        // The expected point comes from the preview layer's own conversion from view to device
        // coordinates, so the test holds whatever the rotation or cropping of the preview. It
        // needs the 300 by 400 frame set above.
        const auto expectedPoint = camera->previewView->videoPreviewLayer()->captureDevicePointOfInterestForPoint(tap);
        EXPECT_EQ(device->exposurePointOfInterest(), expectedPoint);
        EXPECT_FALSE(device->isSubjectAreaChangeMonitoringEnabled());
        EXPECT_EQ(MainViewControllerPeer::tapFocusExposeShapeLayer(*camera)->position(), (shootingMode == 5 ? gfx::Point{10, 10} : tap));
    }
}

TEST_F(ManualExposureWhiteBalanceTest, ResetEndsTrackingAndBringsBiasModeCentreAndZoomBack) {
    // The two zooms give two different lists of calls: at 2.0 the reset also writes the zoom
    // factor, while at 1.0 there is nothing to bring back and the write is left out.
    for (double zoom : {2.0, 1.0}) {
        SCOPED_TRACE(zoom);
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setExposureTargetBias(1.5f));
        ASSERT_TRUE(device->setExposureMode(capture::ExposureMode::locked));
        ASSERT_TRUE(device->setExposurePointOfInterest({0.1, 0.9}));
        ASSERT_TRUE(device->setVideoZoomFactor(zoom));
        device->unlockForConfiguration();
        // The lock and the four writes just made by the test are in the device's list as well.
        // They are cleared so that the list compared below starts with the reset's own lock.
        device->clearConfigurationCalls();
        std::atomic_ref<bool>(camera->isSubjectTracking).store(true);  // as the main queue writes it
        camera->tapMarkRemovals = 0;
        camera->resetExposure();
        // Read straight after the call, with no wait and no clock step: ending the tracking and
        // dropping the tap mark happen inside resetExposure() itself. Only the device writes go
        // through the session queue, which takeCalls() waits for.
        EXPECT_FALSE(camera->isSubjectTracking);
        EXPECT_EQ(camera->tapMarkRemovals, 1);
        Calls expected{"lock", "exposureTargetBias", "exposureMode", "exposurePointOfInterest"};
        if (zoom > 1) expected.push_back("videoZoomFactor");
        expected.push_back("unlock");
        EXPECT_EQ(takeCalls(), expected);
        settle();
        EXPECT_EQ(device->exposureTargetBias(), 0);
        EXPECT_EQ(device->exposureMode(), capture::ExposureMode::continuousAutoExposure);
        EXPECT_EQ(device->exposurePointOfInterest(), (gfx::Point{0.5, 0.5}));
        EXPECT_EQ(device->videoZoomFactor(), 1.0);
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
    }
}

// A control strip with `count` buttons, as the notched phone's layout has it.
std::shared_ptr<ControlStripView> stripWith(std::size_t count) {
    // The tests address the strip's buttons by their place among the view's subviews, so the
    // number of buttons and the order in which they are added are all that matters here.
    auto strip = std::make_shared<ControlStripView>();
    for (std::size_t i = 0; i < count; ++i) strip->view()->addSubview(std::make_shared<ui::Button>());
    return strip;
}

std::vector<bool> hiddenStates(const std::shared_ptr<ControlStripView>& strip) {
    std::vector<bool> hidden;
    for (const auto& button : strip->view()->subviews()) hidden.push_back(button->isHidden());
    return hidden;
}

// Each of the two helpers needs both signs to agree. A button that is faded out but still takes
// touches is neither `shown` nor `gone`, so a half-finished change fails whichever of the two is
// expected.
bool shown(const std::shared_ptr<ui::View>& button) { return button->alpha() == 1 && button->isUserInteractionEnabled(); }
bool gone(const std::shared_ptr<ui::View>& button) { return button->alpha() == 0 && !button->isUserInteractionEnabled(); }

TEST_F(ManualExposureWhiteBalanceTest, ScreensOfferWhatTheCameraCanDoAndBlockTheRulersOtherwise) {
    const auto wide = device;
    const auto dual = capture::Device::deviceWithUniqueID("back-dual");
    // The virtual device is the one whose rulers have to be blocked in this test. Asserting its
    // kind first separates a wrong device set-up from a fault in the screens' controls.
    ASSERT_TRUE(dual && dual->isVirtualDevice());
    auto iso = std::make_shared<IsoDurationScreenVC>(false);
    auto wb = std::make_shared<WhiteBalanceScreenVC>();

    // Elsewhere than a notched phone: the screens' own buttons.
    camera->isNotchedPhone = false;
    camera->videoDevice = dual;
    // The screen's view takes touches again afterwards, whatever it did before.
    iso->view()->setUserInteractionEnabled(false);
    testsupport::LogCapture::begin();
    camera->configureIsoDurationScreenControls(*iso);
    // The log lines tell which way the routine went: 1 then 3 for the camera that can't set a
    // custom exposure, 1 then 2 for the one that can. The text is compared exactly, so it can't be
    // reworded or reordered without changing this test.
    EXPECT_EQ(testsupport::LogCapture::end(), "Split Screen Check 1\nSplit Screen Check 3\n");
    EXPECT_TRUE(iso->view()->isUserInteractionEnabled());
    camera->configureWhiteBalanceScreenControls(*wb);
    EXPECT_FALSE(iso->isoPanGesture()->isEnabled());
    EXPECT_FALSE(iso->durationPanGesture()->isEnabled());
    EXPECT_TRUE(gone(iso->isoAutoLockButton()) && gone(iso->durationAutoLockButton()));
    // Turning the rulers' own recognizers off is only half of it. A further pan recognizer must
    // exist on each screen, and it is what the later part of the test expects to be taken away
    // again.
    EXPECT_TRUE(iso->adjusterRestrictPanGesture());
    EXPECT_FALSE(wb->panGesture()->isEnabled());
    EXPECT_TRUE(gone(wb->horizontalPickerButton()) && gone(wb->wbManualButton()));
    EXPECT_TRUE(shown(wb->lockUnlockButton()));
    ASSERT_TRUE(wb->adjusterRestrictPanGesture());
    // The blocker is kept so that it can be looked for after the screen has let go of it. A null
    // adjusterRestrictPanGesture() alone wouldn't show that the recognizer had also left the view,
    // where it could still catch touches.
    const auto blocker = wb->adjusterRestrictPanGesture();

    // Back to a camera that can: everything returns and the blockers go.
    camera->videoDevice = wide;
    testsupport::LogCapture::begin();
    camera->configureIsoDurationScreenControls(*iso);
    EXPECT_EQ(testsupport::LogCapture::end(), "Split Screen Check 1\nSplit Screen Check 2\n");
    camera->configureWhiteBalanceScreenControls(*wb);
    EXPECT_TRUE(iso->isoPanGesture()->isEnabled() && iso->durationPanGesture()->isEnabled());
    EXPECT_TRUE(shown(iso->isoAutoLockButton()) && shown(iso->durationAutoLockButton()) && shown(iso->allAutoButton()));
    EXPECT_EQ(iso->adjusterRestrictPanGesture(), nullptr);
    EXPECT_TRUE(wb->panGesture()->isEnabled());
    EXPECT_TRUE(shown(wb->horizontalPickerButton()) && shown(wb->wbManualButton()));
    EXPECT_EQ(wb->adjusterRestrictPanGesture(), nullptr);
    const auto& recognizers = wb->view()->gestureRecognizers();
    EXPECT_EQ(std::find(recognizers.begin(), recognizers.end(), blocker), recognizers.end());

    // On a notched phone the strip's buttons, by their place.
    camera->isNotchedPhone = true;
    camera->videoDevice = dual;
    camera->controlStripView = stripWith(5);
    // The first button is hidden beforehand so that a write to it would show. It must still be
    // hidden after the dual camera's pass, and must be visible again after the pass with the wide
    // camera, which shows all five.
    camera->controlStripView->view()->subviews()[0]->setHidden(true);
    testsupport::LogCapture::begin();
    camera->configureIsoDurationScreenControls(*iso);
    testsupport::LogCapture::end();
    // Without custom exposure the first button is not touched.
    EXPECT_EQ(hiddenStates(camera->controlStripView), (std::vector<bool>{true, true, true, true, true}));
    camera->videoDevice = wide;
    testsupport::LogCapture::begin();
    camera->configureIsoDurationScreenControls(*iso);
    testsupport::LogCapture::end();
    EXPECT_EQ(hiddenStates(camera->controlStripView), (std::vector<bool>(5, false)));

    // On the white-balance strip the second and the fourth button go with the dual camera, while
    // the first and third stay. A new strip is used so that no state is left from the ISO screen's
    // five buttons.
    camera->controlStripView = stripWith(4);
    camera->videoDevice = dual;
    camera->configureWhiteBalanceScreenControls(*wb);
    EXPECT_EQ(hiddenStates(camera->controlStripView), (std::vector<bool>{false, true, false, true}));
}

TEST_F(ManualExposureWhiteBalanceTest, TheShootingModeDecidesTheClippingButtonOnEitherCamera) {
    const auto front = capture::Device::deviceWithUniqueID("front-wide");
    struct Case {
        const char* name;
        std::shared_ptr<capture::Device> camera;
        int shootingMode;
        bool offered;
    };
    // Mode 1 offers the clipping button and mode 7 doesn't, with the same result for the back and
    // the front camera. Crossing the two shows that the choice rests on the mode alone.
    const Case cases[] = {
        {"back, single shot", device, 1, true},
        {"front, single shot", front, 1, true},
        {"back, depth", device, 7, false},
        {"front, depth", front, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->videoDevice = c.camera;
        camera->shootingModeModel().set(*shooting_mode::fromNumber(c.shootingMode), false);
        ExposureScreenVC screen(false, false);
        camera->isNotchedPhone = false;
        camera->configureExposureScreenControls(screen);
        EXPECT_EQ(shown(screen.highlightAlertButton()), c.offered);
        EXPECT_EQ(screen.shouldDisplayHighlightAlertButton(), c.offered);
        EXPECT_TRUE(shown(screen.lockUnlockButton()));

        camera->isNotchedPhone = true;
        // Here the button is the middle one of the strip. Its neighbours must stay visible in
        // every case, so the expected row for mode 7 is shown, hidden, shown.
        camera->controlStripView = stripWith(3);
        ExposureScreenVC notched(true, false);
        // The flag is set to true first and must still be true at the end, even where the button
        // isn't offered. On a notched phone only the strip's button changes, whereas on the other
        // phones the screen's flag follows the mode.
        notched.setShouldDisplayHighlightAlertButton(true);
        camera->configureExposureScreenControls(notched);
        EXPECT_EQ(hiddenStates(camera->controlStripView), (std::vector<bool>{false, !c.offered, false}));
        EXPECT_TRUE(notched.shouldDisplayHighlightAlertButton());
    }
}

TEST_F(ManualExposureWhiteBalanceTest, TheGrayCardScreenClosesAfterTheGainsAndAlsoWhenTheyCannotBeSet) {
    for (const bool lockFails : {false, true}) {
        SCOPED_TRACE(lockFails ? "lock fails" : "gains set");
        const auto shown = showGrayCard();
        const auto& screen = shown.screen;
        const auto& grayCard = shown.grayCard;
        // The overlay takes 0.5 s to open, so 0.6 s lets it finish and the gains are set with the
        // card fully shown.
        dispatch::Clock::advance(0.6);
        if (lockFails)
            device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
        camera->setGrayWorldWhiteBalance();
        // Touches are off as soon as the call returns, before the session queue has been waited
        // for, so a second press can't start another measurement while this one is under way.
        EXPECT_FALSE(grayCard->view()->isUserInteractionEnabled());
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0.05);
        // The card is looked for at this early moment only when the gains could be set. With a
        // failed lock there are no gains to wait for, and the test leaves open whether the card
        // has already gone by now.
        if (!lockFails) {
            EXPECT_EQ(screen->manualWBVC(), grayCard);
        }
        // One more second covers both ways of closing. The checks that follow are the same for
        // both, because a failed lock must not leave the user with a card that no longer takes
        // touches.
        dispatch::Clock::advance(1);
        EXPECT_EQ(screen->manualWBVC(), nullptr);
        EXPECT_EQ(grayCard->view()->superview(), nullptr);
        EXPECT_FALSE(grayCard->view()->isUserInteractionEnabled());
        EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), nullptr);
        device->setLockFailure(std::nullopt);
    }
}

// Any external request closes an open gray card the way its Cancel does: the controls fade, the
// overlay goes, and the card is removed.
TEST_F(ManualExposureWhiteBalanceTest, AnExternalRequestClosesAnOpenGrayCard) {
    const auto shown = showGrayCard();
    const auto& screen = shown.screen;
    const auto& grayCard = shown.grayCard;
    // The controls are brought in by hand because showGrayCard() only attaches the card. Without
    // them in place there would be nothing for the closing to fade out.
    grayCard->animateControlsIn();
    grayCard->didAnimateControlsIn();
    dispatch::Clock::advance(0.6);
    ASSERT_TRUE(MainViewControllerPeer::mwbOverlayShapeLayer(*camera));
    // The request is one that no handler knows, which shows that the card closes before, or
    // regardless of, what the request asks for.
    camera->handleExternalRequest("a request of no known kind");
    EXPECT_TRUE(grayCard->isClosing());
    EXPECT_FALSE(grayCard->view()->isUserInteractionEnabled());
    // The controls fade over a fifth of a second, easing in, from wherever they are.
    {
        // The animation is found by going through the layer's keys, so the test doesn't depend on
        // the key it was added under. If there were several, the last one would be checked.
        const auto label = grayCard->manualWBLabel->layer();
        std::shared_ptr<const layers::Animation> fade;
        for (const auto& key : label->animationKeys())
            if (const auto animation = label->animationForKey(key)) fade = animation;
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->duration, 0.2);
        ASSERT_TRUE(fade->timingFunction);
        EXPECT_EQ(*fade->timingFunction, layers::MediaTimingFunction::easeIn());
    }
    dispatch::Clock::advance(1);
    EXPECT_EQ(grayCard->manualWBLabel->alpha(), 0);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), nullptr);
    EXPECT_EQ(screen->manualWBVC(), nullptr);
    EXPECT_EQ(grayCard->view()->superview(), nullptr);
}

// After Set the window turns grey and the card's controls fade; only then does the overlay open
// out, as the card's closing takes it away.
TEST_F(ManualExposureWhiteBalanceTest, AfterSetTheGreyWindowStaysWhileTheGrayCardsControlsFade) {
    const auto shown = showGrayCard();
    const auto& screen = shown.screen;
    const auto& grayCard = shown.grayCard;
    // The card's controls in, as they are when its Set button can be pressed.
    grayCard->animateControlsIn();
    grayCard->didAnimateControlsIn();
    dispatch::Clock::advance(0.6);
    const auto overlay = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    ASSERT_TRUE(overlay);

    camera->setGrayWorldWhiteBalance();
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    std::optional<double> closeBegan, removalBegan;
    // The clock moves in steps of 0.01 s so that the start of each stage can be noted, for at most
    // 2 s. If either stage is missing, the loop ends and the assertion after it fails instead of
    // the test hanging.
    for (double t = 0; t < 2 && !removalBegan; t += 0.01) {
        dispatch::Clock::advance(0.01);
        if (!closeBegan && grayCard->isClosing()) {
            closeBegan = t;
            EXPECT_EQ(overlay->fillColor(), gfx::Color::fromWhite(0.5, 0.95));
        }
        // The opacity read here is the layer's own value, which drops to 0 when the removal starts
        // and not when its animation ends. It therefore marks the beginning of the opening out.
        if (overlay->opacity() == 0) removalBegan = t;
    }
    ASSERT_TRUE(closeBegan && removalBegan);
    // The gap is the 0.2 s fade of the controls, with two clock steps of tolerance. A close seen
    // at 0.30 and a removal seen at 0.50 give 0.20, whereas an overlay leaving together with the
    // controls would give about 0.
    EXPECT_NEAR(*removalBegan - *closeBegan, 0.2, 0.02);
    dispatch::Clock::advance(1);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), nullptr);
    EXPECT_EQ(screen->manualWBVC(), nullptr);
}

TEST_F(ManualExposureWhiteBalanceTest, TheGrayCardOverlayOpensAWindowOfHalfTheContainerAndGoesWhenRemoved) {
    camera->previewContainerView->setFrame({0, 0, 390, 520});
    camera->controlStripView = std::make_shared<ControlStripView>();
    // The level guide is on: its crosshair would lie in the window.
    const auto level = LevelOverlay::make();
    MainViewControllerPeer::levelOverlay(*camera) = level;
    dispatch::Clock::advance(0);
    camera->presentManualWhiteBalanceOverlay();
    const auto overlay = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->superlayer(), camera->previewContainerView->layer());
    EXPECT_EQ(camera->previewContainerView->layer()->sublayers().front(), overlay);
    // The layer reaches 2 points beyond the container on each side: 390 + 4 = 394 wide and 520 + 4
    // = 524 high, starting at -2. The sampling of the picture further down has to allow for this
    // shift.
    EXPECT_EQ(overlay->frame(), (gfx::Rect{-2, -2, 394, 524}));
    EXPECT_EQ(camera->controlStripView->view()->transform(), gfx::AffineTransform::translation(0, 56));
    EXPECT_EQ(MainViewControllerPeer::gridOverlayShapeLayer(*camera)->opacity(), 0);
    EXPECT_EQ(level->opacity(), 0);

    // Coming in: one group of 0.5 s under a key of its own, named for the controller that starts
    // the window's pulse when it stops; the window shrinks to P1 then opens to its size as the
    // overlay fades in.
    ASSERT_EQ(overlay->animationKeys().size(), 1u);
    const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(
        overlay->animationForKey(overlay->animationKeys().front()));
    ASSERT_TRUE(group);
    EXPECT_DOUBLE_EQ(group->duration, 0.5);
    EXPECT_EQ(group->value("id").stringValue(), "MWBOverlayPresent");
    EXPECT_EQ(group->delegate.lock(), camera->animationDelegate());
    const layers::FrameRateRange fast{80, 120, 120};
    EXPECT_EQ(group->preferredFrameRateRange, fast);
    // Begin times are relative to the group. The two path steps follow each other without a gap, 0
    // to 0.3 and then 0.3 to 0.5, so the second ends with the group, while the opacity is finished
    // after 0.1 s.
    struct Member {
        const char* keyPath;
        double beginTime, duration;
        layers::MediaTimingFunction timing;
        bool fast;
    };
    const Member members[] = {
        {"path", 0, 0.3, layers::MediaTimingFunction::easeOut(), true},
        {"path", 0.3, 0.2, layers::MediaTimingFunction::easeIn(), true},
        {"opacity", 0, 0.1, layers::MediaTimingFunction::easeIn(), false},
    };
    ASSERT_EQ(group->animations.size(), std::size(members));
    for (std::size_t i = 0; i < std::size(members); ++i) {
        SCOPED_TRACE(i);
        const auto member = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[i]);
        ASSERT_TRUE(member);
        EXPECT_EQ(member->keyPath, members[i].keyPath);
        EXPECT_DOUBLE_EQ(member->beginTime, members[i].beginTime);
        EXPECT_DOUBLE_EQ(member->duration, members[i].duration);
        EXPECT_EQ(member->timingFunction, members[i].timing);
        if (members[i].fast) { EXPECT_EQ(member->preferredFrameRateRange, fast); }
    }
    // The third member can be used without a null check, because the loop above has already
    // asserted that every member is a BasicAnimation.
    const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[2]);
    EXPECT_EQ(fade->fromValue.doubleValue(), 0.0);
    EXPECT_EQ(fade->toValue.doubleValue(), 1.0);

    // Open: a clear square of 195 points centred 2 points up and left of the container's centre.
    dispatch::Clock::advance(0.6);
    const auto picture = layers::LayerRenderer::renderToBitmap(overlay);
    (void)picture.writePNG(std::string(ORVELA_TEST_OUTPUT_DIR) + "/gray-card-overlay.png");
    // Takes container coordinates and adds 2 for the overlay's start at -2. The window is 195 wide
    // around x = 193, so its left edge lies at 193 - 97.5 = 95.5: the sample at 103 falls inside
    // and the one at 83 outside. Dimming at 0.9 gives 0.9 * 255 = 229.5, hence 230 with a
    // tolerance of 2.
    const auto alphaAt = [&](double x, double y) { return int(picture.pixelAtPoint({x + 2, y + 2}).a); };
    EXPECT_EQ(alphaAt(193, 258), 0);                   // the window's centre
    EXPECT_EQ(alphaAt(193 - 90, 258), 0);              // inside its left edge
    EXPECT_NEAR(alphaAt(193 - 110, 258), 230, 2);      // outside it: dimmed at 0.9
    EXPECT_NEAR(alphaAt(20, 20), 230, 2);              // the container's corner
    // Once open, the window's edge pulses without end.
    ASSERT_EQ(overlay->animationKeys().size(), 1u);
    // There is still exactly one animation, so the opening group has gone and the pulse has taken
    // its place. The two must not overlap.
    const auto pulse = overlay->animationForKey(overlay->animationKeys().front());
    ASSERT_TRUE(pulse);
    EXPECT_TRUE(pulse->autoreverses);
    EXPECT_TRUE(std::isinf(pulse->repeatCount));

    camera->removeManualWhiteBalanceOverlay();
    // The opacities and the strip's transform are final as soon as the call returns, while the
    // layer itself stays in the tree until its animation is over. That is why the superlayer is
    // checked only after the clock has moved.
    EXPECT_EQ(overlay->opacity(), 0);
    EXPECT_EQ(MainViewControllerPeer::gridOverlayShapeLayer(*camera)->opacity(), 1);
    EXPECT_EQ(level->opacity(), 1);
    EXPECT_EQ(camera->controlStripView->view()->transform(), gfx::AffineTransform::identity());
    dispatch::Clock::advance(0.3);
    EXPECT_EQ(overlay->superlayer(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), nullptr);
}

// The window's square: the first figure of the overlay's path, before the outer rectangle.
gfx::Rect windowSquare(const gfx::Path& path) {
    // The limits start inside out, so the first point replaces them all. A path without elements
    // would leave them so and return a negative size, so the caller must pass a path that has a
    // figure.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    bool started = false;
    for (const auto& element : path.elements()) {
        // The first moveTo opens the square and the second would open the outer rectangle, so the
        // walk stops there. Otherwise the result would be the bounds of the whole overlay.
        if (element.type == gfx::PathElementType::moveTo && started) break;
        started = true;
        if (element.type == gfx::PathElementType::closeSubpath) continue;
        // An element's end is the last of its points: index 2 for a cubic curve, 1 for a quadratic
        // one and 0 for a move or a line. Control points are left out, so rounded corners don't
        // distort the box so long as their curves stay within their end points.
        const int count = element.type == gfx::PathElementType::curveTo ? 3 : element.type == gfx::PathElementType::quadCurveTo ? 2 : 1;
        const auto& end = element.points[static_cast<std::size_t>(count - 1)];
        minX = std::min(minX, end.x), minY = std::min(minY, end.y), maxX = std::max(maxX, end.x), maxY = std::max(maxY, end.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// On a tablet the overlay covers the whole camera view just above the preview, the control centre
// fades out under it and back after it, and its window still takes half the preview container's
// width: 8 points short of it at 0.3 s, whole from 0.5 s.
TEST(GrayCardOverlayOnATabletTest, CoversTheViewAboveThePreviewWhileTheControlCentreFades) {
    // This test doesn't use the fixture, so it has to reset the authorization and the devices
    // itself, here and at its end.
    capture::Authorization::reset();
    CameraScreenHarness harness(layoutProfile("tablet"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(camera);
    const auto bounds = camera->view()->bounds();
    const double w = camera->previewContainerView->bounds().size.width;
    // With a container of no width, half the width would be 0 and the checks on the window's size
    // would say nothing.
    ASSERT_GT(w, 0);
    camera->presentManualWhiteBalanceOverlay();
    const auto overlay = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    ASSERT_TRUE(overlay);
    const auto& siblings = camera->view()->layer()->sublayers();
    const auto at = std::find(siblings.begin(), siblings.end(), overlay);
    ASSERT_NE(at, siblings.end());
    // This guards the step back to `at - 1` below, which would be out of bounds if the overlay
    // were the first sublayer.
    ASSERT_NE(at, siblings.begin());
    EXPECT_EQ(*(at - 1), camera->previewView->layer());
    EXPECT_EQ(overlay->frame(), (gfx::Rect{bounds.origin.x - 2, bounds.origin.y - 2, bounds.size.width + 4, bounds.size.height + 4}));

    dispatch::Clock::advance(0.3);
    // F's mid-point in the layer's own coordinates: on screen the window lies 2 points left of the view's middle.
    const double mid = bounds.origin.x - 2 + (bounds.size.width + 4) / 2;
    // The presentation copy holds the path as it stands at this moment of the animation. The
    // layer's own path already has its final size, which is why the last check on the window can
    // compare it almost exactly.
    const auto p1 = windowSquare(std::static_pointer_cast<layers::ShapeLayer>(overlay->presentation())->path());
    EXPECT_NEAR(p1.size.width, w / 2 - 8, 0.5);
    EXPECT_NEAR(p1.midX(), mid, 0.5);
    EXPECT_DOUBLE_EQ(camera->controlCenterContainerView->alpha(), 0);
    dispatch::Clock::advance(0.3);
    EXPECT_NEAR(windowSquare(std::static_pointer_cast<layers::ShapeLayer>(overlay->presentation())->path()).size.width, w / 2, 0.5);
    EXPECT_NEAR(windowSquare(overlay->path()).size.width, w / 2, 1e-9);

    camera->removeManualWhiteBalanceOverlay();
    // The removal also brings the control centre back, and 0.3 s is enough both for that and for
    // the overlay to leave its superlayer.
    dispatch::Clock::advance(0.3);
    EXPECT_DOUBLE_EQ(camera->controlCenterContainerView->alpha(), 1);
    EXPECT_EQ(overlay->superlayer(), nullptr);
    capture::Device::resetAll();
    capture::Authorization::reset();
}

}  // namespace
}  // namespace manual_exposure_white_balance_tests
