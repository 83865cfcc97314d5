// Timers on the main run loop: one-shot or repeating, with their fire dates on the clock.
//
// A repeating timer keeps its cadence: each fire date is the previous one plus the interval, and
// dates missed while the main thread was busy are skipped rather than fired in a burst. A one-shot
// timer becomes invalid once it has fired. An invalidated timer never fires again, even when it is
// invalidated from its own block or from another thread, and it releases its block.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace dispatch {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Block = std::function<void(Timer&)>;

    // Intervals below this (and non-finite ones) are raised to it.
    static constexpr double kMinimumInterval = 0.0001;

    // A timer first due `interval` seconds from now, already scheduled on the main run loop.
    static std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, Block block);

    // The same timer, not yet scheduled; RunLoop::add schedules it at its fire date.
    static std::shared_ptr<Timer> make(double interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const;
    // The date of the next firing (of the last one, once a one-shot timer has fired).
    double fireDate() const;
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }

    Timer(double interval, bool repeats, Block block);

private:
    friend class RunLoop;
    void scheduleOnMainLoop();
    void fire();
    void discard();

    const double interval_;
    const bool repeats_;
    mutable std::mutex mutex_;
    Block block_;
    double fireDate_;
    bool valid_ = true;
    bool added_ = false;
    std::uint64_t scheduledId_ = 0;
};

}  // namespace dispatch
