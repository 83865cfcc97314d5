// A thread-safe list of callbacks, called synchronously on the notifying thread.
//
// Callbacks run without any lock held, so a callback may add or remove observers or notify again.
// A callback removed while a notification is being delivered is not called from then on, even by
// the delivery already under way.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/ObserverToken.h"

namespace foundation {

template <class... Args>
class ObserverList {
public:
    using Callback = std::function<void(Args...)>;

    ObserverList() = default;
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    ObserverToken add(Callback callback) {
        auto entry = std::make_shared<Entry>();
        entry->token = ObserverToken::make();
        entry->callback = std::move(callback);
        std::lock_guard lock(mutex_);
        entries_.push_back(entry);
        return entry->token;
    }

    // Returns false when the token names no observer of this list.
    bool remove(ObserverToken token) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->active.store(false);
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void removeAll() {
        std::lock_guard lock(mutex_);
        for (const auto& entry : entries_) entry->active.store(false);
        entries_.clear();
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    // Calls every observer registered at the moment of the call, in the order they were added.
    void notify(const Args&... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = entries_;
        }
        for (const auto& entry : snapshot) {
            if (entry->active.load()) entry->callback(args...);
        }
    }

    // Calls one observer only, when it is still registered (used to deliver an initial value).
    void notifyOne(ObserverToken token, const Args&... args) const {
        std::shared_ptr<Entry> target;
        {
            std::lock_guard lock(mutex_);
            for (const auto& entry : entries_) {
                if (entry->token == token) target = entry;
            }
        }
        if (target && target->active.load()) target->callback(args...);
    }

private:
    struct Entry {
        ObserverToken token;
        Callback callback;
        std::atomic<bool> active{true};
    };

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace foundation
