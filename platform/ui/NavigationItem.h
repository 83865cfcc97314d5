#pragma once
// What the navigation bar shows for a controller on a navigation stack: its title, whether the
// title shows large, the bar's buttons, and the back button's title for the controller above it.

#include "platform/ui/BarButtonItem.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

// Whether a controller's title shows large under the bar (raw values as stored).
enum class LargeTitleDisplayMode { automatic = 0, always = 1, never = 2 };
std::optional<LargeTitleDisplayMode> largeTitleDisplayModeFromRaw(int raw);

class NavigationItem {
public:
    using LargeTitleDisplayMode = ui::LargeTitleDisplayMode;

    std::string title;
    LargeTitleDisplayMode largeTitleDisplayMode = LargeTitleDisplayMode::automatic;
    bool hidesBackButton = false;
    // The bar's buttons while this controller is on top; a left item takes the back button's place.
    std::shared_ptr<BarButtonItem> leftBarButtonItem;
    std::shared_ptr<BarButtonItem> rightBarButtonItem;
    // The title of the back button that the controller pushed above this one shows (this
    // controller's title when unset).
    std::optional<std::string> backButtonTitle;
};

}  // namespace ui
