#pragma once
// Delivers the device's motion readings to a handler on a queue, at an update interval.
//
// Readings come from the process's SimulatedMotionSource. Starting (again) begins a new run of
// updates: the first reading comes at once, the next ones every update interval on the dispatch
// clock. Stopping ends the run: readings of a stopped run that are still queued are dropped, so a
// handler never hears from a run after its stop. Starting on a device without motion sensors
// does nothing. A manager that is released stops. Thread-safe.

#include "platform/motion/DeviceMotion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dispatch {
class Queue;
}

namespace motion {

class MotionManager : public std::enable_shared_from_this<MotionManager> {
    struct Key {};

public:
    // A reading (none when the sensors had none to give).
    using Handler = std::function<void(const std::optional<DeviceMotion>& motion)>;

    // Intervals below this (and non-finite ones) are raised to it.
    static constexpr double kMinimumUpdateInterval = 0.01;

    static std::shared_ptr<MotionManager> make();
    explicit MotionManager(Key) {}
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool isDeviceMotionAvailable() const;
    bool isDeviceMotionActive() const;

    // Seconds between readings; 0.01 by default. A change applies from the next start.
    double deviceMotionUpdateInterval() const;
    void setDeviceMotionUpdateInterval(double seconds);

    // The latest reading delivered, kept across stops.
    std::optional<DeviceMotion> deviceMotion() const;

    void startDeviceMotionUpdates(std::shared_ptr<dispatch::Queue> queue, Handler handler);
    void stopDeviceMotionUpdates();

private:
    // Runs on the run's queue: delivers a reading unless the run has ended, then schedules the next.
    void deliver(std::uint64_t run, double date);

    mutable std::mutex mutex_;
    double interval_ = kMinimumUpdateInterval;
    bool active_ = false;
    std::uint64_t run_ = 0;
    std::shared_ptr<dispatch::Queue> queue_;
    Handler handler_;
    double runInterval_ = kMinimumUpdateInterval;
    std::optional<DeviceMotion> latest_;
};

}  // namespace motion
