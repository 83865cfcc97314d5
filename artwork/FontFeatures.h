#pragma once
// Font feature helpers shared by the icon routines that draw text: each returns a new font made
// from the given one with feature settings added, at the same point size; the given font is not
// changed and there is no failure path.

#include "platform/gfx/Font.h"

namespace artwork {

// The font with one more feature setting, of that type and selector.
gfx::Font withFeature(const gfx::Font& font, int type, int selector);

// Lower-case letters as small capitals (type 37, selector 1); capitals and digits unchanged.
gfx::Font withSmallCaps(const gfx::Font& font);

// The stylistic alternatives of sets six and three (type 35, selectors 12 and 6, in that order),
// in the rounded design. The rounded design is kept as a request: no rounded face is installed,
// so the text draws in the font's own design.
gfx::Font withRoundedAlternates(const gfx::Font& font);

}  // namespace artwork
