#pragma once
// The quick-settings tiles of geotagging (on, off), the preview grid (off, thirds, golden,
// quadrant, square) and the level (off, standard, pitch). Glyph tiles on the layout of
// artwork/QuickSettingsTileLayout.h: drawn on a 44-unit design centred on (22, 22), moved by
// (8.6, 8.6), or (8.6, 2.7) with the caption, and scaled by 0.9, in white and a light grey.
//
// Most glyphs stand in a frame ring, the rounded square (7, 7, 30, 30) with radius 7 stroked
// 2 wide. The three "off" tiles draw their light-grey shapes without the cut band, the strip
// within 4 units of the diagonal through (9, 9) and (35, 35), and then a white slash along that
// diagonal, so that the slash lies in a clean gap.
//
// Every routine takes (showLabel, frame, labelFontSize) like every tile; the geotagging-off
// routine is also the picture of the location-denied alert (56 x 56, no caption). Without a
// current context, "Orange" or room in the frame a routine draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawQuickSettingsGeoLocationOnIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGeoLocationOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGridOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGridThirdsIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGridGoldenSimpleIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGridQuadrantIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsGridSquareIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsLevelOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsLevelStandardIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsLevelPitchIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);

namespace artwork {

// Every tile of this family in the drawer's 56 x 56 frame, without and with its caption.
std::vector<IconEntry> quickSettingsGeoGridLevelTiles();

}  // namespace artwork
