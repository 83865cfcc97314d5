/*
 * Drives timers through entries in the main run loop: each entry holds a reference to its timer,
 * and the loop calls fire(), which runs the block and, for a repeating timer, adds the next entry.
 * mutex_ guards the changing state but is released while the block runs. Where both mutexes are
 * needed, the timer's is taken before the loop's.
 */
#include "platform/dispatch/Timer.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"

#include <cmath>
#include <utility>

namespace dispatch {

namespace timer {

double usableInterval(double interval) {
    return std::isfinite(interval) && interval >= Timer::kMinimumInterval ? interval : Timer::kMinimumInterval;
}

}  // namespace timer

Timer::Timer(double interval, bool repeats, Block block)
    : interval_(timer::usableInterval(interval)),
      repeats_(repeats),
      block_(std::move(block)),
      fireDate_(Clock::now() + interval_) {}

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Block block) {
    return std::make_shared<Timer>(interval, repeats, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block) {
    auto timer = make(interval, repeats, std::move(block));
    RunLoop::main().add(timer);
    return timer;
}

void Timer::scheduleOnMainLoop() {
    std::lock_guard lock(mutex_);
    if (!valid_ || added_) {
        return;
    }
    added_ = true;
    // The fire date was fixed at construction: a 2-second timer made at 10.0 and added at 15.0 is
    // already overdue.
    scheduledId_ = RunLoop::main().scheduleEntry(fireDate_, RunLoop::Entry{nullptr, shared_from_this()});
}

void Timer::invalidate() {
    std::uint64_t id = 0;
    // Declared outside the lock's scope, so that the block's captures are destroyed with the mutex
    // free.
    Block released;
    {
        std::lock_guard lock(mutex_);
        valid_ = false;
        id = std::exchange(scheduledId_, 0);
        released = std::move(block_);
        block_ = nullptr;
    }
    if (id != 0) {
        // If the loop has already taken the entry out, this finds nothing and fire() stops at its
        // valid_ check. It comes last because the entry may hold the final reference to this
        // timer.
        RunLoop::main().cancel(id);
    }
}

void Timer::discard() {
    Block released;
    std::lock_guard lock(mutex_);
    valid_ = false;
    // The loop has already removed the entry, so there is nothing to cancel.
    scheduledId_ = 0;
    released = std::move(block_);
    block_ = nullptr;
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

double Timer::fireDate() const {
    std::lock_guard lock(mutex_);
    return fireDate_;
}

void Timer::fire() {
    Block block;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) {
            return;
        }
        scheduledId_ = 0;
        // A copy, so that the block may invalidate (and so release) the timer's own block.
        block = block_;
    }
    if (block) {
        block(*this);
    }
    Block released;
    std::lock_guard lock(mutex_);
    // The block or another thread may have invalidated the timer meanwhile; going on would
    // schedule it again.
    if (!valid_) {
        return;
    }
    if (!repeats_) {
        valid_ = false;
        released = std::move(block_);
        block_ = nullptr;
        return;
    }
    // With a fire date of 10, an interval of 2 and the clock at 15, 12 is past, so floor(2.5) + 1
    // = 3 intervals give 16. At exactly 14 the result is also 16.
    const double now = Clock::now();
    double next = fireDate_ + interval_;
    if (next <= now) {
        // The main thread was late: skip the dates already past, keeping the cadence.
        next = fireDate_ + (std::floor((now - fireDate_) / interval_) + 1.0) * interval_;
    }
    fireDate_ = next;
    // Stored under the mutex, so a concurrent invalidate() sees the new id and can cancel it.
    scheduledId_ = RunLoop::main().scheduleEntry(fireDate_, RunLoop::Entry{nullptr, shared_from_this()});
}

}  // namespace dispatch
