/*
 * Checks when timers fire, who keeps them alive and what invalidating them releases. Each test
 * makes or schedules a timer, moves the virtual clock and counts the calls of its block. A
 * scheduled timer belongs to the run loop until it is invalidated or has fired for the only time,
 * while one from Timer::make stays idle until it is added. The blocks capture locals by reference,
 * so a repeating timer has to be invalidated before its test returns.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace timer_tests {

using dispatch::Clock;
using dispatch::Queue;
using dispatch::RunLoop;
using dispatch::Timer;

TEST(TimerTest, FireDatesFollowTheClock) {
    const double start = Clock::now();
    std::vector<double> fired;
    auto repeating = Timer::scheduledTimer(0.5, true, [&fired](Timer& timer) {
        fired.push_back(Clock::now());
        EXPECT_TRUE(timer.isValid());
    });
    EXPECT_EQ(repeating->fireDate(), start + 0.5);
    EXPECT_EQ(repeating->timeInterval(), 0.5);
    EXPECT_TRUE(repeating->repeats());

    Clock::advance(1.2);
    EXPECT_EQ(fired, (std::vector<double>{start + 0.5, start + 1.0}));
    // After the firings at 0.5 and 1.0 the next date is 1.5, counted from the last fire date and
    // not from the 1.2 the clock has reached.
    EXPECT_EQ(repeating->fireDate(), start + 1.5);
    EXPECT_TRUE(repeating->isValid());
    repeating->invalidate();
    Clock::advance(5.0);
    EXPECT_EQ(fired.size(), 2U);
}

TEST(TimerTest, OneShotTimerFiresOnceAndBecomesInvalid) {
    int count = 0;
    auto timer = Timer::scheduledTimer(0.3, false, [&count](Timer& t) {
        ++count;
        EXPECT_TRUE(t.isValid()) << "still valid while its block runs";
    });
    Clock::advance(0.29);
    EXPECT_EQ(count, 0);
    Clock::advance(0.01);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
    Clock::advance(10.0);
    EXPECT_EQ(count, 1);
}

TEST(TimerTest, ScheduledTimerRunsWithoutAnOwnerUntilInvalidated) {
    int count = 0;
    // The returned pointer is gone at the end of this statement, so from here on only the run loop
    // keeps the timer alive.
    std::weak_ptr<Timer> weak = Timer::scheduledTimer(1.0, true, [&count](Timer& timer) {
        if (++count == 3) {
            timer.invalidate();
        }
    });
    Clock::advance(10.0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(weak.expired()) << "the run loop lets go of an invalidated timer";
}

TEST(TimerTest, InvalidateReleasesTheBlock) {
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watched = owner;
    auto timer = Timer::scheduledTimer(1.0, true, [owner](Timer&) {});
    // The block now holds the only strong reference, so watched expires exactly when the block is
    // destroyed.
    owner.reset();
    EXPECT_FALSE(watched.expired());
    timer->invalidate();
    EXPECT_TRUE(watched.expired()) << "a block that owns the timer's owner would otherwise keep both alive";
    EXPECT_FALSE(timer->isValid());
}

TEST(TimerTest, TimerAddedLateFiresOnceAndKeepsItsCadence) {
    const double start = Clock::now();
    int count = 0;
    auto timer = Timer::make(1.0, true, [&count](Timer&) { ++count; });
    Clock::advance(2.5);
    EXPECT_EQ(count, 0) << "not scheduled yet";
    RunLoop::main().add(timer);
    // Adding a timer twice must not schedule it twice; the count of 1 below would otherwise be 2.
    RunLoop::main().add(timer);
    // The timer was made for 1.0 and the clock stands at 2.5, so the dates 1.0 and 2.0 are past.
    // It fires once for both and moves on to 3.0.
    Clock::advance(0);
    EXPECT_EQ(count, 1) << "a past fire date fires on the next turn, once, however many dates it missed";
    EXPECT_EQ(timer->fireDate(), start + 3.0) << "the missed dates are skipped, the cadence kept";
    Clock::advance(0.5);
    EXPECT_EQ(count, 2);
    timer->invalidate();

    auto invalid = Timer::make(1.0, false, [&count](Timer&) { ++count; });
    invalid->invalidate();
    // Adding an invalid timer has no effect, even with its date well inside the next step.
    RunLoop::main().add(invalid);
    Clock::advance(5.0);
    EXPECT_EQ(count, 2);
}

TEST(TimerTest, InvalidateFromAnotherThreadStopsTheTimer) {
    int count = 0;
    auto timer = Timer::scheduledTimer(0.1, true, [&count](Timer&) { ++count; });
    Clock::advance(0.25);
    EXPECT_EQ(count, 2);
    auto queue = Queue::serial("test.invalidator");
    queue->async([timer] { timer->invalidate(); });
    // The invalidation must be complete before the clock moves, or the timer could still fire
    // during the advance.
    queue->wait();
    Clock::advance(1.0);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST(TimerTest, NonPositiveIntervalsAreRaisedToTheMinimum) {
    int count = 0;
    auto timer = Timer::scheduledTimer(0.0, true, [&count](Timer&) { ++count; });
    EXPECT_EQ(timer->timeInterval(), Timer::kMinimumInterval);
    // Ending half an interval past the tenth date keeps rounding from deciding whether a firing
    // counts.
    Clock::advance(Timer::kMinimumInterval * 10.5);
    EXPECT_EQ(count, 10);
    timer->invalidate();
}

}  // namespace timer_tests
