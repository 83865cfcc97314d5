/*
 * Turns four fractions into a rectangle, each edge rounded by its own rule.
 */
#include "artwork/EdgeBox.h"

#include "artwork/IconGeometry.h"

namespace artwork {

double edgeOf(EdgeKind kind, double min, double extent, double fraction) {
    switch (kind) {
    case EdgeKind::snapped: return snappedEdge(min, extent, fraction);
    case EdgeKind::halfPoint: return halfPointEdge(min, extent, fraction);
    case EdgeKind::threeQuarter: return threeQuarterEdge(min, extent, fraction);
    // Leaves the switch for the unrounded edge below.
    case EdgeKind::free: break;
    }
    return freeEdge(min, extent, fraction);
}

gfx::Rect EdgeBox::in(const gfx::Rect& r) const {
    const double l = edgeOf(leftKind, r.minX(), r.width(), left);
    const double t = edgeOf(topKind, r.minY(), r.height(), top);
    const double rt = edgeOf(rightKind, r.minX(), r.width(), right);
    const double b = edgeOf(bottomKind, r.minY(), r.height(), bottom);
    // The size comes from the finished edges: with left 10 and right 22 the width is 12, so both
    // sides keep their rounding.
    return {l, t, rt - l, b - t};
}

}  // namespace artwork
