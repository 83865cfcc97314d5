#pragma once
// The two key shapes of the Live Photo capture indicator: the glyph of two concentric rings
// inside a ring of 36 dots, at rest (start) and grown outward (end). The camera animates its
// indicator layer's path from the first to the second.
//
// Both are laid out on a 64 x 64 design square centred on (32, 32): a design point (u, v) lands
// at (minX + W·u/64, minY + H·v/64), so a frame that is not square gives ellipses. Each path
// holds 40 closed circles, every one a move, four cubic quarter arcs and a close (240 elements):
// the outer and inner edge of the inner ring, the outer and inner edge of the middle ring, then
// the dots clockwise from straight up. Outer edges run clockwise on screen and inner edges
// counter-clockwise from their rightmost point, so under either fill rule only the bands between
// the edges are covered; each dot starts at its point nearest the centre and runs clockwise.
// The two shapes differ only in their radii and dot distance, so they interpolate element by
// element, every dot moving straight outward.
//
// Pure functions of the frame: no context, colour or setting is read, and any frame (an empty one
// included) gives all 240 elements.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <vector>

// Rings 3 to 5 and 10 to 11, dots of radius 0.5 at 15.5 (design units).
gfx::Path makeLivePhotoIndicatorStartPath(const gfx::Rect& frame);
// Rings 6 to 9 and 14.5 to 16, dots of radius 1 at 23.
gfx::Path makeLivePhotoIndicatorEndPath(const gfx::Rect& frame);

namespace artwork {

// Both shapes as the indicator layer shows them, filled with "Orange" in the frame.
std::vector<IconEntry> livePhotoIndicatorIcons();

}  // namespace artwork
