// A value whose observers are told, synchronously and on the setting thread, every time it is set.
//
// Each change carries the old and the new value. Setting an equal value still notifies, as a
// property setter would. Reads and writes are thread-safe; when several threads set at once, each
// change is delivered with its own old and new values, in no guaranteed order between threads.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/ObserverList.h"
#include "platform/foundation/ObserverToken.h"

namespace foundation {

template <class T>
class Observable {
public:
    struct Change {
        // Absent for the initial delivery that observe(..., ObserveInitial::Yes) makes.
        std::optional<T> oldValue;
        T newValue;
        bool isInitial() const { return !oldValue.has_value(); }
    };
    enum class ObserveInitial { No, Yes };
    using Observer = std::function<void(const Change&)>;

    Observable() : value_() {}
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void set(T newValue) {
        Change change{std::nullopt, newValue};
        {
            std::lock_guard lock(mutex_);
            change.oldValue = std::exchange(value_, std::move(newValue));
        }
        observers_.notify(change);
    }

    // Adds an observer; with ObserveInitial::Yes it is first called at once with the current value.
    ObserverToken observe(Observer observer, ObserveInitial initial = ObserveInitial::No) {
        const ObserverToken token = observers_.add(std::move(observer));
        if (initial == ObserveInitial::Yes) observers_.notifyOne(token, Change{std::nullopt, get()});
        return token;
    }

    // Returns false when the token names no observer of this value.
    bool removeObserver(ObserverToken token) { return observers_.remove(token); }

private:
    mutable std::mutex mutex_;
    T value_;
    ObserverList<Change> observers_;
};

}  // namespace foundation
