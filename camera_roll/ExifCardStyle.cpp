/*
 * Resolves the cards' shared style to concrete values, with the colour fixed for the style passed
 * in.
 */
#include "camera_roll/ExifCardStyle.h"

#include "platform/ui/Screen.h"

namespace exif_card {

gfx::Color hairlineColor(const ui::TraitCollection& traits) {
    const auto style = isDark(traits) ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light;
    return gfx::Color::label().resolved(style).withAlphaComponent(isDark(traits) ? 0.2 : 0.4);
}

// In points: a third of one at scale 3.
double onePixel() { return 1 / ui::Screen::main()->scale(); }

gfx::Font namedFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size));
}

}  // namespace exif_card
