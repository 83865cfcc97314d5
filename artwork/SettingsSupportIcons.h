#pragma once
// The settings icons of support, news, the manual, the appearance and the 48-megapixel option,
// two-tone in "Tint" and "Tint Dark" (looked up in that order): a lifebuoy, the word "NEW" in a
// rounded box, a book with a bold serif "i", a crescent moon on a disc, and the folded page of the
// depth icons in the tints with a badge reading "48" over its lower right.
//
// Boxes are snapped or half-point sub-frames of the frame. Two labels keep fixed rectangles that
// do not follow the frame ("NEW" in (0, 11, 32, 20), "i" in (4.6, 9.5, 26, 20)); the "48" label
// follows its badge. The "NEW" icon leaves font smoothing on in the caller's context; the moon
// saves and restores the state around its clip. A routine without a current context, with a
// frame without room, or without one of its colours or fonts draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsSupportIcon(const gfx::Rect& frame);
void drawSettingsWhatsNewIcon(const gfx::Rect& frame);
// The book's outline is lineWidth wide; the spine stays 1 point wide.
void drawSettingsUserManualIcon(const gfx::Rect& frame, double lineWidth);
void drawSettingsDarkModeIcon(const gfx::Rect& frame);
void drawSettingsMaxResolution48Icon(const gfx::Rect& frame);

namespace artwork {

// The five routines in the settings rows' 32 x 32 frame (the manual with its owner's line width
// 1).
std::vector<IconEntry> settingsSupportIcons();

}  // namespace artwork
