#pragma once
// A vector path as an inspectable list of elements, with the drawing attributes that travel
// with it (line width, cap, join, miter limit, dash, fill rule).

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gfx {

enum class PathElementType { moveTo, lineTo, quadCurveTo, curveTo, closeSubpath };

struct PathElement {
    PathElementType type = PathElementType::moveTo;
    // moveTo/lineTo: points[0]. quadCurveTo: control points[0], end points[1].
    // curveTo: control points[0], control points[1], end points[2]. closeSubpath: none.
    std::array<Point, 3> points{};
    Point endPoint() const;
    friend bool operator==(const PathElement&, const PathElement&) = default;
};

enum class LineCap { butt = 0, round = 1, square = 2 };
enum class LineJoin { miter = 0, round = 1, bevel = 2 };
enum class FillRule { nonZero = 0, evenOdd = 1 };

// Corners of a rounded rectangle, as bits of a mask.
enum RectCorner : unsigned {
    topLeft = 1u << 0,
    topRight = 1u << 1,
    bottomLeft = 1u << 2,
    bottomRight = 1u << 3,
    allCorners = 0xFu,
};

// How the corners of a rounded rectangle bend. A circular corner is a quarter circle of the
// radius. A continuous corner leaves the straight edge farther from the corner, about 1.528 radii
// (Path::kContinuousCornerReach), and bends in three cubic curves whose curvature grows out of the
// edge's, so the turn shows no seam where edge and corner meet; it covers less of the corner than
// the circle does, and more of the edge near it.
enum class CornerCurve { circular, continuous };

// A cubic curve of an outline, from the point before it.
struct CubicCurve {
    Point control1, control2, end;
};

class Path {
public:
    Path() = default;

    // Shapes. Each starts a closed subpath in clockwise order (y down) from its top-left.
    static Path rect(const Rect& r);
    // An ellipse inscribed in r, as four cubic arcs starting at the right-most point.
    static Path oval(const Rect& r);
    // A rounded rectangle whose radius is clamped to half the shorter side.
    static Path roundedRect(const Rect& r, double cornerRadius);
    // A rounded rectangle with only the corners of the mask rounded, with radii clamped to
    // half of each side.
    static Path roundedRect(const Rect& r, unsigned corners, Size cornerRadii);
    // The same with corners bending as `curve` says. A continuous corner reaches
    // kContinuousCornerReach times the radius along each side, at most half that side: where two
    // corners of a side meet, they join with level tangents.
    static Path roundedRect(const Rect& r, unsigned corners, Size cornerRadii, CornerCurve curve);
    // The three curves of a continuous corner from a, where the straight edge before it ends, to
    // b, where the next straight edge starts; it fills the box between them. firstAlongX: the edge
    // that arrives at a runs along x (and the one that leaves b along y); otherwise the other way
    // round. The corner is its own mirror image about the box's diagonal.
    static std::array<CubicCurve, 3> continuousCorner(Point a, Point b, bool firstAlongX);
    // How far along each side a continuous corner of radius 1 reaches from the corner.
    static constexpr double kContinuousCornerReach = 1.52866;
    // An arc of a circle. Angles in radians from the positive x axis; in y-down space a
    // clockwise arc goes from +x towards +y (screen clockwise).
    static Path arc(Point center, double radius, double startAngle, double endAngle, bool clockwise);

    void moveTo(Point p);
    void lineTo(Point p);
    void quadCurveTo(Point end, Point control);
    void curveTo(Point end, Point control1, Point control2);
    // Adds an arc, joined to the current point with a line when there is one.
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void closePath();
    void append(const Path& other);
    void removeAllPoints();
    void applyTransform(const AffineTransform& t);
    // Reverses every subpath (used to wind a counter against its outline).
    Path reversed() const;

    const std::vector<PathElement>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    bool hasCurrentPoint() const { return hasCurrentPoint_; }
    Point currentPoint() const { return currentPoint_; }
    std::size_t subpathCount() const;

    // The tight box of the shape: curves measured at their extremes, not their control points.
    Rect bounds() const;
    // The box of every point, control points included.
    Rect controlPointBounds() const;
    // Point-in-shape test with the path's fill rule.
    bool contains(Point p) const;

    double lineWidth = 1.0;
    LineCap lineCapStyle = LineCap::butt;
    LineJoin lineJoinStyle = LineJoin::miter;
    double miterLimit = 10.0;
    std::vector<double> lineDashPattern;
    double lineDashPhase = 0;
    bool usesEvenOddFillRule = false;
    double flatness = 0.6;

    FillRule fillRule() const { return usesEvenOddFillRule ? FillRule::evenOdd : FillRule::nonZero; }

    // Paint into the current context with the current fill / stroke colour, using this path's
    // attributes. Do nothing when the thread has no current context.
    void fill() const;
    void stroke() const;
    // Intersects the current context's clip with this path (fill rule of the path).
    void addClip() const;

    friend bool operator==(const Path&, const Path&) = default;

private:
    std::vector<PathElement> elements_;
    bool hasCurrentPoint_ = false;
    Point currentPoint_{};
    Point subpathStart_{};
};

}  // namespace gfx
