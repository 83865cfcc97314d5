/*
 * Holds what the queue kinds share: the factories for the main, serial and global queues, and the
 * waiting calls built on enqueueWaited(). sync() and wait() first refuse a call from the queue's
 * own work, then go through runAndWait(), which queues a wrapper around the block and sleeps until
 * the wrapper reports to a shared Completion. A wait() on the main thread sleeps in the run loop
 * instead of on the Completion, so the wrapper must then wake that loop too.
 */
#include "platform/dispatch/Queue.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/ConcurrentQueue.h"
#include "platform/dispatch/MainQueue.h"
#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/SerialQueue.h"

#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace dispatch {

namespace queue {

// Set by a block when it has run; wakes a plain waiter or a waiter that keeps the main loop going.
struct Completion {
    std::mutex mutex;
    std::condition_variable finished;
    // Atomic because the condition given to pumpUntil() reads it without holding this mutex.
    std::atomic<bool> done{false};

    void finish(bool wakeMainLoop) {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex, so that a waiter between its test and its sleep cannot miss the
            // notification.
            done.store(true);
        }
        finished.notify_all();
        if (wakeMainLoop) {
            RunLoop::main().wake();
        }
    }

    void wait() {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done.load(); });
    }
};

const char* qosName(QualityOfService qos) {
    switch (qos) {
        case QualityOfService::background: return "background";
        case QualityOfService::utility: return "utility";
        case QualityOfService::unspecified: return "unspecified";
        case QualityOfService::standard: return "standard";
        case QualityOfService::userInitiated: return "userInitiated";
        case QualityOfService::userInteractive: return "userInteractive";
    }
    return "standard";
}

}  // namespace queue

Queue::Queue(std::string label, QualityOfService qos) : label_(std::move(label)), qos_(qos) {}

std::shared_ptr<Queue> Queue::main() {
    static NoDestructor<std::shared_ptr<Queue>> instance(std::make_shared<MainQueue>());
    return instance.get();
}

std::shared_ptr<Queue> Queue::serial(std::string label, QualityOfService qos) {
    return std::make_shared<SerialQueue>(std::move(label), qos);
}

std::shared_ptr<Queue> Queue::global(QualityOfService qos) {
    using Queues = std::array<std::shared_ptr<Queue>, 6>;
    static NoDestructor<Queues> instance([] {
        Queues all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const auto level = static_cast<QualityOfService>(i);
            all[i] = std::make_shared<ConcurrentQueue>(std::string("global.") + queue::qosName(level), level);
        }
        return all;
    }());
    const Queues& queues = instance.get();
    const auto index = static_cast<std::size_t>(qos);
    // The index is the enumerator's value, so the array needs one slot per enumerator; a value
    // outside the enum falls back to standard.
    return queues.at(index < queues.size() ? index : static_cast<std::size_t>(QualityOfService::standard));
}

void Queue::requireNotCurrent(const char* what) const {
    if (isCurrent()) {
        throw std::logic_error(std::string("Queue::") + what + " on queue '" + label_ +
                               "' from that same queue would never return");
    }
}

void Queue::runAndWait(Block block, bool pumpMain) {
    const bool pump = pumpMain && RunLoop::main().isCurrent();
    // Shared with the block, because the waiter may see `done` and return while finish() is still
    // notifying.
    auto completion = std::make_shared<queue::Completion>();
    enqueueWaited([completion, pump, work = std::move(block)] {
        // An empty block still reports completion, which lets wait() queue one as a mere marker.
        if (work) {
            work();
        }
        completion->finish(pump);
    });
    if (pump) {
        RunLoop::main().pumpUntil([&completion] { return completion->done.load(); });
    } else {
        completion->wait();
    }
}

void Queue::sync(Block block) {
    requireNotCurrent("sync");
    runAndWait(std::move(block), false);
}

void Queue::after(double delay, Block block) {
    // NaN, infinite and negative delays become 0: 1.5 stays 1.5, while -2 gives 0.
    const double wait = std::isfinite(delay) && delay > 0.0 ? delay : 0.0;
    Clock::scheduleOnQueue(Clock::now() + wait, shared_from_this(), std::move(block));
}

void Queue::wait() {
    requireNotCurrent("wait");
    runAndWait(nullptr, true);
}

}  // namespace dispatch
