#pragma once
// Exposure aid icons of the manual-control buttons, in the control-strip set and the preview
// set: the histogram (a blue-to-green band with two humps and a red peak over a baseline) and
// highlight and shadow clipping (a red tile stacked over a blue one).
//
// Each routine draws into the current context, within frame (the owner's 40 × 40 icon box),
// after translating by 7 % of the frame and scaling by 0.86; that transform, and the fill and
// stroke colours last set, are left in force. A routine with no current context, or whose asset
// colour is missing, draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// Histogram. The strip routine translates y by 7 % of the frame's height and paints the
// baseline in "GreyBright"; the preview routine translates y by 7 % of the width and paints the
// baseline white. The channels are "Blue", "Green" and "Red" in both.
void drawControlStripHistogramIcon(const gfx::Rect& frame);
void drawPreviewButtonHistogramIcon(const gfx::Rect& frame);

// Highlight and shadow clipping: the same picture in both sets.
void drawControlStripHighlightShadowIcon(const gfx::Rect& frame);
void drawPreviewButtonHighlightShadowIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine above, with the frame its owners give it.
std::vector<IconEntry> exposureAidIcons();

}  // namespace artwork
