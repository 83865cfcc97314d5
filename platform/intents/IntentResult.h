#pragma once
// What an app intent hands back when it has run: a value and a dialog to show, both optional.
// The empty result has neither.

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace intents {

struct IntentResult {
    std::optional<foundation::Value> value;
    std::optional<std::string> dialog;

    static IntentResult empty() { return {}; }
    bool isEmpty() const { return !value && !dialog; }
};

}  // namespace intents
