#pragma once
// The shooting-mode marks of the notch badge on the right of the screen notch: a sprinter with
// two trails (burst), a person beside a sun and a peak (single shot), a timer dial with the
// seconds (self-timers), three frames cut back to brackets (exposure bracket), a see-through cube
// (depth) and a split picture frame (dual photo), in a light grey, a dark grey and the dark grey
// at 40 %.
//
// Each routine draws in proportion to its frame (the badge's bounds, 64 x 64) in the icon square,
// 0.15625 to 0.84375 of the frame with snapped edges. The single-shot, depth and dual-photo marks
// first shrink the context to 0.9 and the bracket to 0.95 about the frame's middle (scale, then
// translate by (1 − s) / 2 of the frame's size in the scaled space) and leave that transform in
// force. Line widths are 2. The timer's seconds ("SofiaSans-Regular_SemiBold" 14) are drawn in a
// rectangle measured from the context's origin. Without a current context, the timer's font or
// room in the frame a routine draws nothing.

#include "artwork/IconSheetEntry.h"
#include "common/FileFormat.h"
#include "common/ShootingMode.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

void drawNotchBurstIcon(const gfx::Rect& frame);
void drawNotchSingleIcon(const gfx::Rect& frame);
void drawNotchTimerFiveSecondsIcon(const gfx::Rect& frame);
void drawNotchTimerTenSecondsIcon(const gfx::Rect& frame);
void drawNotchTimerThirtySecondsIcon(const gfx::Rect& frame);
void drawNotchBracketIcon(const gfx::Rect& frame);
void drawNotchDepthIcon(const gfx::Rect& frame);
void drawNotchDualPhotoIcon(const gfx::Rect& frame);

// The dial ring in the dark grey and the seconds in the light grey.
void drawNotchTimerIcon(std::string_view seconds, const gfx::Rect& frame);

// The notch badges' drawing hooks. The right badge's picture of a shooting mode in the badge's
// bounds (the Live Photo mode's is the Live Photo mark); the left badge's picture of a file format,
// drawn at fixed points of the badge's 64 x 64 space (RAW+ and ProRAW+ share the RAW and ProRAW
// badges). A value cast from a number that names no mode or format draws nothing.
void drawNotchShootingModeIcon(ShootingMode mode, const gfx::Rect& bounds);
void drawNotchFileFormatIcon(FileFormat format);

namespace artwork {

// Every shooting-mode mark in the badge's 64 x 64 bounds.
std::vector<IconEntry> notchShootingModeIcons();

}  // namespace artwork
