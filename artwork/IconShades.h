#pragma once
// The derived colours of the settings, shortcut and context-menu icons: a colour's shade at a
// brightness, its blend toward black, the fixed slate grey, and the ink that follows the main
// screen's appearance. Each is made afresh at every call of a routine, never kept.

#include "platform/gfx/Color.h"

namespace artwork {

// The colour's hue and saturation at that brightness, with the colour's own alpha (read in the
// interface style in force).
gfx::Color shadeWithBrightness(const gfx::Color& color, double brightness);

// Red, green and blue times (1 − fraction), alpha a·(1 − fraction) + fraction: an opaque colour
// stays opaque.
gfx::Color blendTowardBlack(const gfx::Color& color, double fraction);

// Red 0.565, green 0.596, blue 0.627, opaque.
gfx::Color slateGrey();

// White while the main screen shows the dark appearance, black otherwise; opaque either way.
gfx::Color interfaceInk();

}  // namespace artwork
