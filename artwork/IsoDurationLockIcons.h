#pragma once
// The ISO and duration lock icons (an "Orange" padlock beside the quantity's picture, in the
// whole rectangle the button draws) and the white duration lock-open icon (in the 40 x 40 box).

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// Padlock on the left, ISO dot ramp on the right.
void drawControlStripIsoLockIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonIsoLockIcon(const gfx::Rect& frame, double lineWidth);

// Duration dial on the left, padlock on the right.
void drawControlStripDurationLockIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonDurationLockIcon(const gfx::Rect& frame, double lineWidth);

// A white padlock whose shackle is cut open on the right; white in both sets.
void drawControlStripDurationLockOpenIcon(const gfx::Rect& frame);
void drawPreviewButtonDurationLockOpenIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine of this family: the lock icons in the 72 x 40 draw rect with line width 2, the
// lock-open icon in the 40 x 40 box.
std::vector<IconEntry> isoDurationLockIcons();

}  // namespace artwork
