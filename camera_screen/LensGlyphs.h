#pragma once
// Lens glyphs of the camera screen: the lens picker's rows, drawn with the picker rows' lens icons
// of the artwork, and the short label of each lens kind.

#include "common/ControlCenterButtonType.h"
#include "platform/gfx/Geometry.h"

#include <string>

// The short label of a lens kind ("1×", "3×", ".5", "F", ...); empty for a kind that is no lens.
std::string lensGlyphLabel(ControlCenterButtonType type);

// Draws the lens picker row's icon of the kind into the current context, in the square centred in
// the frame, as a row view placed on that square draws it (in the square's own coordinates),
// inside a save and restore of the context. The rows' icons are never highlighted, so
// highlighted changes nothing (the picker marks its chosen row by the row's place and size).
// Nothing without a current context or for a kind the picker's rows do not show.
void drawLensGlyph(const gfx::Rect& frame, ControlCenterButtonType type, bool highlighted);
