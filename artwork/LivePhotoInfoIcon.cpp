#include "artwork/LivePhotoInfoIcon.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <numbers>

void drawShotModeInfoLivePhotoIcon(const gfx::Rect& frame) {
    auto ctx = artwork::requireContext("drawShotModeInfoLivePhotoIcon");
    if (!ctx || !artwork::requireFrame(frame, "drawShotModeInfoLivePhotoIcon")) return;
    const gfx::Color lightGrey(0.690, 0.722, 0.753, 1.0);
    const gfx::Rect square = artwork::snappedBox(frame, 0.2375, 0.2375, 0.7625, 0.7625);

    gfx::Path inner = gfx::Path::oval(artwork::halfPointBox(square, 0.34524, 0.34524, 0.65476, 0.65476));
    inner.lineWidth = 3;
    ctx->setStrokeColor(lightGrey);
    ctx->strokePath(inner);

    gfx::Path middle = gfx::Path::oval(artwork::snappedBox(square, 0.16667, 0.16667, 0.83333, 0.83333));
    middle.lineWidth = 2;
    ctx->setStrokeColor(lightGrey);
    ctx->strokePath(middle);

    constexpr double kDiameter = 0.04226;
    constexpr double kRing = 0.5 - kDiameter / 2;
    gfx::Path dots;
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        const double cx = 0.5 + kRing * std::sin(a), cy = 0.5 - kRing * std::cos(a);
        dots.append(gfx::Path::oval(artwork::freeBox(square, cx - kDiameter / 2, cy - kDiameter / 2,
                                                     cx + kDiameter / 2, cy + kDiameter / 2)));
    }
    ctx->setFillColor(lightGrey);
    ctx->fillPath(dots);
}

namespace artwork {

std::vector<IconEntry> livePhotoInfoIcons() {
    return {
        {"ShotModeInfoLivePhoto", {80, 80}, drawShotModeInfoLivePhotoIcon},
        {"ShotModeInfoLivePhoto in 88", {88, 88}, drawShotModeInfoLivePhotoIcon},
    };
}

}  // namespace artwork
