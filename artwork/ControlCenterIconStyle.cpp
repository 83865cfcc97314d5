/*
 * Gives the control-centre icons their common start and placement. A routine takes its context
 * from beginIcon, stops on null, and may then apply an inset. The inset changes the caller's
 * context itself, so a second call in the same pass would shrink the drawing again.
 */
#include "artwork/ControlCenterIconStyle.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"

#include <cmath>

namespace artwork {

gfx::Color controlCenterGreyBlue() { return gfx::Color(0.69, 0.722, 0.753, 1); }

void applyLensInset(gfx::Context& ctx, const gfx::Rect& frame) {
    translateThenScale(ctx, 0.07 * frame.width(), 0.07 * frame.width(), 0.86);
}

void applyGlyphInset(gfx::Context& ctx, const gfx::Rect& frame) {
    translateThenScale(ctx, 0.1 * frame.width(), 0.1 * frame.width(), 0.8);
}

gfx::Rect glyphGroup(const gfx::Rect& frame) {
    const double w = frame.width(), h = frame.height();
    const double left = std::floor(0.25 * w + 0.5), top = std::floor(0.25 * h + 0.5);
    const double far = std::floor(0.75 * w + 0.5);
    // For a 64 by 48 frame, left is 16, top 12 and far 48: a group 32 wide and 36 high.
    return {frame.minX() + left, frame.minY() + top, far - left, far - top};
}

std::shared_ptr<gfx::Context> beginIcon(std::string_view routine, const gfx::Rect& frame) {
    auto ctx = requireContext(routine);
    if (!ctx || !requireFrame(frame, routine)) return nullptr;
    return ctx;
}

}  // namespace artwork
