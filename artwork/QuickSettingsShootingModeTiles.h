#pragma once
// The quick-settings tiles of the shooting modes: single shot, burst, Live Photo, the two-second
// quick timer and the 5-, 10- and 30-second self-timers, exposure bracket, dual photo and depth.
// Glyph tiles on the layout of artwork/QuickSettingsTileLayout.h (a 44-unit design moved by
// (8.6, 8.6), or (8.6, 2.7) with the caption, and scaled by 0.9), in white, a light grey and,
// in the burst and bracket tiles, the light grey at 40 %.
//
// Every routine takes (showLabel, frame, labelFontSize); the two-second tile is also the picture
// of the "Quick Timer" tip (56 x 56, no caption). Its digits are outlines, so it needs no font;
// the 5-, 10- and 30-second tiles draw their seconds in "SofiaSans-Regular_Bold" 16. Without a
// current context, "Orange", that font or room in the frame a routine draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

void drawQuickSettingsShotModeSingleIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsShotModeBurstIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsShotModeLivePhotoIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
// The two-second quick timer (the tile kind keeps its older name).
void drawQuickSettingsShotModeTimerThreeSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                    double labelFontSize);
void drawQuickSettingsShotModeTimerFiveSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                   double labelFontSize);
void drawQuickSettingsShotModeTimerTenSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                  double labelFontSize);
void drawQuickSettingsShotModeTimerThirtySecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                     double labelFontSize);
void drawQuickSettingsShotModeBracketIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsShotModeDualPhotoIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsShotModeDepthIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);

// The timer dial, an arc of 315° open between 10:30 and 12 o'clock with a tick at 12, and the
// seconds text hanging from the top of the design rectangle (2, 12.6, 40, 20).
void drawQuickSettingsTimerTile(bool showLabel, std::string_view seconds, const gfx::Rect& frame,
                                double labelFontSize);

namespace artwork {

// Every tile of this family in the drawer's 56 x 56 frame, without and with its caption.
std::vector<IconEntry> quickSettingsShootingModeTiles();

}  // namespace artwork
