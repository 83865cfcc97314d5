#pragma once
// Outline tables moved as a whole: mirrored about a centre line or turned about the centre of the
// rectangle they are drawn against. The transform acts on the fractions themselves, so (0.5, 0.5)
// is the centre and a turn keeps the fractions' own aspect, as if the rectangle were square.

#include "artwork/OutlineTable.h"
#include "platform/gfx/AffineTransform.h"

#include <span>
#include <vector>

namespace artwork {

// Every point and control point of the rows through the transform; moves, lines, curves and
// closes stay as they are.
std::vector<OutlineRow> transformedOutline(std::span<const OutlineRow> rows,
                                           const gfx::AffineTransform& transform);

// The mirror about x = 0.5 (acrossX: fx becomes 1 − fx), about y = 0.5 (acrossY), or both.
gfx::AffineTransform mirrorAboutCentre(bool acrossX, bool acrossY);

// A turn about (0.5, 0.5); positive angles turn clockwise on screen (y grows downwards), so a
// quarter turn takes (x, y) to (1 − y, x).
gfx::AffineTransform turnAboutCentre(double radians);

}  // namespace artwork
