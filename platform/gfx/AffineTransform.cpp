/*
 * Builds, combines and inverts 2D affine transforms, and maps rectangles through them. The
 * translated, scaled and rotated variants all go through concatenating(), so its order of
 * multiplication decides theirs. Rotation takes its matrix from cosSin(), and inversion first asks
 * isSingular().
 */
#include "platform/gfx/AffineTransform.h"

#include <cmath>
#include <numbers>

namespace gfx {

std::pair<double, double> AffineTransform::cosSin(double radians) {
    const double quarters = radians / (std::numbers::pi / 2);
    const double whole = std::round(quarters);
    // The finite and magnitude checks come before the cast to long long, which is undefined for
    // values out of its range. Other angles, NaN included, fall through to the library functions.
    if (std::isfinite(quarters) && std::abs(quarters - whole) <= 1e-12 && std::abs(whole) < 1e15) {
        static constexpr std::pair<double, double> kTurns[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        // The remainder keeps the sign of the dividend: -π/2 gives -1, which becomes 3 and picks
        // {0, -1}.
        const auto turn = static_cast<long long>(whole) % 4;
        return kTurns[turn < 0 ? turn + 4 : turn];
    }
    return {std::cos(radians), std::sin(radians)};
}

AffineTransform AffineTransform::rotation(double radians) {
    const auto [c, s] = cosSin(radians);
    return {c, s, -s, c, 0, 0};
}

// The new operation is the left operand, so existing scaling affects it: scaling(2,
// 2).translated(3, 0) has tx = 3 * 2 = 6.
AffineTransform AffineTransform::translated(double x, double y) const {
    return translation(x, y).concatenating(*this);
}

AffineTransform AffineTransform::scaled(double sx, double sy) const {
    return scaling(sx, sy).concatenating(*this);
}

AffineTransform AffineTransform::rotated(double radians) const {
    return rotation(radians).concatenating(*this);
}

AffineTransform AffineTransform::concatenating(const AffineTransform& o) const {
    // p' = o(this(p))
    return {a * o.a + b * o.c,           a * o.b + b * o.d,
            c * o.a + d * o.c,           c * o.b + d * o.d,
            tx * o.a + ty * o.c + o.tx,  tx * o.b + ty * o.d + o.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const {
    if (isSingular()) return std::nullopt;
    const double det = determinant();
    const AffineTransform inv{d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det,
                              (b * tx - a * ty) / det};
    // A finite 1 / det does not rule out overflow in the products with tx and ty, so the result is
    // checked too. For a = 2, d = 4, tx = 6 the inverse has a = 0.5, d = 0.25, tx = -24 / 8 = -3.
    for (double v : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty})
        if (!std::isfinite(v)) return std::nullopt;
    return inv;
}

bool AffineTransform::isSingular() const {
    for (double v : {a, b, c, d, tx, ty})
        if (!std::isfinite(v)) return true;
    const double det = determinant();
    if (!std::isfinite(det) || det == 0) return true;
    // A determinant so small that its inverse overflows cannot be inverted either.
    return !std::isfinite(1.0 / det);
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    if (r.isNull()) return r;
    const Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                        apply({r.maxX(), r.maxY()}), apply({r.minX(), r.maxY()})};
    // Rotation or negative scaling can make any corner the smallest: scaling(-1, 1) maps x from
    // 0..10 to 0..-10, giving x0 = -10 and width 10.
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::ostream& operator<<(std::ostream& os, const AffineTransform& t) {
    return os << "[" << t.a << ", " << t.b << ", " << t.c << ", " << t.d << ", " << t.tx << ", "
              << t.ty << "]";
}

}  // namespace gfx
