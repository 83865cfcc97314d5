#pragma once
// What a navigation bar shows for the controller on top of a navigation stack: its title (the
// controller's title when unset), whether the title shows large, and the bar's buttons.

#include "platform/ui/BarButtonItem.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class NavigationItem {
public:
    enum class LargeTitleDisplayMode { automatic = 0, always = 1, never = 2 };

    std::optional<std::string> title;
    LargeTitleDisplayMode largeTitleDisplayMode = LargeTitleDisplayMode::automatic;
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    // The back button's title that the next controller pushed above this one shows.
    std::optional<std::string> backButtonTitle;
};

}  // namespace ui
