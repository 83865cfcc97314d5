#pragma once
// A shortcut the user recorded a phrase for.

#include "platform/foundation/UUID.h"
#include "platform/intents/Shortcut.h"

#include <string>

namespace intents {

struct VoiceShortcut {
    foundation::UUID identifier;
    std::string invocationPhrase;
    Shortcut shortcut;
    friend bool operator==(const VoiceShortcut&, const VoiceShortcut&) = default;
};

}  // namespace intents
