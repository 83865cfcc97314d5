// The run loop of the main thread: it runs the main queue's blocks and the timers, each when the
// clock reaches its date, in date order (and in scheduling order among equal dates).
//
// The main thread is the thread that started the process. Blocks may be scheduled from any thread;
// the run methods must be called on the main thread and throw std::logic_error elsewhere.
#pragma once

#include "platform/dispatch/Schedule.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dispatch {

class Timer;

class RunLoop {
public:
    using Block = std::function<void()>;

    static RunLoop& main();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // Whether the calling thread is the main thread.
    bool isCurrent() const;

    // Runs `block` on the next turn, after everything already due.
    void perform(Block block);

    // The same for a block whose poster waits for it on another thread (a sync onto the main
    // queue). Such a block may pull the main loop forward while the main thread waits in
    // pumpUntil(); it is never dropped by discardAll().
    void performWaited(Block block);

    // Runs `block` once the clock reaches `date`. Returns an id for cancel().
    std::uint64_t schedule(double date, Block block);

    // Drops a scheduled block that has not run yet. Returns whether it was still waiting.
    bool cancel(std::uint64_t id);

    // Schedules a timer made with Timer::make (an invalid or already added timer is left alone).
    void add(const std::shared_ptr<Timer>& timer);

    // Runs until stop() is called (by a block of this loop or from another thread).
    void run();
    void stop();

    // Runs until `condition` holds, checked before and after each item, or until `timeout` seconds
    // have passed on the clock; only items due by then run, however long the earlier ones took.
    // In virtual mode this moves the clock forward from item to item, as advance() would, and
    // stops at the first item after which the condition holds; it never waits for other threads,
    // so wait for background queues first. Returns the condition's last value.
    bool runUntil(const std::function<bool()>& condition, double timeout);

    // Runs until the clock reaches `date`: what falls due after it waits for the next run.
    void runUntilDate(double date);

    // Runs everything already due (including what that work makes due now). Returns how many ran.
    std::size_t runDue();

    // Used by waits and the clock.
    void wake();
    std::optional<ScheduleKey> earliest() const;
    bool runEarliest(double limit);
    // Waits on the main thread until `done` holds; `done` must be set before wake() is called by
    // whoever sets it. Meanwhile the main loop turns only while another thread waits for one of
    // its blocks (performWaited), and then in its usual order up to that block, so that a thread
    // waiting for the main queue cannot deadlock the waiter, and nothing else jumps the queue.
    void pumpUntil(const std::function<bool()>& done);
    // Drops every scheduled item but the blocks other threads wait for; the timers among them
    // become invalid.
    void discardAll();

private:
    friend class Timer;
    template <typename T>
    friend class NoDestructor;
    struct Entry {
        Block block;
        std::shared_ptr<Timer> timer;
        bool waited = false;
    };

    RunLoop();
    std::uint64_t scheduleEntry(double date, Entry entry);
    void requireCurrent(const char* what) const;
    bool hasDueLocked() const;
    void waitLocked(std::unique_lock<std::mutex>& lock, std::optional<double> until);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Schedule<Entry> schedule_;
    bool stopRequested_ = false;
    std::size_t waitedPending_ = 0;
};

}  // namespace dispatch
