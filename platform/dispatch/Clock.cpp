/*
 * Provides the process's time and runs delayed blocks when they fall due, in one of two modes. In
 * real mode a background thread sleeps until the earliest delayed block is due and hands it to its
 * queue. In virtual mode that thread stays idle, and advance() calls runNext() repeatedly,
 * choosing between the main run loop's earliest item and the earliest delayed block and moving the
 * time to each. Both modes share one schedule guarded by a mutex, and switching modes empties it.
 */
#include "platform/dispatch/Clock.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Schedule.h"
#include "platform/foundation/Date.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace dispatch {

namespace clock {

struct Delayed {
    std::shared_ptr<Queue> queue;
    std::function<void()> block;
};

// Uses the system's time rather than Date::now(), which reads this clock once linkDates() has run.
double wallSeconds() { return foundation::Date::systemSeconds(); }

}  // namespace clock

class Clock::State {
public:
    State() : wallBase_(clock::wallSeconds()), steadyBase_(std::chrono::steady_clock::now()) { linkDates(); }

    // Dates read the same clock as the queues and timers, within the span a date can say: the
    // clock itself runs on past it, as its timers must.
    static void linkDates() {
        foundation::Date::setClockSource([] { return foundation::Date::bounded(Clock::now()); });
    }

    // Started at wall time 1000, this reads 1005.5 after 5.5 monotonic seconds, even if the
    // system's wall clock was changed meanwhile.
    double realNow() const {
        const auto elapsed = std::chrono::steady_clock::now() - steadyBase_;
        return wallBase_ + std::chrono::duration<double>(elapsed).count();
    }

    // The inverse of realNow(): with a wall base of 1000, date 1007.5 gives the steady base plus
    // 7.5 seconds. A wait on a clamped date can end early, so a waiter must check the time again,
    // as releaseWhenDue() does.
    std::chrono::steady_clock::time_point realTimePoint(double date) const {
        const double offset = date - wallBase_;
        // Far-off dates are clamped so that the conversion cannot overflow.
        const double bounded = std::clamp(offset, -1.0e9, 1.0e9);
        return steadyBase_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(bounded));
    }

    void switchMode(bool isVirtual, double start) {
        std::vector<clock::Delayed> dropped;
        {
            // Mode and schedule change under the same lock, so the releaser thread can't hand out
            // an old block under the new mode.
            std::lock_guard lock(mutex_);
            virtual_.store(isVirtual);
            virtualNow_.store(start);
            dropped = delayed_.takeAll();
        }
        changed_.notify_all();
        // The dropped blocks are released here, outside the lock: they may own queues.
    }

    void scheduleOnQueue(double date, std::shared_ptr<Queue> queue, std::function<void()> block) {
        {
            std::lock_guard lock(mutex_);
            delayed_.add(date, clock::Delayed{std::move(queue), std::move(block)});
            // The thread starts with the first block scheduled in real mode, and is then kept
            // through later mode switches.
            if (!virtual_.load() && !releaser_.joinable()) {
                releaser_ = std::thread([this] { releaseWhenDue(); });
            }
        }
        // The new block may be due before the one the releaser is sleeping for, so wake it to
        // choose again.
        changed_.notify_all();
    }

    std::optional<ScheduleKey> earliestDelayed() const {
        std::lock_guard lock(mutex_);
        return delayed_.earliest();
    }

    std::optional<std::pair<ScheduleKey, clock::Delayed>> popDelayed(double limit) {
        std::lock_guard lock(mutex_);
        return delayed_.popDue(limit);
    }

    // Atomic, so now() can read the time without taking mutex_.
    std::atomic<bool> virtual_{false};
    std::atomic<double> virtualNow_{0.0};

private:
    // Real mode: hands each delayed block to its queue when it falls due. Runs for the life of the
    // process, as the state itself does.
    void releaseWhenDue() {
        std::unique_lock lock(mutex_);
        while (true) {
            const auto next = delayed_.earliest();
            if (virtual_.load() || !next) {
                // Nothing to release: sleep until a block is scheduled or the mode changes. Each
                // wake-up starts the loop over, so spurious ones do no harm.
                changed_.wait(lock);
                continue;
            }
            if (realNow() < next->date) {
                changed_.wait_until(lock, realTimePoint(next->date));
                continue;
            }
            auto due = delayed_.popDue(next->date);
            // The queue is called without the lock, so work it starts at once can schedule on this
            // clock.
            lock.unlock();
            if (due) {
                due->second.queue->async(std::move(due->second.block));
            }
            // Drops the queue reference before locking again, since releasing the last one may run
            // a destructor.
            due.reset();
            lock.lock();
        }
    }

    const double wallBase_;
    const std::chrono::steady_clock::time_point steadyBase_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Schedule<clock::Delayed> delayed_;
    std::thread releaser_;
};

Clock::State& Clock::state() {
    static NoDestructor<State> instance;
    return instance.get();
}

double Clock::now() {
    State& s = state();
    return s.virtual_.load() ? s.virtualNow_.load() : s.realNow();
}

bool Clock::isVirtual() {
    return state().virtual_.load();
}

void Clock::useVirtualTime(double start) {
    if (!std::isfinite(start)) {
        throw std::invalid_argument("the virtual clock needs a finite start");
    }
    state().switchMode(true, start);
    State::linkDates();
    // The main run loop holds its own timers and blocks, which switchMode() doesn't touch.
    RunLoop::main().discardAll();
}

void Clock::useRealTime() {
    state().switchMode(false, 0.0);
    State::linkDates();
    RunLoop::main().discardAll();
}

double Clock::sanitisedDate(double date) {
    // Only NaN is replaced, as it can't be ordered against other dates; infinities pass through.
    return std::isnan(date) ? now() : date;
}

void Clock::moveTo(double date) {
    State& s = state();
    double current = s.virtualNow_.load();
    // Time only moves forward, whoever moves it.
    while (date > current && !s.virtualNow_.compare_exchange_weak(current, date)) {
    }
}

bool Clock::runNext(double limit) {
    State& s = state();
    RunLoop& loop = RunLoop::main();
    const auto onMain = loop.earliest();
    const auto delayed = s.earliestDelayed();
    // Whole keys are compared, not just dates, because items from the two schedules can share a
    // date.
    const bool mainFirst = onMain && (!delayed || *onMain < *delayed);
    if (mainFirst) {
        if (onMain->date > limit) {
            return false;
        }
        // The time moves first, so the work sees its own due date as now().
        moveTo(onMain->date);
        loop.runEarliest(onMain->date);
        return true;
    }
    if (!delayed || delayed->date > limit) {
        return false;
    }
    moveTo(delayed->date);
    auto due = s.popDelayed(delayed->date);
    if (due) {
        // Wait for the block, so that whatever it hands to the main queue is stamped with this
        // instant and runs before anything later.
        std::shared_ptr<Queue> queue = std::move(due->second.queue);
        queue->runAndWait(std::move(due->second.block), true);
    }
    return true;
}

void Clock::advance(double seconds) {
    if (!isVirtual()) {
        throw std::logic_error("Clock::advance needs the virtual clock");
    }
    if (!RunLoop::main().isCurrent()) {
        throw std::logic_error("Clock::advance must be called on the main thread");
    }
    if (!std::isfinite(seconds) || seconds < 0.0) {
        throw std::invalid_argument("Clock::advance takes a finite, non-negative number of seconds");
    }
    // At 100, advance(10) sets the target to 110. An item at 103 runs, as does one it schedules
    // for 108, while one at 112 stays. The last move covers the gap from 108 to 110.
    const double target = now() + seconds;
    while (runNext(target)) {
    }
    moveTo(target);
}

void Clock::scheduleOnQueue(double date, std::shared_ptr<Queue> queue, std::function<void()> block) {
    if (!queue) {
        throw std::invalid_argument("Clock::scheduleOnQueue needs a queue");
    }
    state().scheduleOnQueue(sanitisedDate(date), std::move(queue), std::move(block));
}

std::chrono::steady_clock::time_point Clock::realTimePoint(double date) {
    return state().realTimePoint(date);
}

}  // namespace dispatch
