#pragma once
// The quick-settings tile's drawing hook: draws the picture of a tile kind the way the tile view
// does in its drawing pass, with its caption flag, the rectangle it was asked to draw and its
// label font size. The crop, flash and camera-choice kinds and `none` draw nothing.

#include "common/QuickSettingsTileViewType.h"
#include "platform/gfx/Geometry.h"

void drawQuickSettingsTileIcon(QuickSettingsTileViewType type, bool showLabel, const gfx::Rect& frame,
                               double labelFontSize);
