#include "artwork/LivePhotoIndicatorPaths.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"

#include <cmath>
#include <numbers>

namespace live_photo_indicator_paths {

// The measures of one shape in design units.
struct IndicatorShape {
    double innerOuter, innerInner;    // the inner ring's outer and inner edge
    double middleOuter, middleInner;  // the middle ring's
    double dotDistance, dotRadius;
};

constexpr IndicatorShape kStart{5, 3, 11, 10, 15.5, 0.5};
constexpr IndicatorShape kEnd{9, 6, 16, 14.5, 23, 1};

constexpr double kCentre = 32;
constexpr double kDesign = 64;
constexpr int kDots = 36;
// The control-point distance of a cubic quarter arc, per unit of radius.
const double kKappa = 4.0 / 3.0 * (std::numbers::sqrt2 - 1);

// Maps design points into the frame, each axis on its own.
struct DesignSpace {
    gfx::Rect frame;
    gfx::Point at(double u, double v) const {
        return {frame.minX() + frame.width() * u / kDesign,
                frame.minY() + frame.height() * v / kDesign};
    }
};

struct DesignPoint {
    double u, v;
};

// One circle about c through four on-curve points p[0] to p[3] and back to p[0]: each arc's
// control points are P0 + κ(P1 − C) and P1 + κ(P0 − C).
void addCircle(gfx::Path& path, const DesignSpace& space, DesignPoint c, const DesignPoint (&p)[4]) {
    path.moveTo(space.at(p[0].u, p[0].v));
    for (int i = 0; i < 4; ++i) {
        const DesignPoint p0 = p[i], p1 = p[(i + 1) % 4];
        path.curveTo(space.at(p1.u, p1.v),
                     space.at(p0.u + kKappa * (p1.u - c.u), p0.v + kKappa * (p1.v - c.v)),
                     space.at(p1.u + kKappa * (p0.u - c.u), p1.v + kKappa * (p0.v - c.v)));
    }
    path.closePath();
}

// A ring edge about the centre from its rightmost point: clockwise on screen through the lowest
// point, counter-clockwise through the highest.
void addRingEdge(gfx::Path& path, const DesignSpace& space, double r, bool clockwise) {
    const double c = kCentre;
    const double down = clockwise ? r : -r;
    const DesignPoint points[4] = {{c + r, c}, {c, c + down}, {c - r, c}, {c, c - down}};
    addCircle(path, space, {c, c}, points);
}

gfx::Path makeIndicatorPath(const gfx::Rect& frame, const IndicatorShape& shape) {
    const DesignSpace space{frame};
    gfx::Path path;
    addRingEdge(path, space, shape.innerOuter, true);
    addRingEdge(path, space, shape.innerInner, false);
    addRingEdge(path, space, shape.middleOuter, true);
    addRingEdge(path, space, shape.middleInner, false);

    // Dot k at 10·k degrees clockwise from straight up; its on-curve points at the angles
    // θ + 180°, θ + 270°, θ + 360° and θ + 450° about its centre, the first nearest the glyph's
    // centre.
    const double d = shape.dotDistance, rho = shape.dotRadius;
    for (int k = 0; k < kDots; ++k) {
        const double theta = 10.0 * k * std::numbers::pi / 180;
        const DesignPoint centre{kCentre + d * std::sin(theta), kCentre - d * std::cos(theta)};
        DesignPoint points[4];
        for (int i = 0; i < 4; ++i) {
            const double phi = theta + (2 + i) * std::numbers::pi / 2;
            points[i] = {centre.u + rho * std::sin(phi), centre.v - rho * std::cos(phi)};
        }
        addCircle(path, space, centre, points);
    }
    return path;
}

}  // namespace live_photo_indicator_paths

gfx::Path makeLivePhotoIndicatorStartPath(const gfx::Rect& frame) {
    return live_photo_indicator_paths::makeIndicatorPath(frame, live_photo_indicator_paths::kStart);
}

gfx::Path makeLivePhotoIndicatorEndPath(const gfx::Rect& frame) {
    return live_photo_indicator_paths::makeIndicatorPath(frame, live_photo_indicator_paths::kEnd);
}

namespace artwork {

std::vector<IconEntry> livePhotoIndicatorIcons() {
    auto filled = [](gfx::Path (*make)(const gfx::Rect&)) {
        return [make](const gfx::Rect& frame) {
            const auto ctx = beginIcon("livePhotoIndicatorIcons", frame);
            if (!ctx) return;
            if (const auto orange = assetColor("Orange")) fillIn(*ctx, make(frame), *orange);
        };
    };
    const gfx::Size size{64, 64};
    return {
        {"makeLivePhotoIndicatorStartPath", size, filled(makeLivePhotoIndicatorStartPath)},
        {"makeLivePhotoIndicatorEndPath", size, filled(makeLivePhotoIndicatorEndPath)},
    };
}

}  // namespace artwork
