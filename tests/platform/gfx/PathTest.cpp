#include "platform/gfx/Path.h"

#include <gtest/gtest.h>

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
