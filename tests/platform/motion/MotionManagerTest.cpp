// Device motion from the simulated sensors: gravity and attitude agree, tracks play on the
// virtual clock, and a manager delivers at its interval on its queue until it is stopped.
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/motion/MotionManager.h"
#include "platform/motion/SimulatedMotionSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace motion_manager_tests {

using motion::Acceleration;
using motion::Attitude;
using motion::DeviceMotion;
using motion::MotionManager;
using motion::SimulatedMotionSource;

namespace {

constexpr double pi = std::numbers::pi;

SimulatedMotionSource& source() { return SimulatedMotionSource::shared(); }

// Rotates v by the unit quaternion q (device axes to the reference frame).
Acceleration rotate(const motion::Quaternion& q, const Acceleration& v) {
    const double ix = q.w * v.x + q.y * v.z - q.z * v.y, iy = q.w * v.y + q.z * v.x - q.x * v.z,
                 iz = q.w * v.z + q.x * v.y - q.y * v.x, iw = -q.x * v.x - q.y * v.y - q.z * v.z;
    return {ix * q.w + iw * -q.x + iy * -q.z - iz * -q.y, iy * q.w + iw * -q.y + iz * -q.x - ix * -q.z,
            iz * q.w + iw * -q.z + ix * -q.y - iy * -q.x};
}

void expectNear(const Acceleration& a, const Acceleration& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

class MotionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { source().reset(); }
    void TearDown() override {
        manager->stopDeviceMotionUpdates();
        queue->wait();
        source().reset();
    }

    std::vector<DeviceMotion> readings() {
        queue->wait();
        std::lock_guard lock(mutex);
        return received;
    }

    void start(double interval) {
        manager->setDeviceMotionUpdateInterval(interval);
        manager->startDeviceMotionUpdates(queue, [this](const std::optional<DeviceMotion>& motion) {
            EXPECT_TRUE(queue->isCurrent());
            std::lock_guard lock(mutex);
            if (motion) received.push_back(*motion);
        });
        // The first reading is on its way on the queue: let it land before the clock moves.
        queue->wait();
    }

    std::shared_ptr<MotionManager> manager = MotionManager::make();
    std::shared_ptr<dispatch::Queue> queue = dispatch::Queue::serial("motion test queue");
    std::mutex mutex;
    std::vector<DeviceMotion> received;
};

}  // namespace

TEST(DeviceMotionTest, GravityIsTheDownVectorOfTheAttitudeInDeviceAxes) {
    struct Case {
        const char* pose;
        Attitude attitude;
        Acceleration gravity;
    };
    const Case cases[] = {
        {"face up", {0, 0, 0}, {0, 0, -1}},
        {"face up, turned about the vertical", {0, 0, 1.2}, {0, 0, -1}},
        {"upright in portrait", {0, pi / 2, 0}, {0, -1, 0}},
        {"upside down", {0, -pi / 2, 0}, {0, 1, 0}},
        {"face down", {pi, 0, 0}, {0, 0, 1}},
        {"on its left edge", {-pi / 2, 0, 0}, {-1, 0, 0}},
        {"face up, right edge lowered 0.1 rad", {0.1, 0, 0}, {std::sin(0.1), 0, -std::cos(0.1)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        expectNear(motion::gravityForAttitude(c.attitude), c.gravity);
        // The quaternion turns the device's gravity onto the reference frame's down.
        expectNear(rotate(c.attitude.quaternion(), c.gravity), {0, 0, -1});
        // And the attitude recovered from gravity implies the same gravity.
        expectNear(motion::gravityForAttitude(motion::attitudeForGravity(c.gravity, c.attitude.yaw)), c.gravity);
    }
}

TEST(DeviceMotionTest, TheSourceHoldsAnAttitudeOrGravityAndRefusesNonsense) {
    source().reset();
    expectNear(source().reading().gravity, {0, -1, 0});
    EXPECT_DOUBLE_EQ(source().reading().timestamp, dispatch::Clock::now());

    // Gravity of any length is normalised; the attitude follows it.
    source().setGravity({0, 0, -9.81});
    expectNear(source().reading().gravity, {0, 0, -1});
    EXPECT_NEAR(source().reading().attitude.pitch, 0, 1e-12);
    EXPECT_NEAR(source().reading().attitude.roll, 0, 1e-12);
    source().setGravity({0, 0, 2});
    EXPECT_NEAR(std::fabs(source().reading().attitude.roll), pi, 1e-12);
    // Standing on an end the device is not rolled: upright it reads as the upright reading does.
    source().setGravity({1, 0, 0});
    source().setGravity({0, -1, 0});
    EXPECT_EQ(source().reading().attitude.roll, 0);
    EXPECT_NEAR(source().reading().attitude.pitch, pi / 2, 1e-12);
    source().setGravity({0, 1, 0});
    EXPECT_EQ(source().reading().attitude.roll, 0);
    EXPECT_NEAR(source().reading().attitude.pitch, -pi / 2, 1e-12);

    EXPECT_THROW(source().setGravity({0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(source().setGravity({NAN, 0, 1}), std::invalid_argument);
    EXPECT_THROW(source().setAttitude({INFINITY, 0, 0}), std::invalid_argument);
    EXPECT_THROW(source().setTrack({}), std::invalid_argument);
    EXPECT_THROW(source().setTrack({{-1, {}}}), std::invalid_argument);
    source().reset();
}

TEST(DeviceMotionTest, ATrackPassesThroughItsPointsOnTheClockAndHoldsTheLast) {
    source().setTrack({{1.0, {0, 0.2, 0}}, {0, {0, 0, 0}}, {2.0, {0.4, 0.2, 0}}});
    EXPECT_NEAR(source().reading().attitude.pitch, 0, 1e-12);
    dispatch::Clock::advance(0.5);
    EXPECT_NEAR(source().reading().attitude.pitch, 0.1, 1e-12);
    dispatch::Clock::advance(1.0);
    EXPECT_NEAR(source().reading().attitude.roll, 0.2, 1e-12);
    dispatch::Clock::advance(5.0);
    EXPECT_NEAR(source().reading().attitude.roll, 0.4, 1e-12);
    expectNear(source().reading().gravity, motion::gravityForAttitude({0.4, 0.2, 0}));
    // A fixed attitude ends the track.
    source().setAttitude({0, 0, 0});
    dispatch::Clock::advance(1.0);
    expectNear(source().reading().gravity, {0, 0, -1});
    source().reset();
}

TEST_F(MotionManagerTest, ReadingsComeAtOnceThenEveryIntervalOnTheQueueUntilStopped) {
    EXPECT_FALSE(manager->isDeviceMotionActive());
    const double begun = dispatch::Clock::now();
    start(0.1);
    EXPECT_TRUE(manager->isDeviceMotionActive());
    EXPECT_EQ(readings().size(), 1u);

    source().setGravity({0, 0, -1});
    dispatch::Clock::advance(0.35);
    auto got = readings();
    ASSERT_EQ(got.size(), 4u);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i].timestamp, begun + 0.1 * static_cast<double>(i), 1e-6);
    expectNear(got.back().gravity, {0, 0, -1});
    ASSERT_TRUE(manager->deviceMotion());
    EXPECT_DOUBLE_EQ(manager->deviceMotion()->timestamp, got.back().timestamp);

    // A reading already scheduled when the updates stop is dropped.
    manager->stopDeviceMotionUpdates();
    EXPECT_FALSE(manager->isDeviceMotionActive());
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(readings().size(), 4u);

    // A restart is a new run with its own cadence; the old run's schedule stays dead.
    dispatch::Clock::advance(0.05);
    start(0.2);
    dispatch::Clock::advance(0.45);
    EXPECT_EQ(readings().size(), 4u + 3u);
}

TEST_F(MotionManagerTest, IntervalsAreHeldToTheMinimumAndNothingComesWithoutSensorsOrAfterRelease) {
    manager->setDeviceMotionUpdateInterval(0);
    EXPECT_DOUBLE_EQ(manager->deviceMotionUpdateInterval(), MotionManager::kMinimumUpdateInterval);
    manager->setDeviceMotionUpdateInterval(NAN);
    EXPECT_DOUBLE_EQ(manager->deviceMotionUpdateInterval(), MotionManager::kMinimumUpdateInterval);

    source().setDeviceMotionAvailable(false);
    EXPECT_FALSE(manager->isDeviceMotionAvailable());
    start(0.1);
    dispatch::Clock::advance(0.5);
    EXPECT_FALSE(manager->isDeviceMotionActive());
    EXPECT_TRUE(readings().empty());

    source().setDeviceMotionAvailable(true);
    start(0.1);
    EXPECT_EQ(readings().size(), 1u);
    manager = MotionManager::make();  // the running one is released
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(readings().size(), 1u);
}

}  // namespace motion_manager_tests
