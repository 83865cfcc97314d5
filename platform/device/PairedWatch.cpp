/*
 * Records each message from the watch and passes it to the registered receivers in the order they
 * were added; no receiver can stop it from reaching the next. Recording and copying the receiver
 * list happen under one lock, and the calls follow outside it, so a receiver may register, remove
 * or send without deadlock.
 */
#include "platform/device/PairedWatch.h"

#include <mutex>
#include <utility>

namespace device {

namespace paired_watch {

struct Registry {
    std::mutex mutex;
    std::uint64_t nextID = 1;
    std::vector<std::pair<std::uint64_t, PairedWatch::Receiver>> receivers;
    std::vector<foundation::ValueDictionary> messages;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace paired_watch

std::uint64_t PairedWatch::addReceiver(Receiver receiver) {
    auto& state = paired_watch::registry();
    std::lock_guard lock(state.mutex);
    const auto id = state.nextID++;
    state.receivers.emplace_back(id, std::move(receiver));
    return id;
}

void PairedWatch::removeReceiver(std::uint64_t id) {
    auto& state = paired_watch::registry();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.receivers, [id](const auto& entry) { return entry.first == id; });
}

std::size_t PairedWatch::send(const foundation::ValueDictionary& message) {
    std::vector<Receiver> receivers;
    {
        auto& state = paired_watch::registry();
        std::lock_guard lock(state.mutex);
        state.messages.push_back(message);
        for (const auto& entry : state.receivers) receivers.push_back(entry.second);
    }
    std::size_t count = 0;
    for (const auto& receiver : receivers) {
        // Empty receivers are skipped and not counted: with three registered and one of them
        // empty, send() returns 2.
        if (!receiver) continue;
        receiver(message);
        ++count;
    }
    return count;
}

std::vector<foundation::ValueDictionary> PairedWatch::sentMessages() {
    auto& state = paired_watch::registry();
    std::lock_guard lock(state.mutex);
    return state.messages;
}

void PairedWatch::reset() {
    auto& state = paired_watch::registry();
    std::lock_guard lock(state.mutex);
    // The id counter keeps running, so a stale id can't match a receiver added after the reset.
    state.receivers.clear();
    state.messages.clear();
}

}  // namespace device
