#pragma once
// The device's voice shortcuts: the phrases the user recorded and the shortcut each one runs. They
// outlive the application (a file in the device's data folder, written whole or not at all) and
// are read on a global queue: completions run there, never on the caller's queue.
//
// Tests and the host can make the fetches fail (setFetchFailure) to try what a caller does when
// the service answers with an error.

#include "platform/foundation/Result.h"
#include "platform/foundation/UUID.h"
#include "platform/intents/VoiceShortcut.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace dispatch {
template <typename T>
class NoDestructor;
}

namespace intents {

class VoiceShortcutCenter {
public:
    using ListCompletion = std::function<void(std::optional<std::vector<VoiceShortcut>> shortcuts, std::string error)>;
    using OneCompletion = std::function<void(std::optional<VoiceShortcut> shortcut, std::string error)>;
    // Why a removal failed: the edit sheet treats a voice shortcut already gone as removed.
    enum class RemoveFailure { unknownShortcut, store };

    static VoiceShortcutCenter& shared();

    // Every voice shortcut, oldest first; nothing and an error when the store cannot be read.
    void getAllVoiceShortcuts(ListCompletion completion);
    // The voice shortcut with that identifier; nothing (and no error) when there is none.
    void getVoiceShortcut(const foundation::UUID& identifier, OneCompletion completion);

    // What the add and edit sheets do. Each answers the stored shortcut, or fails with the reason
    // (an empty phrase, an unknown identifier, a store that cannot be read or written).
    foundation::Result<VoiceShortcut> add(const Shortcut& shortcut, const std::string& phrase);
    foundation::Result<VoiceShortcut> update(const foundation::UUID& identifier, const std::string& phrase);
    foundation::Result<void, RemoveFailure> remove(const foundation::UUID& identifier);

    // The same list, read at once on the caller's thread (tests, the host's dump).
    std::vector<VoiceShortcut> allNow();

    // Fetches answer this error until it is cleared (an empty text clears it).
    void setFetchFailure(std::string error);
    // Forgets every voice shortcut and the failure (a new device).
    void reset();

private:
    template <typename T>
    friend class dispatch::NoDestructor;
    VoiceShortcutCenter() = default;
    foundation::Result<std::vector<VoiceShortcut>> load() const;
    foundation::Result<void> store(const std::vector<VoiceShortcut>& shortcuts) const;

    std::mutex mutex_;
    std::string fetchFailure_;
};

}  // namespace intents
