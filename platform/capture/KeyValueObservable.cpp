/*
 * Keeps an object's observers in one list and calls those whose key path has changed. The list
 * sits in a shared registry that each observation refers to only weakly, so an observation may
 * outlive the object, and ending it then does nothing. Both observe and didChange release the
 * registry's mutex before calling an observer, which lets the observer add or end observations
 * from inside the call.
 */
#include "platform/capture/KeyValueObservable.h"

#include <mutex>
#include <vector>

namespace capture {

struct KeyValueObservable::Registry {
    struct Entry {
        std::uint64_t id;
        std::string keyPath;
        unsigned options;
        std::shared_ptr<Observer> observer;
    };
    std::mutex mutex;
    std::uint64_t nextID = 1;
    std::vector<Entry> entries;
};

KeyValueObservable::KeyValueObservable() : registry_(std::make_shared<Registry>()) {}

std::shared_ptr<KeyValueObservation> KeyValueObservable::observe(std::string keyPath, unsigned options,
                                                                 Observer observer) {
    // Shared so that the entries copied in didChange call the same function object, and so that it
    // outlives the removal of its entry during a call.
    auto shared = std::make_shared<Observer>(std::move(observer));
    std::uint64_t id = 0;
    {
        std::lock_guard lock(registry_->mutex);
        id = registry_->nextID++;
        registry_->entries.push_back({id, keyPath, options, shared});
    }
    // The entry is already registered here, so a change made on another thread can be reported
    // before or during this first call.
    if (options & keyValueObservingInitial) {
        KeyValueChange change{keyPath, std::nullopt, std::nullopt};
        if (options & keyValueObservingNew) change.newValue = valueForKey(keyPath);
        (*shared)(change);
    }
    std::weak_ptr<Registry> weak = registry_;
    return std::make_shared<KeyValueObservation>([weak, id] {
        if (auto registry = weak.lock()) {
            std::lock_guard lock(registry->mutex);
            std::erase_if(registry->entries, [id](const Registry::Entry& entry) { return entry.id == id; });
        }
    });
}

void KeyValueObservable::didChange(std::string_view keyPath, const foundation::Value& oldValue,
                                   const foundation::Value& newValue) {
    if (oldValue == newValue) return;
    // Matches are copied under the lock and called after it; an observer added during the delivery
    // is not in the copy and gets no report of this change.
    std::vector<Registry::Entry> matching;
    {
        std::lock_guard lock(registry_->mutex);
        for (const auto& entry : registry_->entries)
            if (entry.keyPath == keyPath) matching.push_back(entry);
    }
    for (const auto& entry : matching) {
        {
            // Skip an observer invalidated by an earlier one in this delivery.
            std::lock_guard lock(registry_->mutex);
            bool alive = false;
            for (const auto& current : registry_->entries) alive = alive || current.id == entry.id;
            if (!alive) continue;
        }
        KeyValueChange change{std::string(keyPath), std::nullopt, std::nullopt};
        if (entry.options & keyValueObservingNew) change.newValue = newValue;
        if (entry.options & keyValueObservingOld) change.oldValue = oldValue;
        (*entry.observer)(change);
    }
}

}  // namespace capture
