#pragma once
// The shooting-mode marks inside the shutter button: a sprinter with two trails (burst), a timer
// dial with the seconds (self-timers), three frames cut back to brackets (exposure bracket), a
// wire-frame cube (depth) and a split picture frame (dual photo), in a light and a pale grey.
//
// Each routine draws in proportion to its frame (the shutter button's bounds: 88 x 88 on phones,
// 64 x 64 at the least, 80 x 80 on tablets): a group rectangle with snapped edges, and points at
// fractions of the group. Line widths (2 and 2.5), corner radii and the 14-point seconds are
// fixed. The timer's seconds are drawn in a rectangle measured from the context's origin, not
// from the frame's. Without a current context or room in the frame a routine draws nothing.

#include "artwork/IconSheetEntry.h"
#include "common/ShootingMode.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

void drawShotModeInfoBurstIcon(const gfx::Rect& frame);
void drawShotModeInfoTimerFiveSecondsIcon(const gfx::Rect& frame);
void drawShotModeInfoTimerTenSecondsIcon(const gfx::Rect& frame);
void drawShotModeInfoTimerThirtySecondsIcon(const gfx::Rect& frame);
void drawShotModeInfoBracketIcon(const gfx::Rect& frame);
void drawShotModeInfoDepthIcon(const gfx::Rect& frame);
void drawShotModeInfoDualPhotoIcon(const gfx::Rect& frame);

// The dial ring and the seconds, in the rounded system font with its alternates.
void drawShotModeInfoTimerIcon(std::string_view seconds, const gfx::Rect& frame);

// The shutter button's info layer drawing hook: the mark of a shooting mode (burst, the
// self-timers, bracket, Live Photo, depth, dual photo) in the layer's bounds. Single shot has no
// mark; a value that names no mode draws nothing.
void drawShotModeInfoLayerIcon(ShootingMode shootingModeNumber, const gfx::Rect& bounds);

namespace artwork {

// Every mark in the phone's 88 x 88 shutter button.
std::vector<IconEntry> shotModeInfoIcons();

}  // namespace artwork
