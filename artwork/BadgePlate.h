#pragma once
// What the camera-roll grid's badges share: the plate, a dark and slightly see-through rounded
// rectangle in a snapped box of the frame, and the light grey their marks are drawn in on it.

#include "artwork/IconGeometry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

namespace artwork {

// The light grey of a badge's mark.
gfx::Color badgeMarkColor();

// Fills the plate: the snapped box of frame with its corners rounded by cornerRadius (in points,
// not scaled with the frame), in the plate's dark grey. False, with nothing drawn, when there is
// no current context.
bool paintBadgePlate(const gfx::Rect& frame, const BoxFractions& box, double cornerRadius);

}  // namespace artwork
