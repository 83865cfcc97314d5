#pragma once
// What the navigation bar shows for a controller on a navigation stack.

#include <optional>
#include <string>

namespace ui {

// Whether a controller's title shows large under the bar (raw values as stored).
enum class LargeTitleDisplayMode { automatic = 0, always = 1, never = 2 };
std::optional<LargeTitleDisplayMode> largeTitleDisplayModeFromRaw(int raw);

class NavigationItem {
public:
    std::string title;
    LargeTitleDisplayMode largeTitleDisplayMode = LargeTitleDisplayMode::automatic;
    bool hidesBackButton = false;
};

}  // namespace ui
