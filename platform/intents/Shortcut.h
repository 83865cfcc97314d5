#pragma once
// What a voice shortcut runs: here always a user activity that the application continues.

#include "platform/ui/UserActivity.h"

#include <optional>
#include <utility>

namespace intents {

struct Shortcut {
    Shortcut() = default;
    explicit Shortcut(ui::UserActivity activity) : userActivity(std::move(activity)) {}

    // None for a shortcut made elsewhere (an intent of another application).
    std::optional<ui::UserActivity> userActivity;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

}  // namespace intents
