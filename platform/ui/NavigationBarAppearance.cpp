/*
 * Sets the background and hairline fields of an appearance to one of two presets, replacing what
 * they held and leaving the text attributes alone.
 */
#include "platform/ui/NavigationBarAppearance.h"

#include "platform/ui/BlurEffect.h"

namespace ui {

void NavigationBarAppearance::configureWithDefaultBackground() {
    backgroundEffect = BlurEffect::effectWithStyle(BlurEffect::Style::systemChromeMaterial);
    backgroundColor.reset();
    shadowColor = gfx::Color(0, 0, 0, 0.3);
}

void NavigationBarAppearance::configureWithTransparentBackground() {
    backgroundEffect.reset();
    backgroundColor = gfx::Color::clear();
    shadowColor.reset();
}

}  // namespace ui
