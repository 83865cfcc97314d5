// A global concurrent queue: its blocks run on the shared thread pool, several at a time.
#pragma once

#include "platform/dispatch/Queue.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace dispatch {

class ConcurrentQueue final : public Queue {
public:
    ConcurrentQueue(std::string label, QualityOfService qos);

    void async(Block block) override;
    // Runs `block` on the calling thread when that is a pool thread, so that pool threads waiting
    // on each other cannot starve the pool.
    void sync(Block block) override;
    // Returns once the queue has nothing queued or running.
    void wait() override;
    bool isCurrent() const override;
    // Whether a block is queued or running now (a host waiting for the application to settle).
    bool isBusy() const;

private:
    void finished();

    mutable std::mutex mutex_;
    std::condition_variable idle_;
    std::size_t outstanding_ = 0;
};

}  // namespace dispatch
