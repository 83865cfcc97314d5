/*
 * Runs a chain of deliveries in which each one books the next on the same queue before calling the
 * handler. Start and stop both raise the run number, and a delivery carrying an older number
 * returns without booking another, which ends its chain. The mutex guards the shared state and is
 * released before the handler runs, so a handler may itself start or stop updates.
 */
#include "platform/motion/MotionManager.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/motion/SimulatedMotionSource.h"

#include <cmath>

namespace motion {

std::shared_ptr<MotionManager> MotionManager::make() { return std::make_shared<MotionManager>(Key{}); }

bool MotionManager::isDeviceMotionAvailable() const {
    return SimulatedMotionSource::shared().isDeviceMotionAvailable();
}

bool MotionManager::isDeviceMotionActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

double MotionManager::deviceMotionUpdateInterval() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

void MotionManager::setDeviceMotionUpdateInterval(double seconds) {
    std::lock_guard lock(mutex_);
    interval_ = std::isfinite(seconds) && seconds > kMinimumUpdateInterval ? seconds : kMinimumUpdateInterval;
}

std::optional<DeviceMotion> MotionManager::deviceMotion() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

void MotionManager::startDeviceMotionUpdates(std::shared_ptr<dispatch::Queue> queue, Handler handler) {
    if (!queue || !isDeviceMotionAvailable()) return;
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        run = ++run_;
        active_ = true;
        queue_ = queue;
        handler_ = std::move(handler);
        runInterval_ = interval_;
    }
    // The queued block holds only a weak pointer, so pending deliveries don't keep a released
    // manager alive.
    std::weak_ptr<MotionManager> weak = shared_from_this();
    const double date = dispatch::Clock::now();
    queue->async([weak, run, date] {
        if (const auto self = weak.lock()) self->deliver(run, date);
    });
}

void MotionManager::stopDeviceMotionUpdates() {
    std::lock_guard lock(mutex_);
    ++run_;
    active_ = false;
    queue_.reset();
    handler_ = nullptr;
}

void MotionManager::deliver(std::uint64_t run, double date) {
    Handler handler;
    std::shared_ptr<dispatch::Queue> queue;
    double interval = 0;
    const DeviceMotion reading = SimulatedMotionSource::shared().reading();
    {
        std::lock_guard lock(mutex_);
        // A restart leaves active_ true, so the number tells old from new: if run 1 is still
        // queued when a second start makes run_ 2, run 1 ends here.
        if (run != run_ || !active_) return;
        handler = handler_;
        queue = queue_;
        interval = runInterval_;
        latest_ = reading;
    }
    // The next reading keeps the cadence of the run, whatever this one's handler costs.
    std::weak_ptr<MotionManager> weak = shared_from_this();
    // Counts from the planned date, not the current time, so delays don't add up: 10.0 at interval
    // 0.5 gives 10.5, then 11.0.
    dispatch::Clock::scheduleOnQueue(date + interval, queue, [weak, run, next = date + interval] {
        if (const auto self = weak.lock()) self->deliver(run, next);
    });
    if (handler) handler(reading);
}

}  // namespace motion
