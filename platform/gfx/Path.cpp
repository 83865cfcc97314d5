/*
 * Builds outlines from lines and Bézier curves, measures them, tests points against them and hands
 * them to the current context for painting. The shape functions and addArc go through the same few
 * builders, which append elements and keep the current point and the subpath start in step with
 * them. The builders begin a path with a moveTo and put another before a segment that follows a
 * close; reversed, bounds and contains rely on this when they walk the list. Quadratics are stored
 * as they are and raised to cubics for measuring.
 */
#include "platform/gfx/Path.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Context.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

namespace path {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Distance of a cubic's control points from the ends of a quarter circle of radius 1.
constexpr double kKappa = 0.5522847498;

// The continuous corner from (0, 0) to (1, 1) in its own units: it leaves along u and arrives
// along v. Each curve as its end, then its two control points. The last curve mirrors the first
// about the diagonal, (u, v) to (1 − v, 1 − u), and the middle one mirrors itself.
struct UnitCurve {
    double x, y, c1x, c1y, c2x, c2y;
};
// The handles on both sides of a join match, so the tangent runs on smoothly: about (0.127, 0.068)
// before and after the first one. A changed number needs its mirror changed too: the end (0.60093,
// 0.10418) gives the next end, (1 − 0.10418, 1 − 0.60093) = (0.89582, 0.39907).
constexpr UnitCurve kContinuousCorner[] = {
    {0.60093, 0.10418, 0.34773, 0.00000, 0.47379, 0.03620},
    {0.89582, 0.39907, 0.72803, 0.17216, 0.82784, 0.27197},
    {1.00000, 1.00000, 0.96380, 0.52620, 1.00000, 0.65227},
};

// The key includes the operation's name, so each kind of segment gets its own single message.
void logNoCurrentPoint(const char* what) {
    foundation::logOnce(std::string("gfx.path.nocurrent.") + what,
                        std::string("Path ") + what + " without a current point is ignored");
}

// Value of one coordinate of a cubic at t.
double cubicAt(double p0, double p1, double p2, double p3, double t) {
    const double u = 1 - t;
    // At t = 1 the first three terms vanish and the result is exactly p3, so a flattened curve
    // ends on its end point without a gap.
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters in (0, 1) where one coordinate of a cubic has a zero derivative.
int cubicExtrema(double p0, double p1, double p2, double p3, double out[2]) {
    // B'(t)/3 = a t² + b t + c
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    int n = 0;
    auto add = [&](double t) {
        if (t > 0 && t < 1) out[n++] = t;
    };
    // The largest coefficient sets the scale for the test below, so it works alike for tiny and
    // huge paths. Zero means all four values are equal: the coordinate is constant and has no
    // extreme.
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (scale == 0) return 0;
    // With a nearly zero the derivative is a straight line, as for a quadratic raised to a cubic,
    // and dividing by 2a would fail or lose precision. For 0, 1, 1, 0: a = 0, b = −2, c = 1, so t
    // = 1/2.
    if (std::fabs(a) < 1e-12 * scale) {
        if (b != 0) add(-c / b);
        return n;
    }
    const double disc = b * b - 4 * a * c;
    // No real root means the coordinate runs one way along the whole curve, so its end points
    // already bound it.
    if (disc < 0) return 0;
    const double root = std::sqrt(disc);
    add((-b + root) / (2 * a));
    add((-b - root) / (2 * a));
    return n;
}

// Control points of the cubic equal to a quadratic.
void quadToCubic(Point p0, Point c, Point p1, Point* c1, Point* c2) {
    *c1 = {p0.x + 2.0 / 3.0 * (c.x - p0.x), p0.y + 2.0 / 3.0 * (c.y - p0.y)};
    *c2 = {p1.x + 2.0 / 3.0 * (c.x - p1.x), p1.y + 2.0 / 3.0 * (c.y - p1.y)};
}

// Grows a box around points. It starts inside out, with infinite limits, so the first point sets
// all four sides.
struct Bounds {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    void add(Point p) {
        // The stored limit comes first in each min and max, so a NaN coordinate compares false and
        // leaves the limit as it was.
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool empty() const { return x0 > x1; }
    Rect rect() const { return empty() ? Rect::null() : Rect{x0, y0, x1 - x0, y1 - y0}; }
};

}  // namespace path

// A close holds no point and yields a default one; reversed therefore sets closes aside before
// asking for end points.
Point PathElement::endPoint() const {
    switch (type) {
        case PathElementType::moveTo:
        case PathElementType::lineTo: return points[0];
        case PathElementType::quadCurveTo: return points[1];
        case PathElementType::curveTo: return points[2];
        case PathElementType::closeSubpath: break;
    }
    return {};
}

// --- Shapes -----------------------------------------------------------------------------------

Path Path::rect(const Rect& r) {
    const Rect s = r.standardized();
    Path p;
    p.moveTo({s.minX(), s.minY()});
    p.lineTo({s.maxX(), s.minY()});
    p.lineTo({s.maxX(), s.maxY()});
    // The fourth side is left to closePath, so the outline ends in a proper join instead of two
    // loose line ends.
    p.lineTo({s.minX(), s.maxY()});
    p.closePath();
    return p;
}

// Goes from the right-most point through the bottom, left and top, which is clockwise with y down.
// In a 20 × 10 box the radii are 10 and 5, and the control points lie about 5.52 and 2.76 from the
// quarter ends.
Path Path::oval(const Rect& r) {
    const Rect s = r.standardized();
    const double cx = s.midX(), cy = s.midY();
    const double rx = s.width() / 2, ry = s.height() / 2;
    const double kx = rx * path::kKappa, ky = ry * path::kKappa;
    Path p;
    p.moveTo({s.maxX(), cy});
    p.curveTo({cx, s.maxY()}, {s.maxX(), cy + ky}, {cx + kx, s.maxY()});
    p.curveTo({s.minX(), cy}, {cx - kx, s.maxY()}, {s.minX(), cy + ky});
    p.curveTo({cx, s.minY()}, {s.minX(), cy - ky}, {cx - kx, s.minY()});
    p.curveTo({s.maxX(), cy}, {cx + kx, s.minY()}, {s.maxX(), cy - ky});
    p.closePath();
    return p;
}

Path Path::roundedRect(const Rect& r, double cornerRadius) {
    // One radius for both axes, so the corners stay circular: at most half the shorter side.
    const double limit = std::min(std::fabs(r.size.width), std::fabs(r.size.height)) / 2;
    // In a 100 × 40 rectangle a radius of 30 becomes 20. A NaN or negative radius passes through
    // here, and the overload below turns it into a square corner.
    const double radius = cornerRadius > limit ? limit : cornerRadius;
    return roundedRect(r, allCorners, {radius, radius});
}

// Walks the four sides, drawing a straight line up to each corner and a quarter ellipse round
// those in the mask. The radii are clamped separately, so the two axes can differ.
Path Path::roundedRect(const Rect& r, unsigned corners, Size cornerRadii) {
    const Rect s = r.standardized();
    auto clampRadius = [](double v, double limit) {
        if (!(v > 0)) return 0.0;  // negative and NaN radii give square corners
        return std::min(v, limit);
    };
    const double rx = clampRadius(cornerRadii.width, s.width() / 2);
    const double ry = clampRadius(cornerRadii.height, s.height() / 2);
    // A corner without extent on one axis is no curve at all, so the plain rectangle is returned.
    // Bits outside allCorners don't count as corners.
    if (rx == 0 || ry == 0 || (corners & allCorners) == 0) return rect(s);

    const double x0 = s.minX(), y0 = s.minY(), x1 = s.maxX(), y1 = s.maxY();
    const double kx = rx * path::kKappa, ky = ry * path::kKappa;
    const bool tl = corners & topLeft, tr = corners & topRight;
    const bool br = corners & bottomRight, bl = corners & bottomLeft;
    Path p;
    // Leaves out sides of no length. On a side from 0 to 40 with both radii 20, the first corner
    // ends at 20 where the next begins, and a line there would be an empty segment for a stroke to
    // join.
    auto lineToIfMoved = [&p](Point q) {
        if (!(p.currentPoint() == q)) p.lineTo(q);
    };
    // Clockwise on screen from the top-left corner.
    p.moveTo({tl ? x0 + rx : x0, y0});
    lineToIfMoved({tr ? x1 - rx : x1, y0});
    if (tr) p.curveTo({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    lineToIfMoved({x1, br ? y1 - ry : y1});
    if (br) p.curveTo({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    lineToIfMoved({bl ? x0 + rx : x0, y1});
    if (bl) p.curveTo({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    // With a square top-left corner this line runs back to the starting point; with a round one
    // the curve below does. Either way the outline is back at its start before it is closed.
    lineToIfMoved({x0, tl ? y0 + ry : y0});
    if (tl) p.curveTo({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    p.closePath();
    return p;
}

Path Path::roundedRect(const Rect& r, unsigned corners, Size cornerRadii, CornerCurve curve) {
    if (curve == CornerCurve::circular) return roundedRect(r, corners, cornerRadii);
    const Rect s = r.standardized();
    // How far each corner reaches along x and along y: at most half of each side.
    auto reach = [](double radius, double side) {
        if (!(radius > 0)) return 0.0;  // negative and NaN radii give square corners
        // A radius of 20 reaches about 30.57 along a long side, but only 20 along one of 40. The
        // whole corner is then scaled to that reach, rather than cut off.
        return std::min(radius * kContinuousCornerReach, side / 2);
    };
    const double ex = reach(cornerRadii.width, s.width());
    const double ey = reach(cornerRadii.height, s.height());
    if (ex == 0 || ey == 0 || (corners & allCorners) == 0) return rect(s);

    const double x0 = s.minX(), y0 = s.minY(), x1 = s.maxX(), y1 = s.maxY();
    const bool tl = corners & topLeft, tr = corners & topRight;
    const bool br = corners & bottomRight, bl = corners & bottomLeft;
    Path p;
    auto lineToIfMoved = [&p](Point q) {
        if (!(p.currentPoint() == q)) p.lineTo(q);
    };
    // Appends the three curves from a to b. The pen must already be at a, because the curves carry
    // no starting point; the lineToIfMoved before each call sees to that.
    auto corner = [&p](Point a, Point b, bool firstAlongX) {
        for (const CubicCurve& c : continuousCorner(a, b, firstAlongX)) p.curveTo(c.end, c.control1, c.control2);
    };
    // Clockwise on screen from the top-left corner.
    p.moveTo({tl ? x0 + ex : x0, y0});
    lineToIfMoved({tr ? x1 - ex : x1, y0});
    // The direction flag alternates round the outline: the top and bottom sides arrive at their
    // corners along x, the right and left sides along y.
    if (tr) corner({x1 - ex, y0}, {x1, y0 + ey}, true);
    lineToIfMoved({x1, br ? y1 - ey : y1});
    if (br) corner({x1, y1 - ey}, {x1 - ex, y1}, false);
    lineToIfMoved({bl ? x0 + ex : x0, y1});
    if (bl) corner({x0 + ex, y1}, {x0, y1 - ey}, true);
    lineToIfMoved({x0, tl ? y0 + ey : y0});
    if (tl) corner({x0, y0 + ey}, {x0 + ex, y0}, false);
    p.closePath();
    return p;
}

// Maps the unit corner onto the box between a and b. The signed differences du and dv carry the
// direction, so one table serves all four corners. From (100, 60) to (80, 80) with firstAlongX
// false, du = 20 and dv = −20, and the first curve ends at about (97.92, 72.02).
std::array<CubicCurve, 3> Path::continuousCorner(Point a, Point b, bool firstAlongX) {
    const double du = firstAlongX ? b.x - a.x : b.y - a.y;
    const double dv = firstAlongX ? b.y - a.y : b.x - a.x;
    auto at = [&](double u, double v) {
        return firstAlongX ? Point{a.x + u * du, a.y + v * dv} : Point{a.x + v * dv, a.y + u * du};
    };
    std::array<CubicCurve, 3> curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const path::UnitCurve& c = path::kContinuousCorner[i];
        // The table lists the end first, CubicCurve lists it last, so the order changes here.
        curves[i] = {at(c.c1x, c.c1y), at(c.c2x, c.c2y), at(c.x, c.y)};
    }
    return curves;
}

Path Path::arc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    Path p;
    // The path is new and has no current point, so the arc begins with a moveTo and no joining
    // line. Non-finite input leaves it empty.
    p.addArc(center, radius, startAngle, endAngle, clockwise);
    return p;
}

// --- Builders ---------------------------------------------------------------------------------

void Path::moveTo(Point p) {
    elements_.push_back({PathElementType::moveTo, {p}});
    hasCurrentPoint_ = true;
    currentPoint_ = p;
    subpathStart_ = p;
}

namespace path {
// Reads the state from the last element instead of a separate flag, so append and removeAllPoints
// have nothing more to keep up to date.
bool afterClose(const std::vector<PathElement>& elements) {
    return !elements.empty() && elements.back().type == PathElementType::closeSubpath;
}
}  // namespace path

void Path::lineTo(Point p) {
    if (!hasCurrentPoint_) return path::logNoCurrentPoint("lineTo");
    // A segment after a close starts a new subpath at the closed one's start.
    if (path::afterClose(elements_)) moveTo(subpathStart_);
    elements_.push_back({PathElementType::lineTo, {p}});
    currentPoint_ = p;
}

void Path::quadCurveTo(Point end, Point control) {
    if (!hasCurrentPoint_) return path::logNoCurrentPoint("quadCurveTo");
    if (path::afterClose(elements_)) moveTo(subpathStart_);
    // The control point is stored before the end, the reverse of the parameters; endPoint and the
    // measuring code count on this order.
    elements_.push_back({PathElementType::quadCurveTo, {control, end}});
    currentPoint_ = end;
}

void Path::curveTo(Point end, Point control1, Point control2) {
    if (!hasCurrentPoint_) return path::logNoCurrentPoint("curveTo");
    if (path::afterClose(elements_)) moveTo(subpathStart_);
    elements_.push_back({PathElementType::curveTo, {control1, control2, end}});
    currentPoint_ = end;
}

// Joins the arc to the path, then approximates it with one cubic for each quarter turn or part of
// one.
void Path::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    // Must come first: a NaN or infinite sweep would make the conversion of the segment count to
    // int undefined.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle) || !std::isfinite(radius)) {
        foundation::logOnce("gfx.path.arc", "Path arc with a non-finite angle or radius is ignored");
        return;
    }
    // Clockwise on screen is the direction of increasing angle in y-down space.
    double sweep = endAngle - startAngle;
    if (clockwise) {
        // A sweep against the asked direction goes the long way round: from 0 to −π/2 clockwise
        // becomes −π/2 + 2π = 3π/2. Longer sweeps are cut to one full turn.
        if (sweep < 0) sweep = std::fmod(sweep, path::kTwoPi) + path::kTwoPi;
        sweep = std::min(sweep, path::kTwoPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, path::kTwoPi) - path::kTwoPi;
        sweep = std::max(sweep, -path::kTwoPi);
    }
    const Point start{center.x + radius * std::cos(startAngle), center.y + radius * std::sin(startAngle)};
    // A pen already at the start needs no joining line. After a close at that same point, a moveTo
    // opens the new subpath without an empty line; elsewhere lineTo opens it and draws the join.
    if (!hasCurrentPoint_ || (path::afterClose(elements_) && currentPoint_ == start)) moveTo(start);
    else if (!(currentPoint_ == start) || path::afterClose(elements_)) lineTo(start);
    // An empty sweep still leaves the pen at the arc's start, as the join has been made.
    if (sweep == 0) return;
    // The small allowance keeps a rounding error just above a whole number of quarters from adding
    // a segment: 3π/2 gives 3, a full turn 4. A tiny sweep still gets one.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (path::kTwoPi / 4) - 1e-9)));
    const double step = sweep / segments;
    // Length of the control handles. For a quarter turn, 4/3 · tan(π/8) is about 0.5523, the same
    // as kKappa. A counterclockwise step is negative and makes k negative, which turns the handles
    // round as well.
    const double k = 4.0 / 3.0 * std::tan(step / 4) * radius;
    double a0 = startAngle;
    for (int i = 0; i < segments; ++i) {
        // The last segment takes its end from the whole sweep, so rounding errors from the
        // repeated additions don't shift the arc's end.
        const double a1 = i == segments - 1 ? startAngle + sweep : a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
        const Point p1{center.x + radius * c1, center.y + radius * s1};
        curveTo(p1, {center.x + radius * c0 - k * s0, center.y + radius * s0 + k * c0},
                {p1.x + k * s1, p1.y - k * c1});
        a0 = a1;
    }
}

void Path::closePath() {
    // A second close in a row adds nothing, so a subpath has at most one, at its end.
    if (!hasCurrentPoint_ || path::afterClose(elements_)) return;
    elements_.push_back({PathElementType::closeSubpath, {}});
    currentPoint_ = subpathStart_;
}

void Path::append(const Path& other) {
    // Without this return, an empty path would wipe out the current point through the assignments
    // below.
    if (other.elements_.empty()) return;
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
    // Later segments continue the appended path's last subpath, so its pen state replaces this
    // one's. The drawing attributes stay as they were.
    hasCurrentPoint_ = other.hasCurrentPoint_;
    currentPoint_ = other.currentPoint_;
    subpathStart_ = other.subpathStart_;
}

// Clears the geometry and pen only; line width, dash and the other attributes remain.
void Path::removeAllPoints() {
    elements_.clear();
    hasCurrentPoint_ = false;
    currentPoint_ = {};
    subpathStart_ = {};
}

void Path::applyTransform(const AffineTransform& t) {
    for (PathElement& e : elements_) {
        int n = 0;
        switch (e.type) {
            case PathElementType::moveTo:
            case PathElementType::lineTo: n = 1; break;
            case PathElementType::quadCurveTo: n = 2; break;
            case PathElementType::curveTo: n = 3; break;
            case PathElementType::closeSubpath: n = 0; break;
        }
        // Only the points the element uses are moved. The spare slots keep their default values,
        // which the defaulted comparison of elements also looks at.
        for (int i = 0; i < n; ++i) e.points[static_cast<std::size_t>(i)] = t.apply(e.points[static_cast<std::size_t>(i)]);
    }
    // The pen state must move with the elements, or the next segment, or the moveTo inserted after
    // a close, would begin at the old place. Line width and dash lengths are not scaled.
    currentPoint_ = t.apply(currentPoint_);
    subpathStart_ = t.apply(subpathStart_);
}

// Rebuilds each subpath from its last point back to its first, keeping the order of the subpaths.
// A closed A, B, C becomes C, B, A, closed: the closing side from C to A now runs from A to C.
Path Path::reversed() const {
    Path out;
    out.lineWidth = lineWidth;
    out.lineCapStyle = lineCapStyle;
    out.lineJoinStyle = lineJoinStyle;
    out.miterLimit = miterLimit;
    out.lineDashPattern = lineDashPattern;
    out.lineDashPhase = lineDashPhase;
    out.usesEvenOddFillRule = usesEvenOddFillRule;
    out.flatness = flatness;

    std::size_t i = 0;
    while (i < elements_.size()) {
        // One subpath: a moveTo, its segments, and perhaps a close.
        std::size_t end = i + 1;
        while (end < elements_.size() && elements_[end].type != PathElementType::moveTo) ++end;
        const Point start = elements_[i].points[0];
        bool closed = false;
        std::vector<PathElement> segments;
        for (std::size_t j = i + 1; j < end; ++j) {
            if (elements_[j].type == PathElementType::closeSubpath) closed = true;
            else segments.push_back(elements_[j]);
        }
        // Walk the segments backwards; each ends where the one before it ended.
        Point last = segments.empty() ? start : segments.back().endPoint();
        out.moveTo(last);
        for (std::size_t k = segments.size(); k-- > 0;) {
            const PathElement& s = segments[k];
            const Point to = k == 0 ? start : segments[k - 1].endPoint();
            switch (s.type) {
                case PathElementType::lineTo: out.lineTo(to); break;
                case PathElementType::quadCurveTo: out.quadCurveTo(to, s.points[0]); break;
                // Walked backwards, a cubic meets its second control point first, so the two swap
                // places; a quadratic's single one needs no change.
                case PathElementType::curveTo: out.curveTo(to, s.points[1], s.points[0]); break;
                default: break;
            }
        }
        if (closed) out.closePath();
        i = end;
    }
    return out;
}

std::size_t Path::subpathCount() const {
    return static_cast<std::size_t>(std::count_if(elements_.begin(), elements_.end(), [](const PathElement& e) {
        return e.type == PathElementType::moveTo;
    }));
}

// --- Measuring --------------------------------------------------------------------------------

Rect Path::bounds() const {
    // Adds the ends of each segment and the points where a curve turns back in x or y. A quadratic
    // (0, 0), (5, 10), (10, 0) has its y extreme at t = 1/2, y = 5, so the box is 5 high, where
    // controlPointBounds gives 10.
    path::Bounds b;
    Point current{};
    for (const PathElement& e : elements_) {
        switch (e.type) {
            case PathElementType::moveTo:
            case PathElementType::lineTo:
                b.add(e.points[0]);
                current = e.points[0];
                break;
            case PathElementType::quadCurveTo:
            case PathElementType::curveTo: {
                Point c1, c2, p3;
                if (e.type == PathElementType::quadCurveTo) {
                    p3 = e.points[1];
                    path::quadToCubic(current, e.points[0], p3, &c1, &c2);
                } else {
                    c1 = e.points[0];
                    c2 = e.points[1];
                    p3 = e.points[2];
                }
                b.add(p3);
                double ts[2];
                // The extremes of x and y lie at different parameters, so each axis is solved on
                // its own. The full point is added each time; it lies on the curve and can't make
                // the box too large.
                int n = path::cubicExtrema(current.x, c1.x, c2.x, p3.x, ts);
                for (int i = 0; i < n; ++i)
                    b.add({path::cubicAt(current.x, c1.x, c2.x, p3.x, ts[i]), path::cubicAt(current.y, c1.y, c2.y, p3.y,
                        ts[i])});
                n = path::cubicExtrema(current.y, c1.y, c2.y, p3.y, ts);
                for (int i = 0; i < n; ++i)
                    b.add({path::cubicAt(current.x, c1.x, c2.x, p3.x, ts[i]), path::cubicAt(current.y, c1.y, c2.y, p3.y,
                        ts[i])});
                current = p3;
                break;
            }
            // The current point needs no reset here, because the builders put a moveTo before any
            // segment after a close.
            case PathElementType::closeSubpath: break;
        }
    }
    return b.rect();
}

Rect Path::controlPointBounds() const {
    path::Bounds b;
    for (const PathElement& e : elements_) {
        switch (e.type) {
            case PathElementType::moveTo:
            case PathElementType::lineTo: b.add(e.points[0]); break;
            case PathElementType::quadCurveTo:
                // Only the two used slots count; the spare third one would stretch the box to a
                // point that isn't in the path.
                b.add(e.points[0]);
                b.add(e.points[1]);
                break;
            case PathElementType::curveTo:
                for (const Point& p : e.points) b.add(p);
                break;
            case PathElementType::closeSubpath: break;
        }
    }
    return b.rect();
}

bool Path::contains(Point p) const {
    // Winding number over the path flattened into line segments; each subpath is closed.
    int winding = 0;
    int crossings = 0;
    // Counts the edge if a ray from p towards larger x crosses it, with +1 for an edge going down
    // the screen and −1 for one going up.
    auto edge = [&](Point a, Point b) {
        // Taking in equality on one side only counts a vertex at p's height once, not twice. It
        // also leaves out horizontal edges, so the division below never has a zero divisor.
        if ((a.y <= p.y) != (b.y <= p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            // For the rectangle from 0 to 10, a point on the left side is inside, since only the
            // right side lies beyond it, and one on the right side is outside.
            if (x > p.x) {
                ++crossings;
                winding += b.y > a.y ? 1 : -1;
            }
        }
    };
    Point start{}, current{};
    bool open = false;
    for (const PathElement& e : elements_) {
        switch (e.type) {
            case PathElementType::moveTo:
                // A subpath left open is closed with a straight edge for the test; without it the
                // ray could leave the shape uncounted.
                if (open) edge(current, start);
                start = current = e.points[0];
                open = true;
                break;
            case PathElementType::lineTo:
                edge(current, e.points[0]);
                current = e.points[0];
                break;
            case PathElementType::quadCurveTo:
            case PathElementType::curveTo: {
                Point c1, c2, p3;
                if (e.type == PathElementType::quadCurveTo) {
                    p3 = e.points[1];
                    path::quadToCubic(current, e.points[0], p3, &c1, &c2);
                } else {
                    c1 = e.points[0];
                    c2 = e.points[1];
                    p3 = e.points[2];
                }
                // The number of chords is fixed, whatever the curve's size or the path's flatness,
                // so very close to a curve the answer is that of the polygon.
                constexpr int kSteps = 32;
                Point prev = current;
                for (int i = 1; i <= kSteps; ++i) {
                    const double t = static_cast<double>(i) / kSteps;
                    const Point q{path::cubicAt(current.x, c1.x, c2.x, p3.x, t), path::cubicAt(current.y, c1.y, c2.y,
                        p3.y, t)};
                    edge(prev, q);
                    prev = q;
                }
                current = p3;
                break;
            }
            case PathElementType::closeSubpath:
                edge(current, start);
                current = start;
                open = false;
                break;
        }
    }
    if (open) edge(current, start);
    // The rules differ where subpaths overlap: inside two nested rectangles wound the same way the
    // winding is 2, so inside, while the 2 crossings are even, so outside. With the inner one
    // reversed the winding is 0 and both say outside.
    return usesEvenOddFillRule ? (crossings % 2) == 1 : winding != 0;
}

// --- Painting ---------------------------------------------------------------------------------

void Path::fill() const {
    if (auto ctx = currentContext()) ctx->fillPath(*this);
}

void Path::stroke() const {
    if (auto ctx = currentContext()) ctx->strokePath(*this);
}

void Path::addClip() const {
    if (auto ctx = currentContext()) ctx->clipToPath(*this);
}

}  // namespace gfx
