#pragma once
// The format badges of the camera-roll grid: a word in light grey capitals on a dark, slightly
// see-through rounded rectangle, naming the kind of photo a thumbnail shows (RAW, HEIF for HEIC
// photos, JPEG, PNG, TIFF, GIF) or marking an HDR photo.
//
// The grid draws each into a 56 x 28 image with the frame 0, 0, 56, 28, line width 0.5 and
// corner radius 5. The background takes the snapped box 0.07143 to 0.78571 across and 0.14286 to
// 0.85714 down (x 4 to 44, y 4 to 24 there). The letters are one path of closed outlines, filled
// and then stroked in the same grey at lineWidth; every counter is wound against its letter so
// that the nonzero rule leaves it open. lineWidth and cornerRadius are in points and do not
// scale with the frame. The routines keep no state and leave the fill and stroke colours set to
// the letters' grey.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// R, A, W.
void drawFormatBadgeRAW(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// An HEIC photo, lettered H, E, I, F.
void drawFormatBadgeHEIC(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// J, P, E, G.
void drawFormatBadgeJPEG(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// P, N, G.
void drawFormatBadgePNG(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// T, I, F, F.
void drawFormatBadgeTIFF(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// H, D, R: a photo of the library's HDR subtype.
void drawFormatBadgeHDR(const gfx::Rect& frame, double lineWidth, double cornerRadius);
// G, I, F.
void drawFormatBadgeGIF(const gfx::Rect& frame, double lineWidth, double cornerRadius);

namespace artwork {

// Every format badge in the grid's 56 x 28 frame with line width 0.5 and corner radius 5.
std::vector<IconEntry> formatBadgeIcons();

}  // namespace artwork
