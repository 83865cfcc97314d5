#pragma once
// The attribute glyphs of the metadata viewer (aperture, exposure duration, ISO, focal length,
// white balance and flash, in the asset colour "Orange") and the play glyph of a video's page.
//
// The six glyphs in "Orange" are laid out on a 32 x 32 design. Each first shrinks the context by
// 0.9 and then moves it by 0.05 of the frame's width on both axes, and leaves that transform in
// force: a frame point (x, y) lands at (0.9x + 0.045W, 0.9y + 0.045W). Line widths are applied in
// that scaled space. With no current context, or without "Orange" in the catalogue, they return
// before touching the context.
//
// The play glyph is laid out on a 72 x 72 design and draws straight into the frame.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// An iris diaphragm in a lens ring; lineWidth is the ring's stroke.
void drawApertureIcon(const gfx::Rect& frame, double lineWidth);
// A stopwatch with its swept half shaded; lineWidth strokes the crown, button, dial and hand,
// secondLineWidth only the outline of the centre hub.
void drawDurationIcon(const gfx::Rect& frame, double lineWidth, double secondLineWidth);
// A rounded panel holding a 3 by 5 grid of dots, split by an upright divider.
void drawIsoIcon(const gfx::Rect& frame, double lineWidth);
// An angle of view opening to the right, with a faint wedge and an arc beyond it.
void drawFocalLengthIcon(const gfx::Rect& frame, double lineWidth);
// A thermometer with its mercury and one scale mark.
void drawWhiteBalanceIcon(const gfx::Rect& frame, double lineWidth);
// A lightning bolt, filled and outlined.
void drawFlashIcon(const gfx::Rect& frame, double lineWidth);
// A dark, translucent disc with a play triangle cut out of it.
void drawVideoPlayButton(const gfx::Rect& frame);

namespace artwork {

// Every glyph with the arguments of the metadata viewer's icon view (32 x 32), and the play
// glyph as the photo page renders it: a 72 x 72 image drawn with the frame -1, -1, 74, 74.
std::vector<IconEntry> metadataGlyphIcons();

}  // namespace artwork
