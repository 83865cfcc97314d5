// A camera's controls: the lock-for-configuration discipline and the writes the hardware refuses,
// automatic modes that settle over simulated time, zoom ramps, focus with completions, white
// balance conversions, and key-value observation.
#include "platform/capture/Device.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/FrameProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

namespace device_control_tests {
namespace {

using capture::Device;
using capture::DevicePosition;
using capture::DeviceType;
using capture::ExposureMode;
using capture::FocusMode;
using capture::MediaTime;
using capture::MediaType;
using capture::TorchMode;
using capture::WhiteBalanceGains;
using capture::WhiteBalanceMode;
using dispatch::Clock;

// Fixture for tests that share process-wide state: the current profile, the devices and the scene.
// Time is simulated and moves only when a test advances the clock. A test changes a camera by
// locking it, writing and unlocking, then steps the clock until the automatic mode or ramp has
// done its work. The distances and the light colour expected below belong to the default scene.
class DeviceControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceProfile::resetCurrent();
        Device::resetAll();
        // Null puts back the default scene, so a picture set by another suite in the process can't
        // change what the camera meters or focuses on.
        capture::SceneSimulator::shared().setScene(nullptr);
    }
    // Resetting here as well keeps a test's leftovers from whatever runs next: one test below ends
    // with the configuration lock still held, and several leave a mode, bias or zoom changed.
    void TearDown() override { Device::resetAll(); }

    static std::shared_ptr<Device> camera(const DeviceType& type, DevicePosition position = DevicePosition::back) {
        auto device = Device::defaultDevice(type, MediaType::video, position);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
        // can't stand in a function that returns one. A missing camera is reported here and null
        // still goes back to the caller.
        EXPECT_NE(device, nullptr);
        return device;
    }
    static std::shared_ptr<Device> wide() { return camera(DeviceType::builtInWideAngleCamera()); }

    // Advances the clock in frame steps until the condition holds or `limit` seconds have passed;
    // returns the simulated time it took.
    static double advanceUntil(const std::function<bool()>& condition, double limit = 5.0) {
        double elapsed = 0;
        // The clock steps before the condition is first looked at. A caller that has just written
        // a setting and waits for "not adjusting" therefore gives the device one frame to notice
        // the write, and even a condition that already holds costs 1/30 s.
        do {
            Clock::advance(1.0 / 30);
            elapsed += 1.0 / 30;
        } while (!condition() && elapsed < limit);
        // Running out of time is not a failure here: the result is then the limit or up to about
        // one frame more. Callers either bound the returned time or check the condition again
        // afterwards.
        return elapsed;
    }
};

// Each row of the table makes one write on freshly reset devices and compares the return value and
// the recorded refusal. The part after the loop checks that refused writes leave the earlier value
// in place.
TEST_F(DeviceControlTest, WritesWithoutTheLockOrOutOfRangeAreRefusedAndRecorded) {
    const auto device = wide();
    // Serves only to supply a format that the wide camera doesn't own.
    const auto tele = camera(DeviceType::builtInTelephotoCamera());
    const auto triple = camera(DeviceType::builtInTripleCamera());
    const auto front = camera(DeviceType::builtInWideAngleCamera(), DevicePosition::front);
    // Taken before any row runs and compared at the very end, after a row has tried to install
    // another device's format.
    const auto format = device->activeFormat();
    struct Case {
        const char* name;
        std::shared_ptr<Device> device;
        bool lock;
        std::function<bool(Device&)> write;
        const char* recorded;  // nullptr: accepted
    };
    // Each refused row breaks one rule only, so its message can have one cause. Zoom 2 without the
    // lock is within 1...123.75, and the ISO and duration rows pass the "current" marker for the
    // other value. Messages are compared whole, number format included: 1/60 s must read
    // 0.0166667, and unsupported modes appear as their enum numbers.
    const Case cases[] = {
        {"exposure mode without lock", device, false, [](Device& d) { return d.setExposureMode(ExposureMode::locked); },
         "exposureMode: not locked for configuration"},
        {"zoom without lock", device, false, [](Device& d) { return d.setVideoZoomFactor(2); },
         "videoZoomFactor: not locked for configuration"},
        {"zoom below 1", device, true, [](Device& d) { return d.setVideoZoomFactor(0.5); },
         "videoZoomFactor: 0.5 is outside 1...123.75"},
        {"zoom at the maximum", device, true, [](Device& d) { return d.setVideoZoomFactor(123.75); }, nullptr},
        {"ISO above the format", device, true,
         [](Device& d) { return d.setExposureModeCustom(Device::exposureDurationCurrent(), 7000); },
         "ISO: 7000 is outside 32...6400"},
        {"duration too long", device, true,
         [](Device& d) { return d.setExposureModeCustom(MediaTime(2, 1), Device::isoCurrent); },
         "exposureDuration: 2 s is outside 2.22e-05...1"},
        {"custom exposure in range", device, true,
         [](Device& d) { return d.setExposureModeCustom(MediaTime::fromSeconds(0.01), 400); }, nullptr},
        {"bias beyond the range", device, true, [](Device& d) { return d.setExposureTargetBias(8.5f); },
         "exposureTargetBias: 8.5 is outside -8...8"},
        {"lens position beyond 1", device, true, [](Device& d) { return d.setFocusModeLocked(1.2f); },
         "lensPosition: 1.2 is outside 0...1"},
        {"gain below 1", device, true,
         [](Device& d) { return d.setWhiteBalanceModeLocked({0.8f, 1.0f, 1.5f}); },
         "deviceWhiteBalanceGains: 0.8 is outside 1...4"},
        {"gain above the maximum", device, true,
         [](Device& d) { return d.setWhiteBalanceModeLocked({1.0f, 1.0f, 4.5f}); },
         "deviceWhiteBalanceGains: 4.5 is outside 1...4"},
        {"point of interest outside", device, true,
         [](Device& d) { return d.setFocusPointOfInterest({1.5, 0.5}); },
         "focusPointOfInterest: (1.5, 0.5) is outside 0...1"},
        {"custom exposure on a virtual device", triple, true,
         [](Device& d) { return d.setExposureModeCustom(MediaTime::fromSeconds(0.01), 100); },
         "exposureMode: 3 is not supported"},
        {"lens position on a virtual device", triple, true, [](Device& d) { return d.setFocusModeLocked(0.5f); },
         "lensPosition: custom lens position is not supported"},
        {"torch without one", front, true, [](Device& d) { return d.setTorchMode(TorchMode::on); },
         "torchMode: 1 is not supported"},
        {"frame rate beyond the format", device, true,
         [](Device& d) { return d.setActiveVideoMinFrameDuration(MediaTime(1, 60)); },
         "activeVideoMinFrameDuration: 0.0166667 s is not a supported frame duration"},
        {"a format of another device", device, true,
         [tele](Device& d) { return d.setActiveFormat(tele->formats().front()); },
         "activeFormat: not a format of the device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Most rows use the same wide camera, so the refusals recorded by earlier rows have to go
        // first, or the check for exactly one entry would count them too.
        Device::resetAll();
        if (c.lock) {
            ASSERT_TRUE(c.device->lockForConfiguration());
        }
        const bool accepted = c.write(*c.device);
        // Called for the rows that never took the lock as well. Unlocking then must not add a
        // refusal of its own, since the count below stays at one.
        c.device->unlockForConfiguration();
        EXPECT_EQ(accepted, c.recorded == nullptr);
        const auto refused = c.device->refusedWrites();
        if (c.recorded) {
            // ASSERT, because front() on an empty list is undefined behaviour.
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused.front(), c.recorded);
        } else {
            EXPECT_TRUE(refused.empty());
        }
    }
    // A refused write changes nothing.
    Device::resetAll();
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setVideoZoomFactor(3));
    // Two different refusals against a zoom of 3: 500 is over the maximum while locked, and 4
    // further down is a legal value written after the unlock. The zoom has to read 3 after both.
    EXPECT_FALSE(device->setVideoZoomFactor(500));
    EXPECT_EQ(device->videoZoomFactor(), 3);
    device->unlockForConfiguration();
    EXPECT_FALSE(device->setVideoZoomFactor(4));
    EXPECT_EQ(device->videoZoomFactor(), 3);
    EXPECT_EQ(format, device->activeFormat());
}

TEST_F(DeviceControlTest, AnInjectedLockFailureRefusesTheLockWithItsError) {
    const auto device = wide();
    device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
    const auto locked = device->lockForConfiguration();
    // Stops the test if the lock was granted, as the next line reads the error, which exists only
    // on failure.
    ASSERT_FALSE(locked);
    EXPECT_NE(locked.error().find("-11817"), std::string::npos) << locked.error();
    EXPECT_FALSE(device->isLockedForConfiguration());
    // A failed lock must not count as holding it, so this write is refused like any other without
    // the lock. The same write succeeds at the end, once the injected failure is gone.
    EXPECT_FALSE(device->setFocusMode(FocusMode::locked));
    device->setLockFailure(std::nullopt);
    EXPECT_TRUE(device->lockForConfiguration());
    EXPECT_TRUE(device->setFocusMode(FocusMode::locked));
}

TEST_F(DeviceControlTest, AutoExposureFollowsTheBiasAndSettles) {
    const auto device = wide();
    // Lets the exposure come to rest first, so that the product of duration and ISO taken next is
    // a steady baseline for the ratio below.
    advanceUntil([&] { return !device->isAdjustingExposure(); });
    const double before = device->exposureDuration().seconds() * device->ISO();
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setExposureTargetBias(2.0f));
    device->unlockForConfiguration();
    Clock::advance(1.0 / 30);
    EXPECT_TRUE(device->isAdjustingExposure());
    // The offset is the present exposure measured against the biased target. Raising the bias by 2
    // moves the target up at once while the exposure has had one frame to follow, so the offset
    // starts well below zero.
    EXPECT_LT(device->exposureTargetOffset(), -0.5f);  // darker than the new target
    const double took = advanceUntil([&] { return !device->isAdjustingExposure(); });
    EXPECT_LT(took, 1.5);
    EXPECT_NEAR(device->exposureTargetOffset(), 0.0f, 0.05f);
    // Two stops brighter, give or take the clipped highlights the metering ignores.
    const double ratio = device->exposureDuration().seconds() * device->ISO() / before;
    // Two stops are a factor of 4. The bounds 2.5 and 6.5 correspond to about 1.3 and 2.7 stops.
    EXPECT_GT(ratio, 2.5);
    EXPECT_LT(ratio, 6.5);
    EXPECT_EQ(device->exposureMode(), ExposureMode::continuousAutoExposure);

    // The frames show it.
    auto frame = [&](const char* name) {
        // Renders from the device's own settings, so the bias shows in the picture only if the
        // settled duration and ISO reach the simulator.
        auto f = capture::SceneSimulator::shared().render(device->frameSettings(), 240, 320,
                                                          capture::VideoOrientation::portrait, false, 0);
        capture_test::writeFrame(*f, "device", name);
        return capture_test::measure(*f).luma;
    };
    const double brighter = frame("bias-plus-2");
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setExposureTargetBias(-2.0f));
    device->unlockForConfiguration();
    advanceUntil([&] { return !device->isAdjustingExposure(); });
    // From +2 to −2 is four stops, nominally a sixteenth of the exposure, and the mean brightness
    // has to drop by more than 50 levels.
    EXPECT_LT(frame("bias-minus-2"), brighter - 50);
}

// Auto-exposure with a bias settles at the exposure it meters without one, shifted by exactly the
// bias, on every back camera, or at the end of the format's range when the shift does not fit.
TEST_F(DeviceControlTest, AutoExposureStandsExactlyTheBiasFromTheMeteredExposure) {
    for (const auto* type : {&DeviceType::builtInWideAngleCamera(), &DeviceType::builtInUltraWideCamera()}) {
        const auto device = camera(*type);
        ASSERT_TRUE(device);
        const auto format = device->activeFormat();
        // Auto-exposure may not expose for longer than a frame lasts, even where the format allows
        // more. With a frame duration of 1/30 s and a format range of 2.22e-05...1 s, the clamp
        // gives 1/30 s.
        const double longest = std::clamp(device->activeVideoMinFrameDuration().seconds(), format->minExposureDuration(),
                                          format->maxExposureDuration());
        // Exposures are compared as log2(duration × ISO), where one stop is 1 and a bias simply
        // adds. At 1/30 s and ISO 6400 the bright end is log2(213.3), about 7.74; at 2.22e-05 s
        // and ISO 32 the dark end is about −10.46.
        const double brightest = std::log2(longest * format->maxISO());
        const double darkest = std::log2(format->minExposureDuration() * format->minISO());
        const auto settleAt = [&](float bias) {
            EXPECT_TRUE(device->lockForConfiguration());
            EXPECT_TRUE(device->setExposureTargetBias(bias));
            device->unlockForConfiguration();
            Clock::advance(1.0 / 30);
            // Ten simulated seconds instead of the default five, as the calls below include jumps
            // of eight stops, from 0 to −8 and from +8 back to 0.
            advanceUntil([&] { return !device->isAdjustingExposure(); }, 10);
            // Needed because the wait also returns when its limit runs out; an exposure still
            // moving would make the value below meaningless.
            EXPECT_FALSE(device->isAdjustingExposure()) << "settled";
            return std::log2(device->exposureDuration().seconds() * device->ISO());
        };
        const double metered = settleAt(0);
        for (int bias = -8; bias <= 8; ++bias) {
            SCOPED_TRACE(type->rawValue() + " at " + std::to_string(bias) + " EV");
            const double stops = settleAt(float(bias));
            const double wanted = metered + bias;
            // If the metered exposure were 2.0, a bias of +8 would want 10, beyond a bright end of
            // 7.74, so the result must sit on that end. Pinned values are held to 0.01 stop, while
            // those in between get 0.2.
            if (wanted > brightest) {
                EXPECT_NEAR(stops, brightest, 0.01) << "pinned at the longest duration and the highest ISO";
            } else if (wanted < darkest) {
                EXPECT_NEAR(stops, darkest, 0.01) << "pinned at the shortest duration and the lowest ISO";
            } else {
                EXPECT_NEAR(stops - metered, bias, 0.2);
            }
        }
        settleAt(0);
    }
}

TEST_F(DeviceControlTest, AutoExposeOnceSettlesAndLocks) {
    const auto device = wide();
    ASSERT_TRUE(device->lockForConfiguration());
    // Starts from a fixed exposure of 1/1000 s at ISO 50, so the single run has some way to
    // travel; the lower bound of 0.2 s below depends on that.
    ASSERT_TRUE(device->setExposureModeCustom(MediaTime::fromSeconds(1.0 / 1000), 50));
    ASSERT_TRUE(device->setExposureMode(ExposureMode::autoExpose));
    device->unlockForConfiguration();
    std::vector<int> modes;
    // Registered after both mode writes and without the initial option, so the one change it can
    // report is the device's own switch from autoExpose to locked, whose enum number is 0.
    auto observation = device->observe("exposureMode", capture::keyValueObservingNew,
                                       [&](const capture::KeyValueChange& change) {
                                           modes.push_back(static_cast<int>(*change.newValue->intValue()));
                                       });
    const double took = advanceUntil([&] { return device->exposureMode() == ExposureMode::locked; });
    EXPECT_GT(took, 0.2);
    EXPECT_LT(took, 2.0);
    EXPECT_NEAR(device->exposureTargetOffset(), 0.0f, 0.05f);
    EXPECT_EQ(modes, std::vector<int>{0});
    // Locked: nothing moves any more.
    const auto duration = device->exposureDuration();
    // A whole second of simulated time, in which a mode that was still automatic could have moved
    // the exposure.
    Clock::advance(1.0);
    EXPECT_EQ(device->exposureDuration(), duration);
}

TEST_F(DeviceControlTest, AutoFocusFindsThePointOfInterestAndAutoFocusOnceLocks) {
    const auto device = wide();
    // Relies on the reset camera focusing continuously without being told to. Lens position is
    // linear in inverse distance, from 0 at the nearest focus of 0.15 m to 1 at infinity, so 1.2 m
    // gives 1 − 0.833 / 6.667 = 0.875.
    advanceUntil([&] { return !device->isAdjustingFocus(); });
    // The middle of the view is the target 1.2 m away: the lens sits at 1 − (1/1.2) / (1/0.15).
    EXPECT_NEAR(device->lensPosition(), 1.0 - (1 / 1.2) / (1 / 0.15), 0.01);
    // Focus on the ball near the bottom left of the upright picture: (0.2, 0.8) there is (0.8,
    // 0.8) on the landscape sensor.
    bool sawAdjusting = false;
    auto observation = device->observe("isAdjustingFocus", capture::keyValueObservingNew,
                                       [&](const capture::KeyValueChange& change) {
                                           // Latches any true report, since the flag is back to
                                           // false by the time the test looks.
                                           sawAdjusting = sawAdjusting || *change.newValue->boolValue();
                                       });
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusPointOfInterest({0.80, 0.80}));
    // The point is written before the mode, so the single focus run starts with the new point
    // already in place.
    ASSERT_TRUE(device->setFocusMode(FocusMode::autoFocus));
    device->unlockForConfiguration();
    const double took = advanceUntil([&] { return device->focusMode() == FocusMode::locked; });
    EXPECT_TRUE(sawAdjusting);
    EXPECT_LT(took, 1.0);
    EXPECT_FALSE(device->isAdjustingFocus());
    // An object at 0.56 m gives 1 − 1.786 / 6.667, about 0.732, clearly apart from the 0.875 of
    // the middle.
    EXPECT_NEAR(device->lensPosition(), 1.0 - (1 / 0.56) / (1 / 0.15), 0.03);
}

TEST_F(DeviceControlTest, LensPositionMovesOverTimeAndCompletesOnTheDeviceQueue) {
    const auto device = wide();
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusModeLocked(1.0f));
    device->unlockForConfiguration();
    // Parks the lens at the far end first, so the move timed below covers the full travel from 1
    // to 0.
    advanceUntil([&] { return !device->isAdjustingFocus(); });
    ASSERT_EQ(device->lensPosition(), 1.0f);

    std::atomic<bool> done{false};
    std::atomic<bool> onDeviceQueue{false};
    ASSERT_TRUE(device->lockForConfiguration());
    // The callback writes to locals by reference, possibly from another thread, hence the atomics
    // and the wait on the queue before they are read.
    ASSERT_TRUE(device->setFocusModeLocked(0.0f, [&](MediaTime) {
        onDeviceQueue = device->queue()->isCurrent();
        done = true;
    }));
    device->unlockForConfiguration();
    Clock::advance(0.2);
    EXPECT_FALSE(done.load());
    EXPECT_TRUE(device->isAdjustingFocus());
    EXPECT_GT(device->lensPosition(), 0.0f);
    EXPECT_LT(device->lensPosition(), 1.0f);
    // Half a second in all since the write: the lens is still between its ends at 0.2 s and must
    // have arrived by now.
    Clock::advance(0.3);
    // The clock only brings the completion about; waiting for the device queue makes sure the
    // callback has run before its flags are checked.
    device->queue()->wait();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(onDeviceQueue.load());
    EXPECT_EQ(device->lensPosition(), 0.0f);
    EXPECT_EQ(device->focusMode(), FocusMode::locked);
}

TEST_F(DeviceControlTest, AutoWhiteBalanceCorrectsTheRoomsLight) {
    const auto device = wide();
    ASSERT_TRUE(device->lockForConfiguration());
    // Begins at neutral gains, so agreement with the grey-world gains at the end comes from the
    // automatic run and not from what was set before.
    ASSERT_TRUE(device->setWhiteBalanceModeLocked({1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(device->setWhiteBalanceMode(WhiteBalanceMode::autoWhiteBalance));
    device->unlockForConfiguration();
    advanceUntil([&] { return device->whiteBalanceMode() == WhiteBalanceMode::locked; });
    // Repeats the waiting condition, because the wait above gives up silently after five seconds.
    EXPECT_EQ(device->whiteBalanceMode(), WhiteBalanceMode::locked);
    const auto gains = device->deviceWhiteBalanceGains();
    const auto grey = device->grayWorldDeviceWhiteBalanceGains();
    EXPECT_NEAR(gains.redGain, grey.redGain, 0.01f);
    EXPECT_NEAR(gains.blueGain, grey.blueGain, 0.01f);
    // The warm room light needs blue, and the gains stay in 1...max.
    EXPECT_GT(gains.blueGain, gains.redGain);
    for (float g : {gains.redGain, gains.greenGain, gains.blueGain}) {
        EXPECT_GE(g, 1.0f);
        EXPECT_LE(g, device->maxWhiteBalanceGain());
    }
    // The room is lit at 3800 K: the gains read back near that.
    EXPECT_NEAR(device->temperatureAndTintValues(gains).temperature, 3800, 600);
}

TEST_F(DeviceControlTest, TemperatureAndTintRoundTripThroughGains) {
    const auto device = wide();
    // The white-balance screen's range, and the ends of the conversion's range untinted.
    std::vector<std::pair<float, float>> values;
    for (float temperature : {2000.0f, 2850.0f, 3200.0f, 4000.0f, 5200.0f, 6500.0f, 8000.0f, 10000.0f})
        for (float tint : {-150.0f, -40.0f, 0.0f, 25.0f, 150.0f}) values.emplace_back(temperature, tint);
    // With the 8 × 5 grid above, these two make 42 pairs. The extremes are tried without tint
    // only.
    values.emplace_back(1000.0f, 0.0f);
    values.emplace_back(15000.0f, 0.0f);
    for (const auto& [temperature, tint] : values) {
        {
            SCOPED_TRACE(testing::Message() << temperature << " K, tint " << tint);
            const auto gains = device->deviceWhiteBalanceGains({temperature, tint});
            // Gains are scaled so that the smallest channel is exactly 1, the lowest value the
            // device accepts for a gain.
            EXPECT_FLOAT_EQ(std::min({gains.redGain, gains.greenGain, gains.blueGain}), 1.0f);
            const auto back = device->temperatureAndTintValues(gains);
            EXPECT_NEAR(back.temperature, temperature, 1.0f);
            EXPECT_NEAR(back.tint, tint, 1.0f);
        }
    }
    // Warmer light needs more blue gain; greener light more red and blue.
    const auto warm = device->deviceWhiteBalanceGains({3000, 0}), cool = device->deviceWhiteBalanceGains({7000, 0});
    // Compares ratios rather than single gains: the scaling to a minimum of 1 can put the 1 on a
    // different channel for each light, so bare values don't compare.
    EXPECT_GT(warm.blueGain / warm.redGain, cool.blueGain / cool.redGain);
    const auto green = device->deviceWhiteBalanceGains({5000, 50}), magenta = device->deviceWhiteBalanceGains({5000, -50});
    EXPECT_LT(green.greenGain / green.redGain, magenta.greenGain / magenta.redGain);
}

TEST_F(DeviceControlTest, ZoomRampsAtItsRateAndCanBeCancelled) {
    const auto device = wide();
    std::vector<double> seen;
    auto observation = device->observe("videoZoomFactor", capture::keyValueObservingNew,
                                       [&](const capture::KeyValueChange& change) { seen.push_back(*change.newValue->doubleValue()); });
    ASSERT_TRUE(device->lockForConfiguration());
    // The rate counts doublings per second, so the zoom is 2^(2t). From 1 to 4 takes two
    // doublings, that is one second, with 2.0 reached after half of it.
    ASSERT_TRUE(device->rampToVideoZoomFactor(4.0, 2.0f));  // two doublings a second
    EXPECT_TRUE(device->isRampingVideoZoom());
    // The extra microsecond carries the clock just past the half-second mark, so rounding can't
    // leave a step due at that moment undone.
    Clock::advance(0.5 + 1e-6);
    EXPECT_NEAR(device->videoZoomFactor(), 2.0, 0.05);
    Clock::advance(0.6);
    // At 1.1 s the ramp is over, and it has to end on the target exactly, not merely close to it.
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 4.0);
    EXPECT_FALSE(device->isRampingVideoZoom());
    // Checked before the zoom goes down again: the upward ramp must report many intermediate
    // values and never step back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 10u);

    ASSERT_TRUE(device->rampToVideoZoomFactor(1.0, 1.0f));
    Clock::advance(0.5 + 1e-6);
    ASSERT_TRUE(device->cancelVideoZoomRamp());
    const double stopped = device->videoZoomFactor();
    // Half a second at one doubling per second takes the zoom from 4 down by a factor of √2, to
    // about 2.83. Cancelling keeps the value reached there rather than jumping to either end.
    EXPECT_NEAR(stopped, 4.0 / std::sqrt(2.0), 0.05);
    Clock::advance(1.0);
    EXPECT_EQ(device->videoZoomFactor(), stopped);
    // A rate of zero would never arrive, so the ramp is refused although the lock is held.
    EXPECT_FALSE(device->rampToVideoZoomFactor(2.0, 0.0f));
    device->unlockForConfiguration();
}

TEST_F(DeviceControlTest, TorchStateIsObservable) {
    const auto device = wide();
    ASSERT_TRUE(device->hasTorch());
    std::vector<bool> active;
    // The initial option reports the present state on registration, which is the first false in
    // the expected sequence; switching on and off adds the other two.
    auto observation = device->observe("isTorchActive", capture::keyValueObservingNew | capture::keyValueObservingInitial,
                                       [&](const capture::KeyValueChange& change) { active.push_back(*change.newValue->boolValue()); });
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setTorchModeOn(0.5f));
    EXPECT_EQ(device->torchLevel(), 0.5f);
    ASSERT_TRUE(device->setTorchMode(TorchMode::off));
    device->unlockForConfiguration();
    EXPECT_EQ(active, (std::vector<bool>{false, true, false}));
}

TEST_F(DeviceControlTest, ObserversRunOnTheChangingThreadAndEndWithTheirObservation) {
    const auto device = wide();
    std::atomic<int> reports{0};
    std::thread::id reportedOn;
    auto observation = device->observe("focusMode", capture::keyValueObservingNew | capture::keyValueObservingOld,
                                       [&](const capture::KeyValueChange& change) {
                                           reportedOn = std::this_thread::get_id();
                                           // The numbers are enum values: 2 for continuous
                                           // autofocus, which the reset camera is in, and 0 for
                                           // locked.
                                           EXPECT_EQ(change.oldValue->intValue(), 2);
                                           EXPECT_EQ(change.newValue->intValue(), 0);
                                           ++reports;
                                       });
    std::thread::id writer;
    // Joining the thread before the comparisons makes it safe to read the two plain thread ids it
    // writes.
    std::thread([&] {
        writer = std::this_thread::get_id();
        (void)device->lockForConfiguration();
        device->setFocusMode(FocusMode::locked);
        device->setFocusMode(FocusMode::locked);  // no change, no report
        device->unlockForConfiguration();
    }).join();
    EXPECT_EQ(reports.load(), 1);
    EXPECT_EQ(reportedOn, writer);
    // Dropping the observation ends the reports. The change back to continuous autofocus that
    // follows is a real one, so the count would rise if the observer were still attached.
    observation.reset();
    (void)device->lockForConfiguration();
    device->setFocusMode(FocusMode::continuousAutoFocus);
    device->unlockForConfiguration();
    EXPECT_EQ(reports.load(), 1);
}

TEST_F(DeviceControlTest, SubjectAreaChangesArePostedOnlyWhileMonitored) {
    const auto device = wide();
    int posted = 0;
    auto center = foundation::NotificationCenter::defaultCenter();
    const auto token = center->addObserver(Device::subjectAreaDidChangeNotification, device,
                                           [&](const foundation::Notification&) { ++posted; });
    // Without monitoring, the simulated change reports false and nothing is posted; the count of
    // exactly 1 further down covers this call too.
    EXPECT_FALSE(device->simulateSubjectAreaChange());
    (void)device->lockForConfiguration();
    device->setSubjectAreaChangeMonitoringEnabled(true);
    device->unlockForConfiguration();
    EXPECT_TRUE(device->simulateSubjectAreaChange());
    // Read straight after the call without waiting on a queue, so the notification has to be
    // delivered before the simulating call returns.
    EXPECT_EQ(posted, 1);
    // The handler refers to a local counter, so it must be removed before the test returns.
    center->removeObserver(token);
}

}  // namespace
}  // namespace device_control_tests
