#pragma once
// How a navigation bar looks: its background (an effect and a colour) and the text attributes of
// its title, its large title and its buttons.

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/ui/VisualEffect.h"

#include <memory>
#include <optional>

namespace ui {

class NavigationBarAppearance {
public:
    NavigationBarAppearance() { configureWithDefaultBackground(); }

    // A bar of the system's material with a hairline below.
    void configureWithDefaultBackground();
    // No background and no hairline.
    void configureWithTransparentBackground();

    std::shared_ptr<VisualEffect> backgroundEffect;
    std::optional<gfx::Color> backgroundColor;
    std::optional<gfx::Color> shadowColor;
    gfx::TextAttributes titleTextAttributes;
    gfx::TextAttributes largeTitleTextAttributes;
    // The bar buttons' title in the normal state.
    gfx::TextAttributes buttonTextAttributes;
};

}  // namespace ui
