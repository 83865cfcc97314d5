#include "platform/dispatch/SerialQueue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace dispatch {

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable available;
    std::deque<Block> blocks;
    bool closing = false;
};

namespace {

// The state of the serial queue whose block the current thread is running.
thread_local const void* tCurrentQueue = nullptr;

}  // namespace

SerialQueue::SerialQueue(std::string label, QualityOfService qos)
    : Queue(std::move(label), qos), state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] { work(state); });
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->available.notify_all();
    // The thread runs what is still queued, then ends. When the last reference goes away inside
    // one of the queue's own blocks, the thread cannot wait for itself and is let go instead.
    if (thread_.get_id() == std::this_thread::get_id()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

void SerialQueue::work(const std::shared_ptr<State>& state) {
    tCurrentQueue = state.get();
    std::unique_lock lock(state->mutex);
    while (true) {
        state->available.wait(lock, [&state] { return state->closing || !state->blocks.empty(); });
        if (state->blocks.empty()) {
            break;
        }
        Block block = std::move(state->blocks.front());
        state->blocks.pop_front();
        lock.unlock();
        if (block) {
            block();
        }
        // Released before the lock is taken again: it may own this very queue.
        block = nullptr;
        lock.lock();
    }
    tCurrentQueue = nullptr;
}

void SerialQueue::async(Block block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->blocks.push_back(std::move(block));
    }
    state_->available.notify_one();
}

bool SerialQueue::isCurrent() const {
    return tCurrentQueue == state_.get();
}

}  // namespace dispatch
