#pragma once
// What the metadata panel's cards share: the bottom hairline's colour and thickness, and the
// Sofia Sans fonts they load by name.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/TraitCollection.h"

namespace exif_card {

inline bool isDark(const ui::TraitCollection& traits) { return traits.userInterfaceStyle == ui::UserInterfaceStyle::dark; }

// The label colour at alpha 0.2 in the dark style and 0.4 otherwise.
gfx::Color hairlineColor(const ui::TraitCollection& traits);
// One pixel of the main screen.
double onePixel();
// A font of the application's resources (the system font of that size if it is missing).
gfx::Font namedFont(const char* name, double size);

}  // namespace exif_card
