#pragma once
// A 2D affine transform, x' = a·x + c·y + tx, y' = b·x + d·y + ty.

#include "platform/gfx/Geometry.h"

#include <optional>
#include <utility>

namespace gfx {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Exact at whole quarter turns (see cosSin()): a rectangle turned by one stays upright.
    static AffineTransform rotation(double radians);
    // The cosine and sine of an angle, exactly 0 and ±1 at whole quarter turns, where the
    // library's leave a remainder of about 1e-16 that would turn an upright rectangle a hair off
    // the axes (and have it drawn as a slanted shape).
    static std::pair<double, double> cosSin(double radians);

    // Each of these applies the new operation first, then this transform, as a context's
    // translate/scale/rotate of its current transformation matrix does.
    AffineTransform translated(double x, double y) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform rotated(double radians) const;
    // this, then other: a point goes through this transform first.
    AffineTransform concatenating(const AffineTransform& other) const;
    std::optional<AffineTransform> inverted() const;

    bool isIdentity() const { return *this == AffineTransform{}; }
    double determinant() const { return a * d - b * c; }
    bool isSingular() const;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Size applyToSize(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    Rect applyToRect(const Rect& r) const;  // bounding box of the four transformed corners

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

std::ostream& operator<<(std::ostream& os, const AffineTransform& t);

}  // namespace gfx
