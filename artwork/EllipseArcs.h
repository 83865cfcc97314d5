#pragma once
// Ellipses drawn as four quarter arcs from a chosen end point and in a chosen direction, so that
// a hole can run against the outline around it. Each quarter arc is one cubic curve whose control
// points lie on the tangents at its end points, kappa of the half-axis along them.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

namespace artwork {

// The end points of an ellipse's axes, as seen on screen (y grows downwards).
enum class AxisPoint { right, bottom, left, top };

// The usual length of a quarter arc's control arms.
inline constexpr double kQuarterArc = 0.5523;

struct EllipseArcs {
    double centreX, centreY;  // fractions of the box
    double radiusX, radiusY;  // fractions of the box's width and height
    AxisPoint start = AxisPoint::right;
    bool clockwise = true;    // on screen
    double kappa = kQuarterArc;

    // Appends the ellipse as a closed subpath of free points of box.
    void appendTo(gfx::Path& path, const gfx::Rect& box) const;
    gfx::Path in(const gfx::Rect& box) const;
};

}  // namespace artwork
