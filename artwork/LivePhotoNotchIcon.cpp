/*
 * Draws the mark by working out the ring boxes and handing them to a shared ring painter, and
 * lists the routine as one 64 x 64 entry.
 */
#include "artwork/LivePhotoNotchIcon.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/ShootingModeMarks.h"

void drawNotchLivePhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchLivePhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchLivePhotoIcon")) return;
    const gfx::Color lightGrey(0.690, 0.722, 0.753, 1);
    const gfx::Color darkGrey(0.322, 0.337, 0.353, 1);
    // The boxes below are still computed from the unscaled frame; this transform alone shrinks the
    // picture.
    artwork::scaleThenTranslate(*ctx, 0.95, 0.025 * frame.width(), 0.025 * frame.height());
    // In a 64 x 64 frame at the origin the square runs from 10 to 54, 44 wide; the inner ring's
    // box is then 10 wide and the middle one 20.
    const gfx::Rect square = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    artwork::paintLivePhotoRings(*ctx, square,
                                 {artwork::snappedBox(square, 0.38636, 0.38636, 0.61364, 0.61364), 2.5,
                                  artwork::snappedBox(square, 0.27273, 0.27273, 0.72727, 0.72727), lightGrey, 0.04,
                                  0.32, false, true, darkGrey});
}

namespace artwork {

std::vector<IconEntry> livePhotoNotchIcons() {
    return {{"NotchLivePhoto", {64, 64}, drawNotchLivePhotoIcon}};
}

}  // namespace artwork
