#pragma once
// A box between fractions of a rectangle whose four edges each have a kind of their own:
// snapped, half-point, three-quarter or free (see artwork/IconGeometry.h).

#include "platform/gfx/Geometry.h"

namespace artwork {

enum class EdgeKind : unsigned char { snapped, halfPoint, threeQuarter, free };

// The edge of that kind at a fraction of the extent that starts at min.
double edgeOf(EdgeKind kind, double min, double extent, double fraction);

struct EdgeBox {
    double left, top, right, bottom;
    EdgeKind leftKind = EdgeKind::snapped, topKind = EdgeKind::snapped;
    EdgeKind rightKind = EdgeKind::snapped, bottomKind = EdgeKind::snapped;

    // The box in r: its left and top edges, and the differences of the right and bottom edges
    // from them as its width and height.
    gfx::Rect in(const gfx::Rect& r) const;
};

}  // namespace artwork
