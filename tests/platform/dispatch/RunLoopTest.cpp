#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace run_loop_tests {

using dispatch::Clock;
using dispatch::Queue;
using dispatch::RunLoop;
using dispatch::Timer;

TEST(RunLoopTest, RunUntilInVirtualTimeStopsAtTheConditionOrTheTimeout) {
    const double start = Clock::now();
    int ticks = 0;
    auto timer = Timer::scheduledTimer(1.0, true, [&ticks](Timer&) { ++ticks; });

    EXPECT_TRUE(RunLoop::main().runUntil([&ticks] { return ticks == 3; }, 10.0));
    EXPECT_EQ(Clock::now(), start + 3.0) << "stops at the item that made the condition true";

    EXPECT_FALSE(RunLoop::main().runUntil([&ticks] { return ticks == 100; }, 2.5));
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(Clock::now(), start + 5.5);

    RunLoop::main().runUntilDate(start + 7.0);
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(Clock::now(), start + 7.0);
    timer->invalidate();
}

TEST(RunLoopTest, CancelledBlocksDoNotRun) {
    bool ran = false;
    const auto id = RunLoop::main().schedule(Clock::now() + 1.0, [&ran] { ran = true; });
    EXPECT_TRUE(RunLoop::main().cancel(id));
    EXPECT_FALSE(RunLoop::main().cancel(id));
    Clock::advance(2.0);
    EXPECT_FALSE(ran);
}

TEST(RunLoopTest, RunningOffTheMainThreadIsRefused) {
    std::atomic<int> refused{0};
    std::thread other([&refused] {
        try {
            RunLoop::main().runDue();
        } catch (const std::logic_error&) {
            ++refused;
        }
        try {
            RunLoop::main().run();
        } catch (const std::logic_error&) {
            ++refused;
        }
    });
    other.join();
    EXPECT_EQ(refused.load(), 2);
    EXPECT_FALSE([] {
        bool current = true;
        std::thread([&current] { current = RunLoop::main().isCurrent(); }).join();
        return current;
    }());
}

// The executables run on real time; these keep to a few milliseconds.
class RealTimeRunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::useRealTime(); }
    void TearDown() override { Clock::useVirtualTime(); }
};

TEST_F(RealTimeRunLoopTest, RunReturnsWhenStoppedFromAnotherThread) {
    auto worker = Queue::serial("test.stopper");
    bool mainBlockRan = false;
    worker->async([&mainBlockRan] {
        Queue::main()->async([&mainBlockRan] { mainBlockRan = true; });
        Queue::main()->async([] { RunLoop::main().stop(); });
    });
    RunLoop::main().run();
    EXPECT_TRUE(mainBlockRan);
    worker->wait();
}

TEST_F(RealTimeRunLoopTest, TimersAndDelayedBlocksFireOnTheirOwn) {
    const double start = Clock::now();
    int ticks = 0;
    auto timer = Timer::scheduledTimer(0.005, true, [&ticks](Timer&) { ++ticks; });
    std::atomic<bool> backgroundRan{false};
    Queue::serial("test.delayed")->after(0.01, [&backgroundRan] { backgroundRan = true; });

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return ticks >= 3 && backgroundRan; }, 20.0));
    EXPECT_GE(Clock::now(), start + 0.015);
    timer->invalidate();

    bool late = false;
    Queue::main()->after(0.01, [&late] { late = true; });
    RunLoop::main().runUntilDate(Clock::now() + 0.02);
    EXPECT_TRUE(late);
}

// A slow block must not let a timer due after the deadline run in the same turn: the host moves
// a finger between turns, and a long press would begin before the move that should cancel it.
TEST_F(RealTimeRunLoopTest, RunUntilDateLeavesWhatFellDueAfterTheDateForTheNextRun) {
    bool fired = false;
    // Far enough ahead that even a sanitizer's build asks for the run before the timer is due.
    auto timer = Timer::scheduledTimer(0.2, false, [&fired](Timer&) { fired = true; });
    const double due = timer->fireDate();
    // Work already due that outlasts the timer's date.
    Queue::main()->async([due] {
        while (Clock::now() <= due) std::this_thread::yield();
    });
    RunLoop::main().runUntilDate(Clock::now());
    EXPECT_FALSE(fired);
    RunLoop::main().runDue();
    EXPECT_TRUE(fired);
}

}  // namespace run_loop_tests
