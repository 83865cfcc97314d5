/*
 * Builds mirrors and turns as affine transforms and runs outline tables through them point by
 * point.
 */
#include "artwork/OutlineTransforms.h"

#include <cmath>

namespace artwork {

std::vector<OutlineRow> transformedOutline(std::span<const OutlineRow> rows,
                                           const gfx::AffineTransform& transform) {
    std::vector<OutlineRow> out;
    out.reserve(rows.size());
    for (OutlineRow row : rows) {
        // Unused control points and close rows go through as well; drawing reads only the fields
        // its step needs.
        const gfx::Point end = transform.apply({row.x, row.y});
        const gfx::Point c1 = transform.apply({row.c1x, row.c1y});
        const gfx::Point c2 = transform.apply({row.c2x, row.c2y});
        row.x = end.x, row.y = end.y;
        row.c1x = c1.x, row.c1y = c1.y;
        row.c2x = c2.x, row.c2y = c2.y;
        out.push_back(row);
    }
    return out;
}

gfx::AffineTransform mirrorAboutCentre(bool acrossX, bool acrossY) {
    // The offset of 1 brings a mirrored axis back into the rectangle: x becomes 1 − x.
    return {acrossX ? -1.0 : 1.0, 0, 0, acrossY ? -1.0 : 1.0, acrossX ? 1.0 : 0.0,
            acrossY ? 1.0 : 0.0};
}

gfx::AffineTransform turnAboutCentre(double radians) {
    // For a quarter turn c = 0 and s = 1, which leaves offsets 1 and 0, so (0.2, 0.3) goes to
    // (0.7, 0.2).
    const double c = std::cos(radians), s = std::sin(radians);
    // p' = R·(p − centre) + centre
    return {c, s, -s, c, 0.5 - c * 0.5 + s * 0.5, 0.5 - s * 0.5 - c * 0.5};
}

}  // namespace artwork
