#pragma once
// The Live Photo mark inside the shutter button: a thick inner ring, a thinner middle ring and a
// ring of 36 small dots, all in the light grey (0.690, 0.722, 0.753).
//
// Everything is laid out in the icon square, 0.2375 to 0.7625 of the frame with snapped edges
// ((19, 19, 42, 42) in the 80 x 80 design). The inner ring's box has half-point edges at 0.34524
// and 0.65476 of the square and is stroked 3 wide, the middle ring's box snapped edges at 0.16667
// and 0.83333, stroked 2 wide. The dots, 0.04226 of the side across, one every 10° from 12 o'clock,
// touch the square's sides; their points are free fractions of the square, so a frame that is not
// square draws ellipses. Without a current context or room in the frame nothing is drawn.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawShotModeInfoLivePhotoIcon(const gfx::Rect& frame);

namespace artwork {

// The mark in the tablet's 80 x 80 shutter button (its design size) and the phone's 88 x 88.
std::vector<IconEntry> livePhotoInfoIcons();

}  // namespace artwork
