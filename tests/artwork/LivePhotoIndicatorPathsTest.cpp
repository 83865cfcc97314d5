#include "artwork/LivePhotoIndicatorPaths.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/layers/AnimationValue.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace live_photo_indicator_paths_tests {
namespace {

using namespace icon_test;
using gfx::Path;
using gfx::PathElementType;
using gfx::Point;
using gfx::Rect;

// The subpaths of a shape with their on-curve points: the move and the four arc ends.
struct Circle {
    std::vector<Point> points;  // start, then the end of each arc
    Point centre() const {
        return {(points[0].x + points[2].x) / 2, (points[0].y + points[2].y) / 2};
    }
    // Twice the signed area of the on-curve quadrilateral, y down: positive runs clockwise on
    // screen.
    double winding() const {
        double area = 0;
        for (int i = 0; i < 4; ++i)
            area += points[i].x * points[i + 1].y - points[i + 1].x * points[i].y;
        return area;
    }
};

std::vector<Circle> circles(const Path& path) {
    std::vector<Circle> out;
    for (const gfx::PathElement& e : path.elements()) {
        if (e.type == PathElementType::moveTo) out.push_back({{e.points[0]}});
        else if (e.type == PathElementType::curveTo) out.back().points.push_back(e.points[2]);
    }
    return out;
}

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(LivePhotoIndicatorPaths, BothShapesHaveTheSame240ElementsForAnyFrame) {
    const Rect frames[] = {{0, 0, 64, 64},  {0, 0, 128, 128}, {0, 0, 128, 64},
                           {7.5, -3, 90, 40}, {0, 0, 0, 64},    {5, 5, 0, 0}};
    for (const Rect& frame : frames) {
        SCOPED_TRACE(::testing::Message() << frame);
        const Path start = makeLivePhotoIndicatorStartPath(frame);
        const Path end = makeLivePhotoIndicatorEndPath(frame);
        ASSERT_EQ(start.elements().size(), 240u);
        ASSERT_EQ(end.elements().size(), 240u);
        for (std::size_t i = 0; i < 240; ++i) {
            const std::size_t k = i % 6;
            const PathElementType expected = k == 0   ? PathElementType::moveTo
                                             : k == 5 ? PathElementType::closeSubpath
                                                      : PathElementType::curveTo;
            ASSERT_EQ(start.elements()[i].type, expected) << i;
            ASSERT_EQ(end.elements()[i].type, expected) << i;
        }
        // No fill rule or line attribute is set on the paths.
        EXPECT_FALSE(start.usesEvenOddFillRule);
        EXPECT_EQ(start.lineWidth, Path().lineWidth);
    }
}

TEST(LivePhotoIndicatorPaths, StartPointsAndFirstArcInTheDesignFrame) {
    const Rect frame{0, 0, 64, 64};
    const Path start = makeLivePhotoIndicatorStartPath(frame);
    const Path end = makeLivePhotoIndicatorEndPath(frame);
    expectPointNear(start.elements()[0].points[0], {37, 32}, 1e-3);
    expectPointNear(end.elements()[0].points[0], {41, 32}, 1e-3);
    // The fifth subpath is dot 0, straight above the centre, starting at its lowest point.
    expectPointNear(start.elements()[24].points[0], {32, 17}, 1e-3);
    expectPointNear(end.elements()[24].points[0], {32, 10}, 1e-3);
    // The first arc: from (0.57812, 0.5) to (0.5, 0.57812) of the frame, its controls at
    // (0.57812, 0.54315) and (0.54315, 0.57812).
    const gfx::PathElement& arc = start.elements()[1];
    expectPointNear(arc.points[0], {0.57812 * 64, 0.54315 * 64}, 64 * 1e-5);
    expectPointNear(arc.points[1], {0.54315 * 64, 0.57812 * 64}, 64 * 1e-5);
    expectPointNear(arc.points[2], {32, 0.57812 * 64}, 64 * 1e-5);
}

TEST(LivePhotoIndicatorPaths, RadiiDirectionsAndDotsOfBothShapes) {
    struct Case {
        const char* name;
        Path (*make)(const Rect&);
        double rings[4];
        double dotDistance, dotRadius;
    };
    const Case cases[] = {
        {"start", makeLivePhotoIndicatorStartPath, {5, 3, 11, 10}, 15.5, 0.5},
        {"end", makeLivePhotoIndicatorEndPath, {9, 6, 16, 14.5}, 23, 1},
    };
    // 2 points a design unit, as the indicator layer draws it.
    const Rect frame{0, 0, 128, 128};
    const Point centre{64, 64};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Circle> shape = circles(c.make(frame));
        ASSERT_EQ(shape.size(), 40u);
        for (int i = 0; i < 4; ++i) {
            expectPointNear(shape[i].centre(), centre, 1e-9);
            EXPECT_NEAR(distance(shape[i].points[0], centre), 2 * c.rings[i], 1e-9);
            // From the rightmost point; outer edges clockwise, inner ones counter-clockwise.
            EXPECT_NEAR(shape[i].points[0].y, 64, 1e-9);
            EXPECT_GT(shape[i].points[0].x, 64);
            EXPECT_EQ(shape[i].winding() > 0, i % 2 == 0) << "edge " << i;
        }
        for (int k = 0; k < 36; ++k) {
            SCOPED_TRACE(k);
            const Circle& dot = shape[4 + k];
            const double theta = 10.0 * k * std::numbers::pi / 180;
            const Point expected{64 + 2 * c.dotDistance * std::sin(theta),
                                 64 - 2 * c.dotDistance * std::cos(theta)};
            expectPointNear(dot.centre(), expected, 1e-9);
            EXPECT_NEAR(distance(dot.points[0], dot.centre()), 2 * c.dotRadius, 1e-9);
            // It starts at its point nearest the glyph's centre and runs clockwise.
            EXPECT_NEAR(distance(dot.points[0], centre), 2 * (c.dotDistance - c.dotRadius), 1e-9);
            EXPECT_GT(dot.winding(), 0);
        }
    }
}

TEST(LivePhotoIndicatorPaths, CoveredAreaAndFrameMapping) {
    // The start shape reaches radius 16 (the middle half), the end shape 24 (three quarters).
    expectRectNear(makeLivePhotoIndicatorStartPath({0, 0, 128, 128}).bounds(), {32, 32, 64, 64}, 1e-3);
    expectRectNear(makeLivePhotoIndicatorEndPath({0, 0, 128, 128}).bounds(), {16, 16, 96, 96}, 1e-3);

    // A wide frame gives ellipses twice as wide as high about (64, 32) plus the origin; the dots
    // are small ellipses on an ellipse.
    const std::vector<Circle> wide = circles(makeLivePhotoIndicatorStartPath({10, 20, 128, 64}));
    expectPointNear(wide[0].centre(), {74, 52}, 1e-9);
    EXPECT_NEAR(wide[0].points[0].x - 74, 10, 1e-9);   // radius 5 across
    EXPECT_NEAR(wide[0].points[1].y - 52, 5, 1e-9);    // and 5 down at 1 point a unit
    const Circle& dot9 = wide[4 + 9];                   // straight to the right
    expectPointNear(dot9.centre(), {74 + 31, 52}, 1e-9);
    EXPECT_NEAR(std::fabs(dot9.points[1].y - dot9.centre().y), 0.5, 1e-9);
    EXPECT_NEAR(std::fabs(dot9.points[0].x - dot9.centre().x), 1, 1e-9);

    // An origin shifts every element, control points included.
    const Path atOrigin = makeLivePhotoIndicatorEndPath({0, 0, 90, 70});
    Path shifted = makeLivePhotoIndicatorEndPath({12.25, -7, 90, 70});
    shifted.applyTransform(gfx::AffineTransform::translation(-12.25, 7));
    ASSERT_EQ(shifted.elements().size(), atOrigin.elements().size());
    for (std::size_t i = 0; i < atOrigin.elements().size(); ++i)
        for (int p = 0; p < 3; ++p)
            expectPointNear(shifted.elements()[i].points[p], atOrigin.elements()[i].points[p], 1e-9);

    // A frame without width collapses onto a line.
    const Rect flat = makeLivePhotoIndicatorStartPath({3, 0, 0, 64}).bounds();
    EXPECT_NEAR(flat.width(), 0, 1e-9);
    EXPECT_NEAR(flat.minX(), 3, 1e-12);
}

TEST(LivePhotoIndicatorPaths, HalfwayInterpolationStaysConcentric) {
    const Rect frame{0, 0, 128, 128};
    const auto halfway = layers::AnimationValue::interpolate(makeLivePhotoIndicatorStartPath(frame),
                                                             makeLivePhotoIndicatorEndPath(frame), 0.5);
    const auto path = halfway.pathValue();
    ASSERT_TRUE(path.has_value()) << "the two shapes did not interpolate element by element";
    const std::vector<Circle> shape = circles(*path);
    ASSERT_EQ(shape.size(), 40u);
    const Point centre{64, 64};
    const double rings[] = {7, 4.5, 13.5, 12.25};
    for (int i = 0; i < 4; ++i) {
        expectPointNear(shape[i].centre(), centre, 1e-9);
        for (const Point& p : shape[i].points) EXPECT_NEAR(distance(p, centre), 2 * rings[i], 1e-9);
    }
    // Every dot has moved straight outward along its own direction, halfway, at radius 0.75.
    for (int k = 0; k < 36; ++k) {
        const Circle& dot = shape[4 + k];
        const double theta = 10.0 * k * std::numbers::pi / 180;
        expectPointNear(dot.centre(), {64 + 2 * 19.25 * std::sin(theta), 64 - 2 * 19.25 * std::cos(theta)},
                        1e-9);
        for (const Point& p : dot.points) EXPECT_NEAR(distance(p, dot.centre()), 1.5, 1e-9);
    }
}

// Probes the filled shape (as the indicator layer fills it) along the ray to the right of the
// centre, and between two dots.
TEST(LivePhotoIndicatorPaths, RingsAndDotsLeaveTheirGapsUncovered) {
    struct Case {
        const char* name;
        Path (*make)(const Rect&);
        std::vector<double> covered, uncovered;  // distances from the centre, in points
    };
    const Case cases[] = {
        {"start", makeLivePhotoIndicatorStartPath, {8, 21, 31}, {0, 3, 15, 26, 34}},
        {"end", makeLivePhotoIndicatorEndPath, {15, 30.5, 46}, {0, 6, 23, 40, 50}},
    };
    const gfx::Color orange(1, 0.58, 0, 1);
    for (const bool evenOdd : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (evenOdd ? " even-odd" : " non-zero"));
            const gfx::Bitmap image = renderIcon({128, 128}, 2, [&](const Rect& frame) {
                Path shape = c.make(frame);
                shape.usesEvenOddFillRule = evenOdd;
                gfx::currentContext()->setFillColor(orange);
                gfx::currentContext()->fillPath(shape);
            });
            // Dot 9 lies on the ray to the right.
            for (double d : c.covered) EXPECT_EQ(image.pixelAtPoint({64 + d, 64}).a, 255) << d;
            for (double d : c.uncovered) EXPECT_EQ(image.pixelAtPoint({64 + d, 64}).a, 0) << d;
            // Between dots 0 and 1, at the dots' distance.
            const double d = c.covered.back(), a = 5 * std::numbers::pi / 180;
            EXPECT_EQ(image.pixelAtPoint({64 + d * std::sin(a), 64 - d * std::cos(a)}).a, 0);
        }
    }
}

}  // namespace
}  // namespace live_photo_indicator_paths_tests
