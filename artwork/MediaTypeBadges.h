#pragma once
// The media-type badges of the camera-roll grid: a pictogram in light grey on a dark, slightly
// see-through rounded square at the left end of the frame, marking a depth-effect photo, a Live
// Photo, a video, a panorama or a time-lapse video.
//
// The grid draws each into a 56 x 28 image with the frame 0, 0, 56, 28 and corner radius 5. The
// square takes the snapped box 0.03571 to 0.46429 across and 0.07143 to 0.92857 down (2 to 26 on
// both axes there); the pictogram lies centred in it, filled and never stroked. The routines
// keep no state and leave the fill colour set to the pictogram's grey.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// A cube in outline: rounded hexagonal silhouette with the holes of its three faces.
void drawFormatBadgeDepthEffect(const gfx::Rect& frame, double cornerRadius);
// A ring of 36 dots around a thin ring and a thick centre ring.
void drawFormatBadgeLivePhoto(const gfx::Rect& frame, double cornerRadius);
// A movie camera: a rounded square body and a lens that widens away from it.
void drawFormatBadgeVideo(const gfx::Rect& frame, double cornerRadius);
// A wide picture whose top and bottom edges bow inward.
void drawFormatBadgePanorama(const gfx::Rect& frame, double cornerRadius);
// A dial of eight rounded bars with eight dots between them.
void drawFormatBadgeTimelapse(const gfx::Rect& frame, double cornerRadius);

namespace artwork {

// Every media-type badge in the grid's 56 x 28 frame with corner radius 5.
std::vector<IconEntry> mediaTypeBadgeIcons();

}  // namespace artwork
