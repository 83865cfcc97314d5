/*
 * Computes overlaps, bounding boxes and whole-number enclosures of rectangles from their edges,
 * and prints the geometry values as text. Results built from edges have sizes that are not
 * negative, whatever the sign of the input sizes.
 */
#include "platform/gfx/Geometry.h"

namespace gfx {

Rect Rect::intersection(const Rect& o) const {
    if (isNull() || o.isNull()) return null();
    const double x0 = std::max(minX(), o.minX());
    const double y0 = std::max(minY(), o.minY());
    const double x1 = std::min(maxX(), o.maxX());
    const double y1 = std::min(maxY(), o.maxY());
    // The test is strict: rectangles that only touch, such as x 0 to 10 and x 10 to 15, give a
    // zero-width result at x = 10, not null.
    if (x1 < x0 || y1 < y0) return null();
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& o) const {
    if (isNull()) return o.standardized();
    if (o.isNull()) return standardized();
    const double x0 = std::min(minX(), o.minX());
    const double y0 = std::min(minY(), o.minY());
    const double x1 = std::max(maxX(), o.maxX());
    const double y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::integral() const {
    // Subtracting infinite edges would give NaN sizes, so null returns before the arithmetic.
    if (isNull()) return *this;
    const double x0 = std::floor(minX());
    const double y0 = std::floor(minY());
    const double x1 = std::ceil(maxX());
    const double y1 = std::ceil(maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << "(" << s.width << " x " << s.height << ")";
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", "
              << r.size.height << ")";
}

}  // namespace gfx
