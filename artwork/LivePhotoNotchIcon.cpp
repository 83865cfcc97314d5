#include "artwork/LivePhotoNotchIcon.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <numbers>

void drawNotchLivePhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawNotchLivePhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawNotchLivePhotoIcon")) return;
    const gfx::Color lightGrey(0.690, 0.722, 0.753, 1);
    const gfx::Color darkGrey(0.322, 0.337, 0.353, 1);
    artwork::scaleThenTranslate(*ctx, 0.95, 0.025 * frame.width(), 0.025 * frame.height());
    const gfx::Rect square = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);

    gfx::Path inner = gfx::Path::oval(artwork::snappedBox(square, 0.38636, 0.38636, 0.61364, 0.61364));
    inner.lineWidth = 2.5;
    ctx->setStrokeColor(lightGrey);
    ctx->strokePath(inner);

    gfx::Path middle = gfx::Path::oval(artwork::snappedBox(square, 0.27273, 0.27273, 0.72727, 0.72727));
    middle.lineWidth = 2;
    ctx->setStrokeColor(lightGrey);
    ctx->strokePath(middle);

    constexpr double kDiameter = 0.04, kRing = 0.32;
    gfx::Path dots;
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        const double cx = 0.5 + kRing * std::cos(a), cy = 0.5 + kRing * std::sin(a);
        dots.append(gfx::Path::oval(artwork::freeBox(square, cx - kDiameter / 2, cy - kDiameter / 2,
                                                     cx + kDiameter / 2, cy + kDiameter / 2)));
    }
    dots.usesEvenOddFillRule = true;
    ctx->setFillColor(darkGrey);
    ctx->fillPath(dots);
}

namespace artwork {

std::vector<IconEntry> livePhotoNotchIcons() {
    return {{"NotchLivePhoto", {64, 64}, drawNotchLivePhotoIcon}};
}

}  // namespace artwork
