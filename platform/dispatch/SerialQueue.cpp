#include "platform/dispatch/SerialQueue.h"

#include "platform/dispatch/NoDestructor.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace dispatch {

struct SerialQueue::State {
    std::mutex mutex;
    std::condition_variable available;
    std::deque<Block> blocks;
    bool closing = false;
    bool running = false;
    // Set by the thread once it has run its last block.
    bool finished = false;
    std::condition_variable ended;
    std::string label;
};

namespace serial_queue {

// Every serial queue's state, for busyLabels(); expired entries are pruned as they are met.
struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<SerialQueue::State>> states;
};

Registry& registry() {
    static NoDestructor<Registry> instance;
    return instance.get();
}

// The state of the serial queue whose block the current thread is running.
thread_local const void* tCurrentQueue = nullptr;

}  // namespace serial_queue

SerialQueue::SerialQueue(std::string label, QualityOfService qos)
    : Queue(std::move(label), qos), state_(std::make_shared<State>()) {
    state_->label = this->label();
    {
        auto& all = serial_queue::registry();
        std::lock_guard lock(all.mutex);
        std::erase_if(all.states, [](const std::weak_ptr<State>& state) { return state.expired(); });
        all.states.push_back(state_);
    }
    // The thread is never joined: the queue waits for it to finish its blocks instead. A queue
    // dropped on another thread while the process exits (its last owner a block still running
    // there) would otherwise leave a thread that had ended but was not yet joined.
    std::thread([state = state_] { work(state); }).detach();
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(state_->mutex);
        state_->closing = true;
    }
    state_->available.notify_all();
    // The thread runs what is still queued, then ends. When the last reference goes away inside
    // one of the queue's own blocks, the thread cannot wait for itself and finishes on its own.
    if (isCurrent()) return;
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->finished; });
}

void SerialQueue::work(const std::shared_ptr<State>& state) {
    serial_queue::tCurrentQueue = state.get();
    std::unique_lock lock(state->mutex);
    while (true) {
        state->available.wait(lock, [&state] { return state->closing || !state->blocks.empty(); });
        if (state->blocks.empty()) {
            break;
        }
        Block block = std::move(state->blocks.front());
        state->blocks.pop_front();
        state->running = true;
        lock.unlock();
        if (block) {
            block();
        }
        // Released before the lock is taken again: it may own this very queue.
        block = nullptr;
        lock.lock();
        state->running = false;
    }
    serial_queue::tCurrentQueue = nullptr;
    state->finished = true;
    state->ended.notify_all();
}

void SerialQueue::async(Block block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->blocks.push_back(std::move(block));
    }
    state_->available.notify_one();
}

std::vector<std::string> SerialQueue::busyLabels() {
    std::vector<std::shared_ptr<State>> states;
    {
        auto& all = serial_queue::registry();
        std::lock_guard lock(all.mutex);
        for (const auto& weak : all.states)
            if (auto state = weak.lock()) states.push_back(std::move(state));
    }
    std::vector<std::string> busy;
    for (const auto& state : states) {
        std::lock_guard lock(state->mutex);
        if (state->running || !state->blocks.empty()) busy.push_back(state->label);
    }
    return busy;
}

bool SerialQueue::isCurrent() const {
    return serial_queue::tCurrentQueue == state_.get();
}

}  // namespace dispatch
