#pragma once
// The file-format settings icons: a document sheet (an outlined page whose top right corner is
// folded down as a filled flap) with a toothed gear on a dark disc over its lower right corner
// (file compression), or with a dark rounded badge carrying the outlined capitals R, A and W over
// its lower middle (RAW with a processed preview). Two-tone like the other settings icons (see
// artwork/SettingsIconStyle.h), "Tint Dark" also stroking the disc, the badge and the flap's edge.
//
// The sheet and the badge lie in half-point group rectangles, the disc in a snapped one ((11.5,
// 7.5, 36, 49), (19.5, 28.5, 41, 23) and (34, 32, 26, 26) at 64 points); line widths are fixed.
// A routine without a current context or with a frame without room, or whose colour is missing,
// draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsFileCompressionIcon(const gfx::Rect& frame);
void drawSettingsRawJPEGIcon(const gfx::Rect& frame);

namespace artwork {

// The groups: the sheet, the gear's disc and the badge.
gfx::Rect documentSheetGroup(const gfx::Rect& frame);
gfx::Rect documentDiscGroup(const gfx::Rect& frame);
gfx::Rect documentBadgeGroup(const gfx::Rect& frame);

// Both routines in the 64 x 64 frame.
std::vector<IconEntry> settingsDocumentIcons();

}  // namespace artwork
