#pragma once
// Icons of the white-balance controls: the presets dial (two sizes), the eyedropper of the
// gray-card screen's button, and that screen's check mark (set) and cross (cancel).
// Strip routines draw the dial and the eyedropper in "GreyBright", preview routines in white;
// the check mark and the cross are white in both sets.
//
// Each routine applies its pre-transform to the current context and leaves it, with its fill
// and stroke colour, in force when it returns.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlStripWhiteBalancePresetsIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalancePresetsIcon(const gfx::Rect& frame);

void drawControlStripWhiteBalancePresets2Icon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalancePresets2Icon(const gfx::Rect& frame);

void drawControlStripWhiteBalanceManualIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceManualIcon(const gfx::Rect& frame);

void drawControlStripManualWhiteBalanceSetIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonManualWhiteBalanceSetIcon(const gfx::Rect& frame, double lineWidth);

void drawControlStripManualWhiteBalanceCancelIcon(const gfx::Rect& frame, double lineWidth);
void drawPreviewButtonManualWhiteBalanceCancelIcon(const gfx::Rect& frame, double lineWidth);

namespace artwork {

// Every routine of this family as the icon sheet draws it (40 x 40 box; line width 2 for the
// check mark and the cross).
std::vector<IconEntry> whiteBalancePickerIcons();

}  // namespace artwork
