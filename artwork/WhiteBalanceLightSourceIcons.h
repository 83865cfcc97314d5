#pragma once
// Icons of the five white-balance presets: light bulb (tungsten), tube lamp (fluorescent),
// sun (daylight), cloud (cloudy) and house with shadow strokes (shade). Strip and preview twins
// draw the same picture in the asset colour "Orange".
//
// Each routine scales the current context by 0.9, then translates it by 0.05 of the frame
// (the tungsten routine takes its y offset from the height, the others from the width), and
// leaves that transform and its fill and stroke colour in force.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawControlStripWhiteBalanceTungstenIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceTungstenIcon(const gfx::Rect& frame);

void drawControlStripWhiteBalanceFlourescentIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceFlourescentIcon(const gfx::Rect& frame);

void drawControlStripWhiteBalanceDaylightIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceDaylightIcon(const gfx::Rect& frame);

void drawControlStripWhiteBalanceCloudyIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceCloudyIcon(const gfx::Rect& frame);

void drawControlStripWhiteBalanceShadeIcon(const gfx::Rect& frame);
void drawPreviewButtonWhiteBalanceShadeIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine of this family as the icon sheet draws it (40 x 40 box).
std::vector<IconEntry> whiteBalanceLightSourceIcons();

}  // namespace artwork
