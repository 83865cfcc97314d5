#pragma once
// One key-value observation of a capture object. It lasts until invalidate() is called or the
// last reference to it goes away, whichever comes first; it keeps the observed object alive no
// longer than the object itself would live.

#include <functional>
#include <memory>
#include <utility>

namespace capture {

class KeyValueObservation {
public:
    explicit KeyValueObservation(std::function<void()> remove) : remove_(std::move(remove)) {}
    ~KeyValueObservation() { invalidate(); }
    KeyValueObservation(const KeyValueObservation&) = delete;
    KeyValueObservation& operator=(const KeyValueObservation&) = delete;

    // Ends the observation; later calls do nothing. Safe to call from inside the observer.
    void invalidate() {
        if (auto remove = std::exchange(remove_, nullptr)) remove();
    }

private:
    std::function<void()> remove_;
};

}  // namespace capture
