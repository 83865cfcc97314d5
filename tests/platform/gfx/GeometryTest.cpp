/*
 * Checks rectangle arithmetic, affine transforms and colour gradients against small values worked
 * out by hand. Each test builds its own values and shares no state with the others, so they can
 * run in any order. Results that must be exact are compared with equality, and those that pick up
 * rounding get a tolerance.
 */
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace geometry_tests {

using namespace gfx;

TEST(Geometry, RectEdgesReadTheStandardisedRect) {
    // The width of -4 runs left from x = 10, so the edges are 6 and 10.
    const Rect r{10, 10, -4, 6};
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.width(), 4);
    EXPECT_EQ(r.standardized(), (Rect{6, 10, 4, 6}));
    // Edges round outwards: x 0.2 to 1.7 becomes 0 to 2, and y 0.7 to 1.8 becomes 0 to 2.
    EXPECT_EQ((Rect{0.2, 0.7, 1.5, 1.1}).integral(), (Rect{0, 0, 2, 2}));
}

TEST(Geometry, IntersectionAndUnion) {
    const Rect a{0, 0, 10, 10}, b{5, 5, 10, 10}, far{20, 20, 1, 1};
    EXPECT_EQ(a.intersection(b), (Rect{5, 5, 5, 5}));
    EXPECT_TRUE(a.intersection(far).isNull());
    EXPECT_EQ(a.unionWith(b), (Rect{0, 0, 15, 15}));
    // The null rectangle adds nothing to a union; taken as a zero rectangle at the origin it would
    // stretch the result to (0, 0).
    EXPECT_EQ(Rect::null().unionWith(b), b);
    EXPECT_FALSE(a.intersects(far));
}

TEST(AffineTransform, OperationsApplyBeforeTheExistingTransform) {
    // translate then scale, as on a context: p -> t + s·p.
    const AffineTransform t = AffineTransform::identity().translated(2.8, 2.8).scaled(0.86, 0.86);
    // 2.8 + 0.86 · 40 = 37.2.
    const Point p = t.apply({40, 40});
    EXPECT_NEAR(p.x, 37.2, 1e-12);
    EXPECT_NEAR(p.y, 37.2, 1e-12);
    // scale then translate: p -> s·(p + t).
    const AffineTransform u = AffineTransform::identity().scaled(0.9, 0.9).translated(2, 2);
    EXPECT_NEAR(u.apply({0, 0}).x, 1.8, 1e-12);
    EXPECT_NEAR(u.apply({40, 40}).x, 37.8, 1e-12);
    // concatenating: this first, then the other.
    const AffineTransform c = AffineTransform::scaling(2, 2).concatenating(AffineTransform::translation(1, 0));
    // Doubled to (2, 2), then moved to (3, 2); the other order would give (4, 2).
    EXPECT_EQ(c.apply({1, 1}), (Point{3, 2}));
    const AffineTransform rot = AffineTransform::rotation(std::numbers::pi / 2);
    EXPECT_NEAR(rot.apply({1, 0}).x, 0, 1e-12);
    EXPECT_NEAR(rot.apply({1, 0}).y, 1, 1e-12);  // towards +y: clockwise on screen
}

TEST(AffineTransform, QuarterTurnsAreExactAndOtherAnglesAreNot) {
    // A turn by whole quarters keeps an upright rectangle upright: no remainder off the axes.
    const double quarter = std::numbers::pi / 2;
    struct Case {
        double radians;
        AffineTransform want;
    };
    // Equality is exact here, and std::cos of a quarter turn is about 6e-17, not 0. Whole turns
    // drop out: 41 quarters equal one, and -6 equal a half turn.
    for (const Case& c : {Case{0, {1, 0, 0, 1, 0, 0}}, Case{quarter, {0, 1, -1, 0, 0, 0}},
                          Case{-quarter, {0, -1, 1, 0, 0, 0}}, Case{2 * quarter, {-1, 0, 0, -1, 0, 0}},
                          Case{3 * quarter, {0, -1, 1, 0, 0, 0}}, Case{4 * quarter, {1, 0, 0, 1, 0, 0}},
                          Case{-6 * quarter, {-1, 0, 0, -1, 0, 0}}, Case{41 * quarter, {0, 1, -1, 0, 0, 0}}}) {
        SCOPED_TRACE(c.radians);
        EXPECT_EQ(AffineTransform::rotation(c.radians), c.want);
    }
    // Near a quarter but not one: the library's own values.
    const double near = quarter + 1e-7;
    const AffineTransform slanted = AffineTransform::rotation(near);
    EXPECT_EQ(slanted.a, std::cos(near));
    EXPECT_EQ(slanted.b, std::sin(near));
    EXPECT_NE(slanted.a, 0);
}

TEST(AffineTransform, InversionAndSingularity) {
    const AffineTransform t = AffineTransform::translation(3, 4).scaled(2, 5).rotated(0.3);
    auto inv = t.inverted();
    ASSERT_TRUE(inv);
    // A point taken through the transform and then its inverse comes back to itself.
    const Point p = t.concatenating(*inv).apply({7, -2});
    EXPECT_NEAR(p.x, 7, 1e-9);
    EXPECT_NEAR(p.y, -2, 1e-9);
    // In turn: a zero and a NaN determinant, one of 1e-400 that underflows to 0, 1·4 - 2·2 = 0,
    // and an infinite translation whose determinant is still 1.
    for (const AffineTransform& s : {AffineTransform::scaling(0, 1), AffineTransform::scaling(NAN, 1),
                                     AffineTransform::scaling(1e-200, 1e-200), AffineTransform{1, 2, 2, 4, 0, 0},
                                     AffineTransform::translation(INFINITY, 0)}) {
        EXPECT_TRUE(s.isSingular()) << s;
        EXPECT_FALSE(s.inverted()) << s;
    }
    // A determinant of 1e-12 is small but still invertible.
    EXPECT_FALSE(AffineTransform::scaling(1e-6, 1e-6).isSingular());
    EXPECT_EQ(AffineTransform::rotation(0.5).applyToRect({0, 0, 0, 0}).size.width, 0);
}

TEST(Gradient, StopsAndColours) {
    const Gradient even({Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)});
    ASSERT_EQ(even.stops().size(), 3u);
    EXPECT_EQ(even.stops()[1].location, 0.5);
    EXPECT_EQ(even.colorAt(-1), Color(1, 0, 0));
    EXPECT_EQ(even.colorAt(2), Color(0, 0, 1));
    // A quarter of the way lies midway between red at 0 and green at 0.5.
    EXPECT_NEAR(even.colorAt(0.25).red(), 0.5, 1e-12);
    EXPECT_NEAR(even.colorAt(0.25).green(), 0.5, 1e-12);

    EXPECT_FALSE(Gradient({}).isValid());
    EXPECT_FALSE(Gradient({Color(1, 0, 0)}, {0, 1}).isValid());
    // Stops given in descending order: blue, listed second, sits at location 0.
    const Gradient unordered({Color(1, 0, 0), Color(0, 0, 1)}, {1, 0});
    EXPECT_EQ(unordered.colorAt(0), Color(0, 0, 1));
}

}  // namespace geometry_tests
