#pragma once
// The ISO and duration auto icons: an open white padlock beside the quantity's own picture, in
// the whole rectangle the button draws (72 x 40 on the ISO and duration screen).

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// Open padlock on the left, ISO dot ramp on the right.
void drawControlStripIsoAutoIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonIsoAutoIcon(const gfx::Rect& frame, double lineWidth);

// Duration dial on the left, open padlock on the right.
void drawControlStripDurationAutoIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonDurationAutoIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// Every routine of this family, in the 72 x 40 draw rect with line width 2.
std::vector<IconEntry> isoDurationAutoIcons();

}  // namespace artwork
