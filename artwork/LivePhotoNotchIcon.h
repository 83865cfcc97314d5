#pragma once
// The Live Photo mark of the notch badge: two concentric light-grey rings inside a ring of 36
// dark-grey dots, drawn at 95 % of the frame. The routine scales the context by 0.95 and then
// translates it by 0.025 of the frame's size in the scaled space, and leaves that transform in
// force. In the icon square (0.15625 to 0.84375 of the frame, snapped) the inner ring's box has
// snapped edges at 0.38636 and 0.61364 (stroked 2.5 wide), the middle ring's at 0.27273 and
// 0.72727 (2 wide), and the dots, 0.04 of the side across, stand every 10° from the right on a
// ring of 0.32 of the side, as free fractions of the square. Without a current context or room in
// the frame nothing is drawn.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawNotchLivePhotoIcon(const gfx::Rect& frame);

namespace artwork {

// The mark in the badge's 64 x 64 bounds.
std::vector<IconEntry> livePhotoNotchIcons();

}  // namespace artwork
