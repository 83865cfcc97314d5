/*
 * Moves the dispatch clock by hand and checks which work runs, at what instant and in what order.
 * Timers, delayed blocks and posted blocks write labels with their time into a shared log, and a
 * table of cases compares that log with the expected entries. Time moves only through
 * Clock::advance, which runs the work falling due on the way. The tests count on starting in
 * virtual time, so the one that switches to real time switches back before it ends.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace clock_tests {

using dispatch::Clock;
using dispatch::Queue;
using dispatch::RunLoop;
using dispatch::Timer;

namespace {

// Records "label@milliseconds since the test's start" from any thread.
class EventLog {
public:
    // The start is read once, here, so a log must be built after the clock has been switched;
    // otherwise its times would count from the old clock.
    EventLog() : start_(Clock::now()) {}

    void note(const std::string& label) {
        // Rounding to whole milliseconds hides floating-point error in summed steps, so the
        // expected labels can be exact text.
        const auto ms = std::lround((Clock::now() - start_) * 1000.0);
        std::lock_guard lock(mutex_);
        events_.push_back(label + "@" + std::to_string(ms));
    }

    // The returned block copies the label but keeps a plain pointer to this log, so the log must
    // outlive whatever work is scheduled with it.
    std::function<void()> noter(std::string label) {
        return [this, label] { note(label); };
    }

    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    double start_;
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// One row of the ordering table. setUp schedules the work, each entry of steps is one call to
// advance, and expected is the whole log afterwards. Objects put into keep stay alive until the
// row is done; shared_ptr<void> lets it hold timers and queues alike.
struct OrderingCase {
    const char* name;
    std::function<void(EventLog&, std::vector<std::shared_ptr<void>>& keep)> setUp;
    std::vector<double> steps;
    std::vector<std::string> expected;
};

}  // namespace

TEST(ClockTest, AdvanceRunsDueWorkInTimeOrder) {
    const std::vector<OrderingCase> cases = {
        {"timers and delayed blocks interleave by date; equal dates keep scheduling order",
         [](EventLog& log, auto&) {
             // This timer is scheduled before the delayed block with the same date, so at 300 ms
             // it goes first. The async block is queued last but is due at once, so it leads the
             // log.
             Timer::scheduledTimer(0.3, false, [&log](Timer&) { log.note("timer0.3"); });
             Queue::main()->after(0.1, log.noter("after0.1"));
             Queue::main()->after(0.3, log.noter("after0.3"));
             Timer::scheduledTimer(0.2, false, [&log](Timer&) { log.note("timer0.2"); });
             Queue::main()->async(log.noter("async"));
         },
         {1.0},
         {"async@0", "after0.1@100", "timer0.2@200", "timer0.3@300", "after0.3@300"}},

        {"work that due work schedules runs within the window, later work waits for the next step",
         [](EventLog& log, auto&) {
             // The outer block runs at 100 ms, so its children fall due at 300 and 600 ms. The
             // first step ends at 500 and takes in only the inner one; the second ends at 700 and
             // brings the other.
             Queue::main()->after(0.1, [&log] {
                 log.note("outer");
                 Queue::main()->after(0.2, log.noter("inner"));
                 Queue::main()->after(0.5, log.noter("beyond"));
             });
         },
         {0.5, 0.2},
         {"outer@100", "inner@300", "beyond@600"}},

        {"a block posted by due work runs at that instant, after the work already due then",
         [](EventLog& log, auto&) {
             // While this block runs at 100 ms, the second one is already waiting for the same
             // instant. The posted block joins behind it and still comes before the one at 200 ms.
             Queue::main()->after(0.1, [&log] {
                 log.note("first");
                 Queue::main()->async(log.noter("posted"));
             });
             Queue::main()->after(0.1, log.noter("second"));
             Queue::main()->after(0.2, log.noter("later"));
         },
         {1.0},
         {"first@100", "second@100", "posted@100", "later@200"}},

        {"a repeating timer keeps its cadence whatever the step sizes",
         [](EventLog& log, auto&) {
             // The steps end at 375, 625, 750 and 1000 ms, and each contains one tick. The last
             // two ticks fall exactly on the end of a step, so work due at the end date is
             // included.
             Timer::scheduledTimer(0.25, true, [&log](Timer&) { log.note("tick"); });
         },
         {0.375, 0.25, 0.125, 0.25},
         {"tick@250", "tick@500", "tick@750", "tick@1000"}},

        {"a timer invalidated from its own block never fires again",
         [](EventLog& log, auto&) {
             // The counter is shared with the block because setUp has returned long before the
             // timer first fires.
             auto count = std::make_shared<int>(0);
             Timer::scheduledTimer(0.1, true, [&log, count](Timer& timer) {
                 log.note("tick");
                 if (++*count == 2) {
                     timer.invalidate();
                 }
             });
         },
         {1.0},
         {"tick@100", "tick@200"}},

        {"a timer invalidated by work due earlier at the same instant does not fire",
         [](EventLog& log, auto& keep) {
             // Timer::make does not schedule. The timer joins the run loop only after the killer
             // block has been queued, and that puts the killer first at 200 ms; adding it earlier
             // would turn the order round.
             auto victim = Timer::make(0.2, false, [&log](Timer&) { log.note("victim"); });
             keep.push_back(victim);
             Queue::main()->after(0.2, [&log, victim] {
                 log.note("killer");
                 victim->invalidate();
             });
             RunLoop::main().add(victim);
         },
         {1.0},
         {"killer@200"}},

        {"a delayed block of a background queue runs at its date; its hop to main lands at that instant",
         [](EventLog& log, auto& keep) {
             // The background block is scheduled before main0.2, so it comes first at 200 ms. Its
             // hop is posted while main0.2 is already due and therefore lands behind it, still at
             // 200.
             auto queue = Queue::serial("test.background");
             keep.push_back(queue);
             queue->after(0.2, [&log, queue] {
                 log.note(queue->isCurrent() ? "background" : "background on the wrong thread");
                 Queue::main()->async(log.noter("hop"));
             });
             Queue::main()->after(0.2, log.noter("main0.2"));
             Queue::main()->after(0.1, log.noter("main0.1"));
         },
         {0.15, 0.15},
         {"main0.1@100", "background@200", "main0.2@200", "hop@200"}},

        {"a global queue's delayed block also waits for its date",
         [](EventLog& log, auto&) {
             // The first step ends at 390 ms, just short of the global block's date, and the
             // second ends at 590 and covers both blocks.
             Queue::global()->after(0.4, log.noter("global"));
             Queue::main()->after(0.5, log.noter("main"));
         },
         {0.39, 0.2},
         {"global@400", "main@500"}},
    };

    for (const OrderingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts again at kVirtualStart with nothing scheduled. Work left over from the
        // row before would write to a log that no longer exists.
        Clock::useVirtualTime();
        EventLog log;
        // Declared after the log so that it is destroyed first: a queue let go here must not
        // outlive the log its blocks write to.
        std::vector<std::shared_ptr<void>> keep;
        c.setUp(log, keep);
        double total = 0.0;
        for (double step : c.steps) {
            Clock::advance(step);
            total += step;
        }
        EXPECT_EQ(log.events(), c.expected);
        EXPECT_DOUBLE_EQ(Clock::now(), Clock::kVirtualStart + total);
    }
}

TEST(ClockTest, VirtualTimeStandsStillUntilAdvanced) {
    const double start = Clock::now();
    EXPECT_TRUE(Clock::isVirtual());
    EXPECT_EQ(start, Clock::kVirtualStart);
    bool ran = false;
    Queue::main()->async([&ran] { ran = true; });
    Queue::main()->after(0.5, [] { FAIL() << "not due yet"; });
    EXPECT_FALSE(ran) << "posted work waits for the main loop to turn";
    // A step of zero still turns the main loop and runs what is due now, without moving the time.
    Clock::advance(0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Clock::now(), start);
}

TEST(ClockTest, DatesReadTheClock) {
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), Clock::kVirtualStart);
    Clock::advance(90.5);
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), Clock::kVirtualStart + 90.5);

    // A test that installs a clock of its own is undone by the next switch.
    foundation::Date::setClockSource({});
    Clock::useVirtualTime(1000.0);
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), 1000.0);
}

// A clock that runs on past the last date a four-digit year can say (a device clock set to the
// year 10000 is read as that last second, and the clock adds the time since) keeps running for its
// timers, while the dates read off it stay at that last second.
TEST(ClockTest, DatesReadOffAClockRunPastTheLastDateStayAtIt) {
    const double last = foundation::Date::kLatestSeconds;
    Clock::useVirtualTime(last - 0.5);
    bool fired = false;
    // Due at last + 1.5, inside the step that ends at last + 2.5. The block fires although Date
    // already stands still at the limit.
    Queue::main()->after(2.0, [&fired] { fired = true; });
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), last - 0.5);
    Clock::advance(3.0);
    EXPECT_TRUE(fired);
    EXPECT_EQ(Clock::now(), last + 2.5);
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), last);
    // The lower limit works the same way: a clock ten seconds before the earliest date is read as
    // that date.
    Clock::useVirtualTime(foundation::Date::kEarliestSeconds - 10.0);
    EXPECT_EQ(foundation::Date::now().timeIntervalSince1970(), foundation::Date::kEarliestSeconds);
}

TEST(ClockTest, UseVirtualTimeDropsScheduledWorkAndInvalidatesTimers) {
    bool ran = false;
    auto timer = Timer::scheduledTimer(1.0, true, [&ran](Timer&) { ran = true; });
    Queue::main()->after(1.0, [&ran] { ran = true; });
    // Nobody keeps this queue, so the switch must also drop delayed blocks whose queue has no
    // other owner.
    Queue::serial("test.dropped")->after(1.0, [&ran] { ran = true; });
    Clock::useVirtualTime(5000.0);
    EXPECT_EQ(Clock::now(), 5000.0);
    EXPECT_FALSE(timer->isValid());
    Clock::advance(10.0);
    EXPECT_FALSE(ran);
}

TEST(ClockTest, AdvanceRefusesMisuse) {
    EXPECT_THROW(Clock::advance(-1.0), std::invalid_argument);
    // NaN compares false with every number, so a check for negative steps alone would let it
    // through.
    EXPECT_THROW(Clock::advance(std::nan("")), std::invalid_argument);
    EXPECT_THROW(Clock::advance(INFINITY), std::invalid_argument);

    std::string offMainThread;
    std::thread other([&offMainThread] {
        // The exception has to be caught inside the thread, since one that leaves a std::thread's
        // function ends the process.
        try {
            Clock::advance(1.0);
        } catch (const std::logic_error& error) {
            offMainThread = error.what();
        }
    });
    other.join();
    EXPECT_NE(offMainThread.find("main thread"), std::string::npos);

    Clock::useRealTime();
    EXPECT_THROW(Clock::advance(1.0), std::logic_error);
    // Puts virtual time back for the tests that run after this one in the same process.
    Clock::useVirtualTime();
}

TEST(ClockTest, WorkScheduledFromAnotherThreadIsStampedWithTheVirtualNow) {
    EventLog log;
    // The log starts at zero before this step, so a block stamped with the current time is due at
    // 2000 + 500 = 2500 ms. Stamped with the start time, it would be overdue and run in the 0.4
    // step.
    Clock::advance(2.0);
    std::thread other([&log] { Queue::main()->after(0.5, log.noter("from another thread")); });
    other.join();
    Clock::advance(0.4);
    EXPECT_TRUE(log.events().empty());
    Clock::advance(0.1);
    EXPECT_EQ(log.events(), std::vector<std::string>{"from another thread@2500"});
}

}  // namespace clock_tests
