#pragma once
// Font variants with typographic features, shared by every screen and icon that draws text. Each
// returns a new font at the same point size with exactly the listed feature settings, in place of
// any the font carried (so monospaced digits with small capitals has an operation of its own); the
// given font is not changed and nothing fails.

#include "platform/gfx/Font.h"

namespace app {

// The one given feature setting (type and selector of the font feature registry).
gfx::Font withFeature(const gfx::Font& font, int type, int selector);
// Monospaced numbers (6, 0).
gfx::Font withMonospacedDigits(const gfx::Font& font);
// Lower-case letters as small capitals (37, 1).
gfx::Font withSmallCaps(const gfx::Font& font);
// Both of the above, (6, 0) then (37, 1).
gfx::Font withMonospacedDigitsAndSmallCaps(const gfx::Font& font);
// Stylistic sets six and three, (35, 12) then (35, 6), in the rounded system design. No rounded
// face is installed, so the design is kept as a request and the text draws in the font's own.
gfx::Font withRoundedAlternates(const gfx::Font& font);

}  // namespace app
