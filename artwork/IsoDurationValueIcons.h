#pragma once
// The ISO and duration value icons: the ISO dot ramp and the duration dial, each as a
// control-strip routine and a preview-button routine, and the two pictures themselves, which
// the auto and lock icons draw again in group rectangles of their own.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// The ISO dot ramp in the 0.2-0.8 band of `frame`, outline stroked `lineWidth` wide.
void drawControlStripIsoIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonIsoIcon(const gfx::Rect& frame, double lineWidth);

// The duration dial in the 0.2-0.8 band of `frame`, ring and hand stroked `lineWidth` wide.
void drawControlStripDurationIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonDurationIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// The line colour of the ISO and duration pictures in the preview set: a light blue-grey.
gfx::Color isoDurationPreviewLineColor();

// A rounded-square outline holding a staircase of ten dots whose columns fade from right to
// left (the colour, then its alpha replaced by 0.8, 0.6 and 0.4).
void drawIsoDotRamp(const gfx::Rect& group, double lineWidth, const gfx::Color& color);

// A ring with a faint arc (alpha 0.2) over its right half, a filled hub and a hand pointing
// straight down.
void drawDurationDial(const gfx::Rect& group, double lineWidth, const gfx::Color& color);

// Every routine of this family, in the 40 x 40 box with line width 2.
std::vector<IconEntry> isoDurationValueIcons();

}  // namespace artwork
