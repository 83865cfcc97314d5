/*
 * Defines the value types for positions, sizes, insets and rectangles. A Rect stores the origin
 * and signed size it is given; its edge accessors sort the two ends of each axis, and containment,
 * overlap and insets work from those. An infinite origin marks the null rectangle, which differs
 * from an empty one at a real position.
 */
#pragma once
// Plain geometry values in points, double precision, y growing downwards.

#include <algorithm>
#include <cmath>
#include <ostream>

namespace gfx {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    // Edges of the standardised rectangle, so a negative width or height still reads sensibly.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return (minX() + maxX()) / 2; }
    double midY() const { return (minY() + maxY()) / 2; }
    double width() const { return std::fabs(size.width); }
    double height() const { return std::fabs(size.height); }
    Point center() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.width == 0 || size.height == 0 || isNull(); }
    bool isNull() const { return std::isinf(origin.x) || std::isinf(origin.y); }
    Rect standardized() const { return {minX(), minY(), width(), height()}; }
    // The inset applies on both sides, hence twice dx off the width: {0, 0, 10, 10} by (2, 3)
    // gives {2, 3, 6, 4}. Negative values grow the rectangle.
    Rect insetBy(double dx, double dy) const {
        Rect r = standardized();
        return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const {
        Rect r = standardized();
        return {r.origin.x + e.left, r.origin.y + e.top, r.size.width - e.left - e.right,
                r.size.height - e.top - e.bottom};
    }
    // Keeps the sign of the size, unlike the insets, which standardise first.
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Half-open: the maximum edges are outside, so a point on the border between two adjoining
    // rectangles falls in just one.
    bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // Strict, so rectangles sharing only an edge do not intersect, although intersection() returns
    // a non-null result of zero width or height for them.
    bool intersects(const Rect& o) const {
        return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
    }
    Rect intersection(const Rect& o) const;
    Rect unionWith(const Rect& o) const;
    Rect integral() const;

    // Compares stored values, so {10, 0, -10, 5} differs from {0, 0, 10, 5} despite equal edges.
    friend bool operator==(const Rect&, const Rect&) = default;
    static Rect null() { return {INFINITY, INFINITY, 0, 0}; }
};

std::ostream& operator<<(std::ostream& os, const Point& p);
std::ostream& operator<<(std::ostream& os, const Size& s);
std::ostream& operator<<(std::ostream& os, const Rect& r);

}  // namespace gfx
