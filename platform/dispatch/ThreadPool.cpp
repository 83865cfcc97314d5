/*
 * Runs submitted blocks on a fixed set of threads that share one mutex and one deque per quality
 * of service. submit() files a block under its level and wakes a worker; each worker loops in
 * work(), taking the oldest block of the highest non-empty level and running it unlocked.
 */
#include "platform/dispatch/ThreadPool.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/foundation/CoreBudget.h"

#include <algorithm>
#include <utility>

namespace dispatch {

namespace thread_pool {

thread_local bool tIsPoolThread = false;

unsigned defaultThreadCount() {
    const auto cores = static_cast<unsigned>(foundation::coreBudget());
    // One core still gives 2 threads, 4 give 4 and 16 give 8.
    return std::clamp(cores, 2U, 8U);
}

}  // namespace thread_pool

ThreadPool& ThreadPool::shared() {
    static NoDestructor<ThreadPool> instance(thread_pool::defaultThreadCount());
    return instance.get();
}

ThreadPool::ThreadPool(unsigned threadCount) {
    // Without at least one worker, submitted blocks would never run.
    const unsigned count = std::max(threadCount, 1U);
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back([this] { work(); });
    }
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    available_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) {
            thread.join();
        }
    }
}

bool ThreadPool::isPoolThread() {
    return thread_pool::tIsPoolThread;
}

void ThreadPool::submit(QualityOfService qos, Block block) {
    // Values past the last level are treated as the most urgent.
    const auto level = std::min(static_cast<std::size_t>(qos), kLevels - 1);
    {
        std::lock_guard lock(mutex_);
        blocks_[level].push_back(std::move(block));
    }
    available_.notify_one();
}

void ThreadPool::work() {
    thread_pool::tIsPoolThread = true;
    std::unique_lock lock(mutex_);
    while (true) {
        // The most urgent level first; the pool drains what is queued before it stops.
        auto level = std::find_if(blocks_.rbegin(), blocks_.rend(), [](const auto& blocks) { return !blocks.empty(); });
        if (level == blocks_.rend()) {
            if (stopping_) {
                return;
            }
            // No predicate is needed, as each wakeup scans the levels again.
            available_.wait(lock);
            continue;
        }
        Block block = std::move(level->front());
        level->pop_front();
        lock.unlock();
        if (block) {
            block();
        }
        // Destroys the captures before locking, since their destructors may submit work.
        block = nullptr;
        lock.lock();
    }
}

}  // namespace dispatch
