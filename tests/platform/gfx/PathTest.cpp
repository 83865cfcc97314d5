#include "platform/gfx/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace path_tests {

using namespace gfx;

namespace {

constexpr double kPi = std::numbers::pi;

void expectRectNear(const Rect& got, const Rect& want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.origin.x, want.origin.x, tolerance) << got;
    EXPECT_NEAR(got.origin.y, want.origin.y, tolerance) << got;
    EXPECT_NEAR(got.size.width, want.size.width, tolerance) << got;
    EXPECT_NEAR(got.size.height, want.size.height, tolerance) << got;
}

void expectPointNear(Point got, Point want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tolerance) << got;
    EXPECT_NEAR(got.y, want.y, tolerance) << got;
}

std::vector<PathElementType> types(const Path& p) {
    std::vector<PathElementType> out;
    for (const auto& e : p.elements()) out.push_back(e.type);
    return out;
}

using T = PathElementType;

}  // namespace

TEST(Path, RectRunsClockwiseFromTheTopLeftAndStandardises) {
    const Path p = Path::rect({10, 20, -4, 5});  // negative width: standardised to x 6...10
    ASSERT_EQ(types(p), (std::vector<T>{T::moveTo, T::lineTo, T::lineTo, T::lineTo, T::closeSubpath}));
    EXPECT_EQ(p.elements()[0].points[0], (Point{6, 20}));
    EXPECT_EQ(p.elements()[1].points[0], (Point{10, 20}));
    EXPECT_EQ(p.elements()[2].points[0], (Point{10, 25}));
    EXPECT_EQ(p.bounds(), (Rect{6, 20, 4, 5}));
}

TEST(Path, OvalIsFourCubicArcsFromTheRightmostPoint) {
    const Path p = Path::oval({0, 0, 20, 10});
    ASSERT_EQ(types(p), (std::vector<T>{T::moveTo, T::curveTo, T::curveTo, T::curveTo, T::curveTo, T::closeSubpath}));
    EXPECT_EQ(p.elements()[0].points[0], (Point{20, 5}));
    // Clockwise on screen: right, bottom, left, top.
    EXPECT_EQ(p.elements()[1].points[2], (Point{10, 10}));
    EXPECT_EQ(p.elements()[2].points[2], (Point{0, 5}));
    EXPECT_EQ(p.elements()[3].points[2], (Point{10, 0}));
    expectPointNear(p.elements()[1].points[0], {20, 5 + 5 * 0.5522847498});
    expectPointNear(p.elements()[1].points[1], {10 + 10 * 0.5522847498, 10});
    // Tight bounds are the ellipse's box; the control points reach no further here either.
    expectRectNear(p.bounds(), {0, 0, 20, 10});
}

TEST(Path, RoundedRectRadiusIsClampedToHalfTheShorterSide) {
    struct Case {
        double radius;
        std::size_t curves;
        double firstX;  // the start point on the top edge
    };
    // 40 x 20: half the shorter side is 10.
    const Case cases[] = {{0, 0, 0}, {-3, 0, 0}, {5, 4, 5}, {10, 4, 10}, {25, 4, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        const Path p = Path::roundedRect({0, 0, 40, 20}, c.radius);
        std::size_t curves = 0;
        for (const auto& e : p.elements()) curves += e.type == T::curveTo;
        EXPECT_EQ(curves, c.curves);
        EXPECT_EQ(p.elements()[0].points[0], (Point{c.firstX, 0}));
        expectRectNear(p.bounds(), {0, 0, 40, 20});
        // A capsule keeps its round ends: the corner point is outside.
        EXPECT_EQ(p.contains({0.5, 0.5}), c.radius <= 0);
        EXPECT_TRUE(p.contains({20, 10}));
    }
    // The capsule has no zero-length straight sides on its short ends.
    const Path capsule = Path::roundedRect({0, 0, 40, 20}, 25);
    for (std::size_t i = 1; i < capsule.elements().size(); ++i) {
        const auto& e = capsule.elements()[i];
        if (e.type == T::lineTo) {
            EXPECT_NE(e.points[0], capsule.elements()[i - 1].endPoint());
        }
    }
}

TEST(Path, RoundedRectWithCornerMaskRoundsOnlyThoseCorners) {
    const Rect r{0, 0, 20, 10};
    const Path p = Path::roundedRect(r, topLeft | topRight, {2, 2});
    std::size_t curves = 0;
    for (const auto& e : p.elements()) curves += e.type == T::curveTo;
    EXPECT_EQ(curves, 2u);
    EXPECT_FALSE(p.contains({0.1, 0.1}));
    EXPECT_FALSE(p.contains({19.9, 0.1}));
    EXPECT_TRUE(p.contains({0.1, 9.9}));
    EXPECT_TRUE(p.contains({19.9, 9.9}));
    // Radii larger than the sides are clamped to half of each side.
    const Path big = Path::roundedRect(r, allCorners, {50, 50});
    expectRectNear(big.bounds(), r);
    EXPECT_TRUE(big.contains({10, 5}));
    EXPECT_FALSE(big.contains({1, 1}));
    // No corners: a plain rectangle.
    EXPECT_EQ(Path::roundedRect(r, 0, {3, 3}).elements(), Path::rect(r).elements());
}

// A continuous corner reaches about 1.528 radii along each side (at most half the side), leaves
// and meets the sides along them, stays inside the rectangle, and cuts more of the corner than a
// quarter circle of the same radius does; the corners are mirror images of one another.
TEST(Path, ContinuousCornersReachFartherAlongTheSidesAndClampToHalfEachSide) {
    struct Case {
        const char* name;
        Rect r;
        unsigned corners;
        double radius;
        double reachX, reachY;  // how far each rounded corner reaches along x and along y
    };
    const double k = Path::kContinuousCornerReach;
    const Case cases[] = {
        {"all four", {0, 0, 60, 40}, allCorners, 10, 10 * k, 10 * k},
        {"offset rectangle", {5, 7, 48, 48}, allCorners, 12, 12 * k, 12 * k},
        {"radius past half the side", {0, 0, 40, 40}, allCorners, 30, 20, 20},
        {"reach past half the short side", {0, 0, 100, 20}, allCorners, 10, 10 * k, 10},
        {"top corners only", {0, 0, 30, 80}, topLeft | topRight, 8, 8 * k, 8 * k},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Path p = Path::roundedRect(c.r, c.corners, {c.radius, c.radius}, CornerCurve::continuous);
        expectRectNear(p.bounds(), c.r, 1e-6);
        const double x0 = c.r.minX(), y0 = c.r.minY(), x1 = c.r.maxX(), y1 = c.r.maxY();
        // Each corner's curves run from where one side's straight part ends to where the next
        // one's starts, leaving the first side along it and meeting the second along it.
        struct Expected {
            RectCorner corner;
            Point from, to;
            bool alongX;  // the side that arrives at `from` runs along x
        };
        const Expected expected[] = {
            {topRight, {x1 - c.reachX, y0}, {x1, y0 + c.reachY}, true},
            {bottomRight, {x1, y1 - c.reachY}, {x1 - c.reachX, y1}, false},
            {bottomLeft, {x0 + c.reachX, y1}, {x0, y1 - c.reachY}, true},
            {topLeft, {x0, y0 + c.reachY}, {x0 + c.reachX, y0}, false},
        };
        std::size_t at = 1;
        const auto& elements = p.elements();
        std::size_t rounded = 0;
        for (const Expected& e : expected) {
            if (!(c.corners & e.corner)) continue;
            ++rounded;
            while (at < elements.size() && elements[at].type != T::curveTo) ++at;
            ASSERT_LE(at + 3, elements.size());
            expectPointNear(elements[at - 1].endPoint(), e.from, 1e-9);
            const PathElement& first = elements[at];
            const PathElement& last = elements[at + 2];
            ASSERT_EQ(last.type, T::curveTo);
            expectPointNear(last.points[2], e.to, 1e-9);
            if (e.alongX) {
                EXPECT_DOUBLE_EQ(first.points[0].y, e.from.y) << "leaves along the side";
                EXPECT_DOUBLE_EQ(last.points[1].x, e.to.x) << "meets the next side along it";
            } else {
                EXPECT_DOUBLE_EQ(first.points[0].x, e.from.x) << "leaves along the side";
                EXPECT_DOUBLE_EQ(last.points[1].y, e.to.y) << "meets the next side along it";
            }
            at += 3;
        }
        std::size_t curves = 0;
        for (const auto& e : elements) curves += e.type == T::curveTo;
        EXPECT_EQ(curves, 3 * rounded);
        // Square corners stay square.
        if (!(c.corners & bottomLeft)) {
            EXPECT_TRUE(p.contains({x0 + 0.01, y1 - 0.01}));
        }
        // On the top-left corner's diagonal, a quarter circle's edge lies 0.293 radii from the sides;
        // a continuous corner with room for its whole reach lies farther in.
        const double r = std::min({c.radius, c.r.width() / 2, c.r.height() / 2});
        const Path circular = Path::roundedRect(c.r, c.corners, {r, r});
        const Point diagonal{x0 + 0.31 * r, y0 + 0.31 * r};
        EXPECT_TRUE(circular.contains(diagonal));
        if (c.reachX == k * c.radius && c.reachY == k * c.radius) {
            EXPECT_FALSE(p.contains(diagonal));
        }
        // A radius whose reach passes half of both sides draws what any larger one draws.
        if (c.reachX < k * c.radius && c.reachY < k * c.radius) {
            EXPECT_EQ(p.elements(),
                      Path::roundedRect(c.r, c.corners, {c.radius * 4, c.radius * 4}, CornerCurve::continuous).elements());
        }
        // Where the quarter circle has already met the side, the continuous corner still curves.
        const Point onSide{x0 + std::min(1.2 * r, c.r.width() / 2 - 0.5), y0 + 0.02};
        if (c.reachX > 1.2 * r) {
            EXPECT_TRUE(circular.contains(onSide));
            EXPECT_FALSE(p.contains(onSide));
        }
        // Mirror images: left and right alike, and top and bottom where both are rounded.
        for (double fx = 0.01; fx < 0.5; fx += 0.02)
            for (double fy = 0.01; fy < 0.5; fy += 0.02) {
                const Point q{x0 + fx * c.r.width(), y0 + fy * c.r.height()};
                const Point mirrored{x1 - fx * c.r.width(), q.y};
                EXPECT_EQ(p.contains(q), p.contains(mirrored)) << q;
                if (c.corners == allCorners) {
                    EXPECT_EQ(p.contains(q), p.contains({q.x, y1 - fy * c.r.height()})) << q;
                }
            }
    }
    // No radius, a negative or NaN one, or no corners: the plain rectangle.
    const Rect r{0, 0, 20, 10};
    for (const double radius : {0.0, -3.0, std::nan("")})
        EXPECT_EQ(Path::roundedRect(r, allCorners, {radius, radius}, CornerCurve::continuous).elements(),
                  Path::rect(r).elements());
    EXPECT_EQ(Path::roundedRect(r, 0, {3, 3}, CornerCurve::continuous).elements(), Path::rect(r).elements());
    // The circular curve is the rounded rectangle of before.
    EXPECT_EQ(Path::roundedRect(r, topLeft, {3, 3}, CornerCurve::circular).elements(),
              Path::roundedRect(r, topLeft, {3, 3}).elements());
}

TEST(Path, ArcsFollowTheScreenClockwiseConvention) {
    // Clockwise from 0 to π/2 in y-down space passes through the bottom of the circle.
    const Path cw = Path::arc({0, 0}, 10, 0, kPi / 2, true);
    expectPointNear(cw.elements().front().points[0], {10, 0});
    expectPointNear(cw.currentPoint(), {0, 10});
    ASSERT_EQ(cw.elements().size(), 2u);  // a quarter turn is one cubic
    expectRectNear(cw.bounds(), {0, 0, 10, 10}, 1e-6);

    // The other way round is three quarters, through the top and the left.
    const Path ccw = Path::arc({0, 0}, 10, 0, kPi / 2, false);
    ASSERT_EQ(ccw.elements().size(), 4u);
    expectRectNear(ccw.bounds(), {-10, -10, 20, 20}, 1e-6);
    expectPointNear(ccw.currentPoint(), {0, 10});

    // Segments are at most a quarter turn each.
    struct Case {
        double start, end;
        bool clockwise;
        std::size_t curves;
    };
    const Case cases[] = {{0, 2 * kPi, true, 4},      {0, kPi, true, 2},        {0, 0.1, true, 1},
                          {0, -0.1, true, 4},          {0, 0, true, 0},          {0, 3 * kPi, true, 4},
                          {kPi, 0, false, 2},          {0, -2 * kPi, false, 4},  {0, kPi / 2 + 0.01, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end << " cw " << c.clockwise);
        const Path p = Path::arc({0, 0}, 10, c.start, c.end, c.clockwise);
        EXPECT_EQ(p.elements().size(), c.curves + 1);
    }
}

TEST(Path, ArcCubicsStayOnTheCircle) {
    const Path p = Path::arc({5, 5}, 10, 0.3, 2.9, true);
    Point current = p.elements()[0].points[0];
    for (std::size_t i = 1; i < p.elements().size(); ++i) {
        const auto& e = p.elements()[i];
        for (double t : {0.25, 0.5, 0.75}) {
            const double u = 1 - t;
            const double x = u * u * u * current.x + 3 * u * u * t * e.points[0].x + 3 * u * t * t * e.points[1].x + t * t * t * e.points[2].x;
            const double y = u * u * u * current.y + 3 * u * u * t * e.points[0].y + 3 * u * t * t * e.points[1].y + t * t * t * e.points[2].y;
            EXPECT_NEAR(std::hypot(x - 5, y - 5), 10, 0.01);
        }
        current = e.points[2];
    }
    expectPointNear(current, {5 + 10 * std::cos(2.9), 5 + 10 * std::sin(2.9)});
}

TEST(Path, AddArcJoinsTheCurrentPointWithALine) {
    Path p;
    p.moveTo({0, 0});
    p.addArc({20, 0}, 5, kPi, 0, true);
    ASSERT_GE(p.elements().size(), 2u);
    EXPECT_EQ(p.elements()[1].type, T::lineTo);
    expectPointNear(p.elements()[1].points[0], {15, 0});
}

TEST(Path, TightBoundsMeasureCurvesAtTheirExtremes) {
    Path p;
    p.moveTo({0, 0});
    p.curveTo({10, 0}, {0, 10}, {10, 10});  // bulges down to y = 7.5
    expectRectNear(p.bounds(), {0, 0, 10, 7.5});
    expectRectNear(p.controlPointBounds(), {0, 0, 10, 10});

    Path q;
    q.moveTo({0, 0});
    q.quadCurveTo({10, 0}, {5, -10});  // peaks at y = −5
    expectRectNear(q.bounds(), {0, -5, 10, 5});

    EXPECT_TRUE(Path().bounds().isNull());
}

TEST(Path, SegmentsNeedACurrentPointAndCloseStartsANewSubpath) {
    Path p;
    p.lineTo({5, 5});  // ignored
    EXPECT_TRUE(p.isEmpty());
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.lineTo({10, 10});
    p.closePath();
    p.closePath();  // a second close adds nothing
    EXPECT_EQ(p.currentPoint(), (Point{0, 0}));
    p.lineTo({-10, 0});  // begins a new subpath at the closed one's start
    EXPECT_EQ(types(p), (std::vector<T>{T::moveTo, T::lineTo, T::lineTo, T::closeSubpath, T::moveTo, T::lineTo}));
    EXPECT_EQ(p.subpathCount(), 2u);
}

TEST(Path, ReversedRunsEachSubpathBackwards) {
    Path p = Path::rect({0, 0, 10, 10});
    p.moveTo({20, 0});
    p.curveTo({30, 10}, {25, 0}, {30, 5});
    p.lineWidth = 3;
    const Path r = p.reversed();
    EXPECT_EQ(r.lineWidth, 3);
    ASSERT_EQ(types(r), (std::vector<T>{T::moveTo, T::lineTo, T::lineTo, T::lineTo, T::closeSubpath, T::moveTo, T::curveTo}));
    EXPECT_EQ(r.elements()[0].points[0], (Point{0, 10}));
    EXPECT_EQ(r.elements()[1].points[0], (Point{10, 10}));
    EXPECT_EQ(r.elements()[3].points[0], (Point{0, 0}));
    EXPECT_EQ(r.elements()[5].points[0], (Point{30, 10}));
    EXPECT_EQ(r.elements()[6].points[0], (Point{30, 5}));
    EXPECT_EQ(r.elements()[6].points[1], (Point{25, 0}));
    EXPECT_EQ(r.elements()[6].points[2], (Point{20, 0}));
    EXPECT_EQ(r.reversed().elements().size(), p.elements().size());
}

TEST(Path, ContainsHonoursTheFillRule) {
    Path ring = Path::rect({0, 0, 30, 30});
    ring.append(Path::rect({10, 10, 10, 10}));  // same winding
    EXPECT_TRUE(ring.contains({15, 15}));
    ring.usesEvenOddFillRule = true;
    EXPECT_FALSE(ring.contains({15, 15}));
    EXPECT_TRUE(ring.contains({5, 5}));
    EXPECT_FALSE(ring.contains({35, 5}));

    Path holed = Path::rect({0, 0, 30, 30});
    holed.append(Path::oval({10, 10, 10, 10}).reversed());
    EXPECT_FALSE(holed.contains({15, 15}));
    EXPECT_TRUE(holed.contains({10.5, 10.5}));  // the oval's corner is outside the hole
}

TEST(Path, TransformMapsEveryPoint) {
    Path p = Path::rect({0, 0, 10, 10});
    p.applyTransform(AffineTransform::translation(5, 5).scaled(2, 3));
    EXPECT_EQ(p.bounds(), (Rect{5, 5, 20, 30}));
}

}  // namespace path_tests
