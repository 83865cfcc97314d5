/*
 * Builds an ellipse by walking its four axis points from the chosen start and joining neighbours
 * with cubic curves, all in fractions of a box.
 */
#include "artwork/EllipseArcs.h"

#include "artwork/IconGeometry.h"

#include <array>

namespace artwork {

void EllipseArcs::appendTo(gfx::Path& path, const gfx::Rect& box) const {
    // The axis points in clockwise order on screen, each with its unit tangent in that direction.
    struct Axis {
        double dx, dy;  // from the centre, in half-axes
        double tx, ty;  // clockwise tangent
    };
    // The order must match AxisPoint, whose value is used as the index.
    constexpr std::array<Axis, 4> axes{{
        {1, 0, 0, 1},    // right
        {0, 1, -1, 0},   // bottom
        {-1, 0, 0, -1},  // left
        {0, -1, 1, 0},   // top
    }};
    auto point = [&](double fx, double fy) { return freePoint(box, fx, fy); };
    const int first = static_cast<int>(start);
    // Three steps forward modulo 4 equal one step back, without a negative index.
    const int step = clockwise ? 1 : 3;
    const double sign = clockwise ? 1 : -1;
    auto at = [&](const Axis& a) { return point(centreX + a.dx * radiusX, centreY + a.dy * radiusY); };
    path.moveTo(at(axes[first]));
    for (int i = 0, k = first; i < 4; ++i) {
        const Axis& from = axes[k];
        k = (k + step) % 4;
        const Axis& to = axes[k];
        const double fx = centreX + from.dx * radiusX, fy = centreY + from.dy * radiusY;
        const double tx = centreX + to.dx * radiusX, ty = centreY + to.dy * radiusY;
        // The first arm leaves along the tangent and the second reaches back from the end.
        // Clockwise from the right, they lie below the start and to the right of the bottom point.
        path.curveTo(point(tx, ty),
                     point(fx + sign * from.tx * kappa * radiusX, fy + sign * from.ty * kappa * radiusY),
                     point(tx - sign * to.tx * kappa * radiusX, ty - sign * to.ty * kappa * radiusY));
    }
    path.closePath();
}

gfx::Path EllipseArcs::in(const gfx::Rect& box) const {
    gfx::Path path;
    appendTo(path, box);
    return path;
}

}  // namespace artwork
