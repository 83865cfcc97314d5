#pragma once
// The button glyphs (the camera of the close buttons, the trash bin, the map-location icon and
// the outside photo editor's mark) and the aspect fit that places the editor's mark.
//
// Callers render each glyph into an image of its size (32, 40 or 48 points square) with the
// frame 0, 0, size, size. The camera, bin and map glyphs are laid out as fractions of the frame
// (of a 32 x 32 design, 48 x 48 for the map); they apply no transform and leave their last
// colours set. The editor's mark is drawn in units of a 24 x 24 design square fitted into the
// frame, inside a save/restore of the context, so it leaves the context as it found it.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// The rectangle scaled by one factor on both axes to fit inside target, centred there. A
// rectangle equal to the target, or a target of 0, 0, 0, 0, comes back unchanged; otherwise the
// rectangle's origin plays no part. A rectangle of zero width or height has no finite ratio on
// that axis: the result may then have a zero or NaN size, which the caller must check.
gfx::Rect aspectFitRect(const gfx::Rect& rect, const gfx::Rect& target);

// A solid camera in the label colour, its lens set off by a clear ring.
void drawCloseButtonIcon(const gfx::Rect& frame);
// A white trash bin with three slots, its lid and handle.
void drawDeleteButtonIcon(const gfx::Rect& frame);
// A white arrowhead on a blue disc in a grey-ringed round map.
void drawMapLocationIcon(const gfx::Rect& frame);
// Two white mountain peaks: the mark of the outside photo editor. Draws nothing when the fitted
// design square has a zero or NaN scale, or when there is no current context.
void drawRederezoIcon(const gfx::Rect& frame);

namespace artwork {

// Every button glyph in the frames its callers render: the camera and the bin at 32, the map
// glyph at 48, the editor's mark at 32 (context menus) and at 40 (metadata panel).
std::vector<IconEntry> buttonGlyphIcons();

}  // namespace artwork
