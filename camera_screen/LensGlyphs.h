#pragma once
// Lens glyphs of the camera screen: a ring with the lens's power inside, as the lens picker rows
// and the lens buttons show them.

#include "camera_screen/ControlCenterButtonType.h"
#include "platform/gfx/Geometry.h"

#include <string>

// The short label of a lens kind ("1×", "3×", ".5", "F", ...); empty for a kind that is no lens.
std::string lensGlyphLabel(ControlCenterButtonType type);

// Draws the lens kind into the current context within the frame (a square is centred in it),
// in the tint colour when highlighted, else in white. Nothing without a current context.
void drawLensGlyph(const gfx::Rect& frame, ControlCenterButtonType type, bool highlighted);
