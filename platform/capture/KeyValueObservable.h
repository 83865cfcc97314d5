#pragma once
// Key-value observation for the capture objects (devices, the audio session): an observer names a
// key path ("focusMode", "lensPosition", "ISO", ...) and is called, synchronously on the thread
// that changed the value, after every change of it. A value set to what it already was is not
// reported. Values are foundation::Value: modes as their raw integers, times in seconds,
// white-balance gains as an array [red, green, blue].
//
// Thread-safe; observers run without any lock of the object held, so they may read the object,
// observe or stop observing.

#include "platform/capture/KeyValueObservation.h"
#include "platform/foundation/ObserverList.h"
#include "platform/foundation/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace capture {

struct KeyValueChange {
    std::string keyPath;
    // Present only when asked for in the options (the initial report has no old value).
    std::optional<foundation::Value> oldValue;
    std::optional<foundation::Value> newValue;
};

enum KeyValueObservingOptions : unsigned {
    keyValueObservingNone = 0,
    keyValueObservingNew = 1u << 0,
    keyValueObservingOld = 1u << 1,
    // Reports the current value at once, before observe() returns.
    keyValueObservingInitial = 1u << 2,
};

class KeyValueObservable {
public:
    using Observer = std::function<void(const KeyValueChange& change)>;

    virtual ~KeyValueObservable() = default;
    KeyValueObservable(const KeyValueObservable&) = delete;
    KeyValueObservable& operator=(const KeyValueObservable&) = delete;

    // Observes one key path. The returned observation ends when invalidated or released. An
    // unknown key path is accepted and never reported.
    std::shared_ptr<KeyValueObservation> observe(std::string keyPath, unsigned options, Observer observer);

    // The current value of a key path, or null for an unknown one.
    virtual foundation::Value valueForKey(std::string_view keyPath) const = 0;

protected:
    KeyValueObservable();

    // Tells the observers of the key path; call without holding the object's own lock.
    void didChange(std::string_view keyPath, const foundation::Value& oldValue, const foundation::Value& newValue);

private:
    struct Registry;
    std::shared_ptr<Registry> registry_;
};

}  // namespace capture
