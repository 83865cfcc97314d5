/*
 * Draws the Live Photo rings in one fixed light grey about the middle of the frame, and lists that
 * icon at two frame sizes.
 */
#include "artwork/LivePhotoInfoIcon.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/ShootingModeMarks.h"

void drawShotModeInfoLivePhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoLivePhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoLivePhotoIcon")) return;
    const gfx::Color lightGrey(0.690, 0.722, 0.753, 1.0);
    // In an 80-point frame at the origin this runs from 19 to 61, a side of 42.
    const gfx::Rect square = artwork::snappedBox(frame, 0.2375, 0.2375, 0.7625, 0.7625);
    // A fraction of the square's side. Half of it is taken off the 0.5 below, so distance plus
    // radius just reaches the square's edge: 20.11 + 0.89 = 21 for a side of 42.
    constexpr double kDiameter = 0.04226;
    artwork::paintLivePhotoRings(*ctx, square,
                                 {artwork::halfPointBox(square, 0.34524, 0.34524, 0.65476, 0.65476), 3,
                                  artwork::snappedBox(square, 0.16667, 0.16667, 0.83333, 0.83333), lightGrey, kDiameter,
                                  0.5 - kDiameter / 2, true, false, lightGrey});
}

namespace artwork {

// At 88 points the square's edges, 20.9 and 67.1, miss whole points, so the second entry depends
// on the snapping.
std::vector<IconEntry> livePhotoInfoIcons() {
    return {
        {"ShotModeInfoLivePhoto", {80, 80}, drawShotModeInfoLivePhotoIcon},
        {"ShotModeInfoLivePhoto in 88", {88, 88}, drawShotModeInfoLivePhotoIcon},
    };
}

}  // namespace artwork
