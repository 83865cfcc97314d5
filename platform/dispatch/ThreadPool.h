// The threads behind the global queues: a few workers that take the most urgent work first.
#pragma once

#include "platform/dispatch/QualityOfService.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dispatch {

class ThreadPool {
public:
    using Block = std::function<void()>;

    static ThreadPool& shared();

    explicit ThreadPool(unsigned threadCount);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(QualityOfService qos, Block block);
    unsigned threadCount() const { return static_cast<unsigned>(threads_.size()); }

    // Whether the calling thread is one of the pool's.
    static bool isPoolThread();

private:
    static constexpr std::size_t kLevels = 6;
    void work();

    std::mutex mutex_;
    std::condition_variable available_;
    std::array<std::deque<Block>, kLevels> blocks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace dispatch
