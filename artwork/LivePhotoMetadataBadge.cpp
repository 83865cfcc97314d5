/*
 * Builds the whole badge as one path and fills it in a single call. Four concentric circles come
 * from a table of fractions, scaled by the reference rectangle; 36 dots are then added in plain
 * badge coordinates. The list entry wraps the drawing routine and ignores the rectangle it is
 * handed.
 */
#include "artwork/LivePhotoMetadataBadge.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineShapes.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <numbers>

namespace live_photo_metadata_badge {

// The rectangle whose fractions the mark's points are.
const gfx::Rect kReference{12, -4, 56, 28};

// A centred circle by its on-curve fractions: bottom, side, top, other side.
struct Circle {
    gfx::Point bottom, side, top, otherSide;
};
// Against kReference, x 0.25 gives 12 + 0.25 × 56 = 26 and y 0.5 gives -4 + 0.5 × 28 = 10, the
// centre the dots below use as plain numbers.
constexpr Circle kCircles[] = {
    {{0.25008, 0.75}, {0.375, 0.50016}, {0.25008, 0.25}, {0.125, 0.50016}},          // radius 7
    {{0.25008, 0.71429}, {0.14286, 0.50017}, {0.25008, 0.28571}, {0.35714, 0.50017}},  // radius 6
    {{0.25, 0.625}, {0.3125, 0.50031}, {0.25, 0.375}, {0.1875, 0.50031}},            // radius 3.5
    {{0.25, 0.57143}, {0.21429, 0.50017}, {0.25, 0.42857}, {0.28571, 0.50017}},      // radius 2
};

}  // namespace live_photo_metadata_badge

void drawExifAssetLivePhotoBadge() {
    auto ctx = artwork::requireContext("drawExifAssetLivePhotoBadge");
    if (!ctx) return;
    const gfx::Color color = gfx::Color::secondaryLabel();
    artwork::OutlineRows rows;
    for (const live_photo_metadata_badge::Circle& c : live_photo_metadata_badge::kCircles) artwork::addQuarterLoop(rows, c.bottom, c.side, c.top, c.otherSide);
    gfx::Path mark = artwork::outlinePath(live_photo_metadata_badge::kReference, rows);
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        const double x = 26 + 9.38 * std::sin(a), y = 10 - 9.38 * std::cos(a);
        mark.append(gfx::Path::oval({x - 0.6, y - 0.6, 1.2, 1.2}));
    }
    // At 6.5 from the centre a point is inside one circle and is painted, at 5 inside two and
    // stays empty, at 3 inside three and painted, below 2 inside four and empty. The dots begin at
    // 8.78, clear of the circles and of each other.
    mark.usesEvenOddFillRule = true;
    ctx->setFillColor(color);
    ctx->fillPath(mark);
}

namespace artwork {

std::vector<IconEntry> livePhotoMetadataBadges() {
    return {{"ExifAssetLivePhotoBadge", {40, 20}, [](const gfx::Rect&) { drawExifAssetLivePhotoBadge(); }}};
}

}  // namespace artwork
