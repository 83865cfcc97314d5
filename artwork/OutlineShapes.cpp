/*
 * Turns corners, polylines, arcs, loops and frame halves into rows of moves, lines, curves and
 * closes, which outlinePath then draws against a rectangle. The add routines only append, so a
 * caller can chain them into one outline; a piece that pushes no move carries on from where the
 * previous row ended. Rows stay plain numbers until a path is built, so turnedHalf can derive a
 * second shape from finished ones.
 */
#include "artwork/OutlineShapes.h"

#include <cmath>
#include <numbers>

namespace artwork {

// Pushes no move: the rows must already end at a, or the first curve starts from the wrong place.
void addContinuousCorner(OutlineRows& rows, gfx::Point a, gfx::Point b, bool firstAlongX) {
    using namespace artwork::outline_steps;
    for (const gfx::CubicCurve& c : gfx::Path::continuousCorner(a, b, firstAlongX))
        rows.push_back({C, c.end.x, c.end.y, c.control1.x, c.control1.y, c.control2.x, c.control2.y});
}

void addPolyline(OutlineRows& rows, std::initializer_list<gfx::Point> points) {
    using namespace artwork::outline_steps;
    bool first = true;
    for (gfx::Point p : points) {
        rows.push_back({first ? M : L, p.x, p.y});
        first = false;
    }
}

void addClosedPolyline(OutlineRows& rows, std::initializer_list<gfx::Point> points) {
    using namespace artwork::outline_steps;
    addPolyline(rows, points);
    rows.push_back({Z});
}

void addOutAndBack(OutlineRows& rows, std::initializer_list<gfx::Point> points) {
    using namespace artwork::outline_steps;
    addPolyline(rows, points);
    const std::vector<gfx::Point> list(points);
    // Starts at the last point but one, since the pen already stands on the last: A, B, C goes on
    // with B, A. Testing before the decrement keeps an empty or one-point list from being read out
    // of range.
    for (std::size_t i = list.size(); i-- > 1;) rows.push_back({L, list[i - 1].x, list[i - 1].y});
    rows.push_back({Z});
}

gfx::Path closedPolylinePath(const gfx::Rect& r, std::initializer_list<gfx::Point> points) {
    OutlineRows rows;
    addClosedPolyline(rows, points);
    return outlinePath(r, rows);
}

gfx::Path outAndBackPath(const gfx::Rect& r, std::initializer_list<gfx::Point> points) {
    OutlineRows rows;
    addOutAndBack(rows, points);
    return outlinePath(r, rows);
}

void addArc(OutlineRows& rows, gfx::Point c, double rx, double ry, double startDegrees,
            double endDegrees, bool moveFirst) {
    using namespace artwork::outline_steps;
    const double toRad = std::numbers::pi / 180;
    auto point = [&](double t) { return gfx::Point{c.x + rx * std::cos(t), c.y + ry * std::sin(t)}; };
    const double start = startDegrees * toRad, end = endDegrees * toRad;
    if (moveFirst) {
        const gfx::Point p = point(start);
        rows.push_back({M, p.x, p.y});
    }
    // Whole quarter turns first, then what is left.
    const double quarter = std::numbers::pi / 2;
    const double direction = end >= start ? 1 : -1;
    double t0 = start;
    while (direction * (end - t0) > 1e-9) {
        // Cuts off a quarter while more than that remains, so 0 to 200 degrees gives 90, 90 and
        // 20. The last piece takes end itself, and the 1e-9 slack keeps rounding from adding a
        // sliver.
        const double t1 = direction * (end - t0) > quarter + 1e-9 ? t0 + direction * quarter : end;
        // Handle length on a unit circle, about 0.5523 for a quarter turn. It is negative when the
        // arc runs backwards, which points both handles the right way.
        const double k = 4.0 / 3.0 * std::tan((t1 - t0) / 4);
        const gfx::Point p0 = point(t0), p1 = point(t1);
        const gfx::Point c1{p0.x - k * rx * std::sin(t0), p0.y + k * ry * std::cos(t0)};
        const gfx::Point c2{p1.x + k * rx * std::sin(t1), p1.y - k * ry * std::cos(t1)};
        rows.push_back({C, p1.x, p1.y, c1.x, c1.y, c2.x, c2.y});
        t0 = t1;
    }
}

void addQuarterLoop(OutlineRows& rows, gfx::Point p0, gfx::Point p1, gfx::Point p2, gfx::Point p3) {
    using namespace artwork::outline_steps;
    constexpr double k = 0.5523;
    const gfx::Point points[] = {p0, p1, p2, p3, p0};
    rows.push_back({M, p0.x, p0.y});
    // The first point is a top or bottom (its tangent level) when it lies apart from its
    // opposite point along y.
    const bool startsLevel = std::fabs(p2.y - p0.y) > std::fabs(p2.x - p0.x);
    for (int i = 0; i < 4; ++i) {
        const gfx::Point a = points[i], b = points[i + 1];
        // Tangents alternate from point to point. With p0 (0.5, 1), p1 (1, 0.5) and p2 (0.5, 0),
        // the first quarter leaves level and arrives upright, with handles at (0.77615, 1) and (1,
        // 0.77615); the second leaves upright.
        const bool leavesLevel = startsLevel == (i % 2 == 0);
        const gfx::Point c1 = leavesLevel ? gfx::Point{a.x + k * (b.x - a.x), a.y}
                                          : gfx::Point{a.x, a.y + k * (b.y - a.y)};
        const gfx::Point c2 = leavesLevel ? gfx::Point{b.x, b.y + k * (a.y - b.y)}
                                          : gfx::Point{b.x + k * (a.x - b.x), b.y};
        rows.push_back({C, b.x, b.y, c1.x, c1.y, c2.x, c2.y});
    }
    rows.push_back({Z});
}

void addBracketBand(OutlineRows& rows, const BracketBand& b) {
    using namespace artwork::outline_steps;
    // The outer edge runs from the top arm to the bottom one and the inner edge runs back up, so
    // the band is one outline. The closing row draws the top arm's square cut.
    rows.push_back({M, b.armEnd, b.outerTop});
    rows.push_back({L, b.cornerX, b.outerTop});
    addContinuousCorner(rows, {b.cornerX, b.outerTop}, {b.outerX, b.cornerTop}, true);
    rows.push_back({L, b.outerX, b.cornerBottom});
    addContinuousCorner(rows, {b.outerX, b.cornerBottom}, {b.cornerX, b.outerBottom}, false);
    rows.push_back({L, b.armEnd, b.outerBottom});
    rows.push_back({L, b.armEnd, b.innerBottom});
    rows.push_back({L, b.cornerX, b.innerBottom});
    addContinuousCorner(rows, {b.cornerX, b.innerBottom}, {b.innerX, b.cornerBottom}, true);
    rows.push_back({L, b.innerX, b.cornerTop});
    addContinuousCorner(rows, {b.innerX, b.cornerTop}, {b.cornerX, b.innerTop}, false);
    rows.push_back({L, b.armEnd, b.innerTop});
    rows.push_back({Z});
}

OutlineRows turnedHalf(const OutlineRows& rows, double cx, double cy) {
    OutlineRows out = rows;
    for (OutlineRow& r : out) {
        // A close has no point to turn. Moves and lines get their unused control points turned
        // too, which appendOutline ignores.
        if (r.step == OutlineStep::close) continue;
        r.x = 2 * cx - r.x;
        r.y = 2 * cy - r.y;
        r.c1x = 2 * cx - r.c1x;
        r.c1y = 2 * cy - r.c1y;
        r.c2x = 2 * cx - r.c2x;
        r.c2y = 2 * cy - r.c2y;
    }
    return out;
}

}  // namespace artwork
