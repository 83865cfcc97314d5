/*
 * Keeps one date-ordered schedule of blocks and timers, filled from any thread and emptied on the
 * main thread. Adding work or asking for a stop changes state under mutex_ and then notifies
 * changed_, on which the main thread sleeps. Entries are taken out one at a time by runEarliest()
 * and run with the mutex released, so they may call back into the loop. waitedPending_ counts the
 * scheduled entries that another thread waits for; pumpUntil() turns the loop only while it is
 * above zero.
 */
#include "platform/dispatch/RunLoop.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/Timer.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dispatch {

namespace run_loop {

// The first call fixes the answer for good, so it must come from the main thread; the constant
// below makes that call during static initialisation.
std::thread::id mainThreadId() {
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}

// Taken while the process starts, on the thread that runs main().
[[maybe_unused]] const std::thread::id kMainThreadAtStart = mainThreadId();

}  // namespace run_loop

RunLoop::RunLoop() = default;

RunLoop& RunLoop::main() {
    static NoDestructor<RunLoop> instance;
    return instance.get();
}

bool RunLoop::isCurrent() const {
    return std::this_thread::get_id() == run_loop::mainThreadId();
}

void RunLoop::requireCurrent(const char* what) const {
    if (!isCurrent()) {
        throw std::logic_error(std::string("RunLoop::") + what + " must be called on the main thread");
    }
}

std::uint64_t RunLoop::scheduleEntry(double date, Entry entry) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = schedule_.add(Clock::sanitisedDate(date), std::move(entry));
    }
    // A sleeping loop has to work out its wake time again: one sleeping until 10.0 would otherwise
    // be late for an entry due at 3.0.
    changed_.notify_all();
    return id;
}

void RunLoop::perform(Block block) {
    scheduleEntry(Clock::now(), Entry{std::move(block), nullptr});
}

void RunLoop::performWaited(Block block) {
    {
        std::lock_guard lock(mutex_);
        schedule_.add(Clock::now(), Entry{std::move(block), nullptr, true});
        // Changed under the same lock as the schedule, so that the count matches the waited
        // entries in it.
        ++waitedPending_;
    }
    changed_.notify_all();
}

std::uint64_t RunLoop::schedule(double date, Block block) {
    return scheduleEntry(date, Entry{std::move(block), nullptr});
}

bool RunLoop::cancel(std::uint64_t id) {
    std::optional<Entry> removed;
    {
        std::lock_guard lock(mutex_);
        removed = schedule_.remove(id);
        if (removed && removed->waited) {
            --waitedPending_;
        }
    }
    // The entry's block is released outside the lock.
    return removed.has_value();
}

void RunLoop::add(const std::shared_ptr<Timer>& timer) {
    if (timer) {
        timer->scheduleOnMainLoop();
    }
}

void RunLoop::wake() {
    { std::lock_guard lock(mutex_); }
    // The empty lock above makes this notification reliable: pumpUntil() tests its condition with
    // the mutex held, so by now it has either yet to test or is already asleep.
    changed_.notify_all();
}

std::optional<ScheduleKey> RunLoop::earliest() const {
    std::lock_guard lock(mutex_);
    return schedule_.earliest();
}

bool RunLoop::hasDueLocked() const {
    const auto next = schedule_.earliest();
    return next && next->date <= Clock::now();
}

bool RunLoop::runEarliest(double limit) {
    std::optional<std::pair<ScheduleKey, Entry>> due;
    {
        std::lock_guard lock(mutex_);
        due = schedule_.popDue(limit);
        // Uncounted before it runs, so a pumpUntil() nested inside this very block does not turn
        // the loop on its account.
        if (due && due->second.waited) {
            --waitedPending_;
        }
    }
    if (!due) {
        return false;
    }
    Entry& entry = due->second;
    if (entry.timer) {
        entry.timer->fire();
    } else if (entry.block) {
        entry.block();
    }
    return true;
}

std::size_t RunLoop::runDue() {
    requireCurrent("runDue");
    std::size_t count = 0;
    while (runEarliest(Clock::now())) {
        ++count;
    }
    return count;
}

// Sleeps until the earlier of `until` and the next entry: with 5.0 and an entry at 3.0, until 3.0.
// It may return early, so callers check their state again in a loop.
void RunLoop::waitLocked(std::unique_lock<std::mutex>& lock, std::optional<double> until) {
    // Virtual time does not pass by waiting: only other threads can bring new work.
    if (Clock::isVirtual()) {
        changed_.wait(lock);
        return;
    }
    std::optional<double> wakeAt = until;
    if (const auto next = schedule_.earliest(); next && (!wakeAt || next->date < *wakeAt)) {
        wakeAt = next->date;
    }
    if (wakeAt) {
        changed_.wait_until(lock, Clock::realTimePoint(*wakeAt));
    } else {
        changed_.wait(lock);
    }
}

void RunLoop::run() {
    requireCurrent("run");
    while (true) {
        runDue();
        std::unique_lock lock(mutex_);
        if (stopRequested_) {
            // Cleared so that run() can be called again. A stop requested before run() still lets
            // one pass of due work through.
            stopRequested_ = false;
            return;
        }
        // Work may have arrived between runDue() and taking the lock; sleeping now would miss its
        // notification.
        if (hasDueLocked()) {
            continue;
        }
        waitLocked(lock, std::nullopt);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    changed_.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, double timeout) {
    requireCurrent("runUntil");
    // A negative or NaN timeout counts as 0, which still runs what is already due.
    const double deadline = Clock::now() + (timeout > 0.0 ? timeout : 0.0);
    if (Clock::isVirtual()) {
        while (!condition()) {
            if (!Clock::runNext(deadline)) {
                Clock::moveTo(deadline);
                return condition();
            }
        }
        return true;
    }
    while (true) {
        if (condition()) {
            return true;
        }
        // Only what fell due by the deadline: work that takes long must not let a timer due later
        // run before the caller's next step (a touch the host would have delivered first).
        if (runEarliest(std::min(Clock::now(), deadline))) {
            continue;
        }
        std::unique_lock lock(mutex_);
        if (Clock::now() >= deadline) {
            // The condition is the caller's code and may use this loop, so it must not run under
            // the mutex.
            lock.unlock();
            return condition();
        }
        if (!hasDueLocked()) {
            waitLocked(lock, deadline);
        }
    }
}

void RunLoop::runUntilDate(double date) {
    requireCurrent("runUntilDate");
    if (Clock::isVirtual()) {
        const double now = Clock::now();
        if (date > now) {
            Clock::advance(date - now);
        } else {
            runDue();
        }
        return;
    }
    // The condition never holds, so only the deadline ends the run.
    runUntil([] { return false; }, date - Clock::now());
}

void RunLoop::pumpUntil(const std::function<bool()>& done) {
    requireCurrent("pumpUntil");
    std::unique_lock lock(mutex_);
    while (!done()) {
        // The earliest due entry runs, not necessarily the awaited one: with a plain block dated
        // 1.0 and a waited one dated 2.0, the plain one goes first and the next pass reaches the
        // other. `done` is tested under the mutex, so it must not call anything that locks it.
        if (waitedPending_ > 0) {
            lock.unlock();
            runEarliest(Clock::now());
            lock.lock();
            continue;
        }
        // Only a block that another thread waits for can make the loop turn here.
        changed_.wait(lock);
    }
}

void RunLoop::discardAll() {
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped = schedule_.takeAll();
        waitedPending_ = 0;
        for (Entry& entry : dropped) {
            if (entry.waited) {
                // Put back in their old order, with new sequence numbers, and counted afresh.
                schedule_.add(Clock::now(), std::move(entry));
                ++waitedPending_;
            }
        }
    }
    // Done after unlocking: a timer schedules itself holding its own mutex and then takes the
    // loop's, so locking them here in the opposite order could deadlock.
    for (Entry& entry : dropped) {
        if (entry.timer) {
            entry.timer->discard();
        }
    }
}

}  // namespace dispatch
