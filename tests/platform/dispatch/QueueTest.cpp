/*
 * Checks what dispatch queues promise about order, threads and lifetime. Blocks run on real worker
 * threads and leave their results in locals captured by reference, so each test waits for its
 * blocks before it reads those results or returns. Work for the main queue runs only when the main
 * loop turns, which here means Clock::advance or a wait whose awaited block needs the main queue.
 * Delayed blocks depend on the virtual clock, not on elapsed real time.
 */
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace queue_tests {

using dispatch::Clock;
using dispatch::QualityOfService;
using dispatch::Queue;

TEST(QueueTest, SerialQueueRunsOneBlockAtATimeInQueueOrder) {
    auto queue = Queue::serial("test.serial");
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 500;
    // These vectors have no lock of their own. The blocks may append to them only because a serial
    // queue never runs two at once.
    std::vector<std::vector<int>> seen(kProducers);
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                queue->async([&, p, i] {
                    // fetch_add returns the count before the addition, so anything but 0 means
                    // another block was still between the two counter updates.
                    if (inside.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    seen[static_cast<std::size_t>(p)].push_back(i);
                    inside.fetch_sub(1);
                });
            }
        });
    }
    for (auto& producer : producers) {
        producer.join();
    }
    // The producers are joined first, so all 2000 blocks are queued before this barrier. Waiting
    // earlier could miss blocks that a producer had yet to add.
    queue->wait();

    EXPECT_FALSE(overlapped);
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), static_cast<std::size_t>(kPerProducer));
        // Only the order within one producer is fixed; blocks of different producers may
        // interleave in any way.
        for (int i = 0; i < kPerProducer; ++i) {
            EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(QueueTest, SyncFromAnotherQueueReturnsAfterTheBlockRan) {
    auto session = Queue::serial("test.session");
    auto frames = Queue::serial("test.frames");
    std::vector<std::string> order;
    bool ranOnSession = false;
    frames->async([&] {
        order.push_back("frames before");
        session->sync([&] {
            // Inside the sync block the current queue is the session queue alone, although the
            // frames queue is still busy with the block that waits for it.
            ranOnSession = session->isCurrent() && !frames->isCurrent();
            order.push_back("on session");
        });
        order.push_back("frames after");
    });
    frames->wait();
    EXPECT_TRUE(ranOnSession);
    EXPECT_EQ(order, (std::vector<std::string>{"frames before", "on session", "frames after"}));

    // From the main thread as well.
    int value = 0;
    session->sync([&value] { value = 42; });
    EXPECT_EQ(value, 42);
}

TEST(QueueTest, SyncOrWaitOnTheCurrentQueueIsRefused) {
    auto queue = Queue::serial("test.self");
    std::vector<std::string> errors;
    queue->async([&] {
        // Waiting for its own queue would never end, since the queue cannot finish the block that
        // waits. Both calls throw instead, and the block carries on after each catch.
        try {
            queue->sync([] {});
        } catch (const std::logic_error& error) {
            errors.push_back(error.what());
        }
        try {
            queue->wait();
        } catch (const std::logic_error& error) {
            errors.push_back(error.what());
        }
    });
    queue->wait();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_NE(errors[0].find("test.self"), std::string::npos);
    // The same rule holds for the main queue, as the test body runs on the main thread.
    EXPECT_THROW(Queue::main()->sync([] {}), std::logic_error);
}

TEST(QueueTest, WaitingOnTheMainThreadLetsABackgroundBlockWaitForTheMainQueue) {
    // The session queue waits on the main queue (as the depth preview set-up does) while the test
    // waits on the session queue. The main loop turns in its usual order up to the awaited block.
    auto session = Queue::serial("test.session");
    std::mutex mutex;
    std::vector<std::string> order;
    auto note = [&](const std::string& what) {
        // Blocks on the main thread and on the session queue both write to order, so the append
        // needs a lock.
        std::lock_guard lock(mutex);
        order.push_back(what + (Queue::main()->isCurrent() ? " on main" : ""));
    };
    Queue::main()->async([&] { note("earlier"); });
    session->async([&] {
        Queue::main()->async([&] { note("posted"); });
        // This sync can finish only if the main thread, itself waiting for the session queue,
        // turns its loop. The two blocks queued before it run first.
        Queue::main()->sync([&] { note("awaited"); });
        note("session done");
    });
    session->wait();
    EXPECT_EQ(order, (std::vector<std::string>{"earlier on main", "posted on main", "awaited on main", "session done"}));

    // Without a block to wait for, the main loop does not turn during the barrier.
    session->async([&] { Queue::main()->async([&] { note("later"); }); });
    session->wait();
    // The session block only posted and did not wait, so the barrier ends with the four entries
    // from before.
    EXPECT_EQ(order.size(), 4U);
    Clock::advance(0);
    EXPECT_EQ(order.back(), "later on main");
}

TEST(QueueTest, HopToTheMainQueueRunsOnTheMainThreadOnceTheLoopTurns) {
    auto work = Queue::serial("test.work");
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    work->async([&] { Queue::main()->async([&] { ranOn = std::this_thread::get_id(); }); });
    // This wait ensures only that the hop has been posted; the advance that follows is what runs
    // it.
    work->wait();
    Clock::advance(0);
    EXPECT_EQ(ranOn, mainId);
    EXPECT_TRUE(Queue::main()->isCurrent());
    EXPECT_FALSE(work->isCurrent());
}

TEST(QueueTest, GlobalQueuesRunBlocksSideBySide) {
    // Two blocks that each wait for the other can only finish on two threads at once.
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    std::atomic<int> metTheOther{0};
    auto meet = [&] {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        // The wait gives up the mutex so that the other block can arrive, and the second arrival
        // finds the count at 2 and returns at once. The time limit makes a pool with a single
        // thread fail the test instead of hanging it.
        if (changed.wait_for(lock, std::chrono::seconds(20), [&] { return arrived == 2; })) {
            ++metTheOther;
        }
    };
    auto global = Queue::global(QualityOfService::userInitiated);
    global->async(meet);
    global->async(meet);
    global->wait();
    EXPECT_EQ(metTheOther.load(), 2);
    // Asking twice for the same quality of service gives the same queue, and a different one gives
    // another queue.
    EXPECT_EQ(global, Queue::global(QualityOfService::userInitiated));
    EXPECT_NE(global, Queue::global(QualityOfService::background));
}

TEST(QueueTest, GlobalQueueWaitCoversEveryBlockAndIsCurrentInsideOne) {
    auto global = Queue::global();
    std::atomic<int> done{0};
    std::atomic<int> current{0};
    for (int i = 0; i < 200; ++i) {
        global->async([&] {
            if (global->isCurrent()) {
                ++current;
            }
            ++done;
        });
    }
    global->wait();
    EXPECT_EQ(done.load(), 200);
    EXPECT_EQ(current.load(), 200);
    EXPECT_FALSE(global->isCurrent());

    // A global block may sync onto a global queue without starving the pool.
    std::atomic<int> nested{0};
    for (int i = 0; i < 32; ++i) {
        // Each outer block returns only after its nested one has run, so waiting for the outer
        // queue is enough to count all 32.
        global->async([&] { Queue::global(QualityOfService::utility)->sync([&] { ++nested; }); });
    }
    global->wait();
    EXPECT_EQ(nested.load(), 32);
}

TEST(QueueTest, DelayedBlockOfASerialQueueWaitsForTheClock) {
    auto queue = Queue::serial("test.delayed");
    std::atomic<bool> ran{false};
    queue->after(2.0, [&ran] { ran = true; });
    queue->wait();
    EXPECT_FALSE(ran) << "a barrier does not make delayed work due";
    Clock::advance(1.999);
    EXPECT_FALSE(ran);
    Clock::advance(0.001);
    EXPECT_TRUE(ran) << "advance waits for the block it released";
}

TEST(QueueTest, QueuedWorkOutlivesTheLastReference) {
    std::atomic<int> ran{0};
    {
        auto queue = Queue::serial("test.short-lived");
        for (int i = 0; i < 100; ++i) {
            queue->async([&ran] { ++ran; });
        }
    }
    EXPECT_EQ(ran.load(), 100) << "dropping the queue finishes its work first";

    // Dropped on another queue's thread, as an owner's last block lets it go: it still finishes
    // its work before the drop returns.
    {
        std::atomic<int> before{0};
        int seenAfterDrop = -1;
        auto owner = Queue::serial("test.owner");
        auto queue = Queue::serial("test.owned");
        for (int i = 0; i < 50; ++i) queue->async([&before] { ++before; });
        // Moving the pointer in makes the block the queue's only owner. The lambda is mutable
        // because reset changes its captured copy.
        owner->async([queue = std::move(queue), &before, &seenAfterDrop]() mutable {
            queue.reset();
            // The reset has drained the owned queue by now, so this reads 50. Dropping the owner
            // outside waits for this block in turn, so the plain int can be read there without a
            // lock.
            seenAfterDrop = before.load();
        });
        owner.reset();
        EXPECT_EQ(seenAfterDrop, 50);
    }

    // The last reference may also go away inside one of the queue's own blocks.
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    {
        auto queue = Queue::serial("test.self-owned");
        // The block holds its own queue, so once the scope ends it may be the last owner. The
        // result comes through a shared promise because no reference is left outside to wait on.
        queue->async([queue, done] { done->set_value(); });
    }
    EXPECT_EQ(finished.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

}  // namespace queue_tests
