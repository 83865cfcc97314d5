/*
 * Sends blocks to the shared thread pool and counts those not yet finished, which is what wait()
 * and isBusy() go by. A thread-local pointer records which queue the thread is working for, so
 * isCurrent() needs no lock.
 */
#include "platform/dispatch/ConcurrentQueue.h"

#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/ThreadPool.h"

#include <utility>

namespace dispatch {

namespace concurrent_queue {

// The global queue whose block the current pool thread is running.
thread_local const ConcurrentQueue* tCurrentQueue = nullptr;

}  // namespace concurrent_queue

ConcurrentQueue::ConcurrentQueue(std::string label, QualityOfService qos) : Queue(std::move(label), qos) {}

void ConcurrentQueue::async(Block block) {
    {
        std::lock_guard lock(mutex_);
        // Counted before submission, so a wait() that follows async() can't miss the block. The
        // task holds a plain this, so the queue must outlive it.
        ++outstanding_;
    }
    ThreadPool::shared().submit(qos(), [this, work = std::move(block)]() mutable {
        const ConcurrentQueue* previous = std::exchange(concurrent_queue::tCurrentQueue, this);
        if (work) {
            work();
        }
        // Frees the block's captures before finished(), so they are gone by the time a waiter
        // returns.
        work = nullptr;
        concurrent_queue::tCurrentQueue = previous;
        finished();
    });
}

void ConcurrentQueue::finished() {
    bool nowIdle = false;
    {
        std::lock_guard lock(mutex_);
        nowIdle = --outstanding_ == 0;
    }
    if (nowIdle) {
        idle_.notify_all();
        // A main-thread waiter pumps the run loop instead of sleeping on idle_, so it needs its
        // own wake-up.
        RunLoop::main().wake();
    }
}

void ConcurrentQueue::sync(Block block) {
    if (ThreadPool::isPoolThread()) {
        // The previous queue is restored afterwards, which keeps nested sync() calls correct. This
        // inline path doesn't touch outstanding_.
        const ConcurrentQueue* previous = std::exchange(concurrent_queue::tCurrentQueue, this);
        if (block) {
            block();
        }
        concurrent_queue::tCurrentQueue = previous;
        return;
    }
    runAndWait(std::move(block), false);
}

void ConcurrentQueue::wait() {
    // A block waiting on its own queue would never return, as its own count drops only after it
    // ends.
    requireNotCurrent("wait");
    if (RunLoop::main().isCurrent()) {
        RunLoop::main().pumpUntil([this] {
            std::lock_guard lock(mutex_);
            return outstanding_ == 0;
        });
        return;
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
}

bool ConcurrentQueue::isBusy() const {
    std::lock_guard lock(mutex_);
    return outstanding_ > 0;
}

bool ConcurrentQueue::isCurrent() const {
    return concurrent_queue::tCurrentQueue == this;
}

}  // namespace dispatch
