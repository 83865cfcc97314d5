#include "artwork/SocialNetworkIcons.h"

#include "artwork/SettingsPreferenceIcons.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace social_network_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kOrange(1, 0.5, 0, 1);
const Color kDarkOrange(0.4, 0.2, 0, 1);
const Color kTint(0.9, 0.5, 0.1, 1);
const Color kTintDark(1, 0.9, 0.7, 1);
const Color kGround(0, 0, 1, 1);

class SocialNetworkIconsTest : public CatalogColoursTest {
protected:
    SocialNetworkIconsTest()
        : CatalogColoursTest({{"Orange", kOrange}, {"Tint", kTint}, {"Tint Dark", kTintDark}}) {}
};

Rendering render48(const Draw& draw, double scale = 3) {
    return {renderIcon({48, 48}, scale, draw, kGround), {0, 0}, 1};
}

TEST_F(SocialNetworkIconsTest, MarksInTheFooterButtonsAndInALargerFrame) {
    struct Case {
        double side;
        Rect box, twitterDisc, twitterOval, instagramDot;
    };
    const Case cases[] = {
        {48, {12, 12, 24, 24}, {10, 10, 28, 28}, {12, 12, 24, 24}, {29, 16.5, 2.5, 2.5}},
        {100, {25, 25, 50, 50}, {21, 21, 58, 58}, {25, 25, 50, 50}, {60, 34.5, 5.5, 5.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Rect frame{0, 0, c.side, c.side};
        const Rect& b = c.box;

        const auto facebook = record(drawSettingsFacebookIcon, frame);
        expectPaintedShapes(*facebook, {{Op::fill, b, kOrange}, {Op::fill, b, kDarkOrange}});
        const auto fb = paintedShapes(*facebook);
        EXPECT_NEAR(cornerRadius(fb[0].path), 2, 1e-9);
        // The dark outline's corners are 0.05556 of the box: 2.78 points in a 100-point frame.
        expectPointNear(fb[1].path.elements().front().points[0], {b.maxX() - 0.05556 * b.width(), b.minY()}, 1e-9);

        expectPaintedShapes(*record(drawSettingsTwitterIcon, frame),
                            {{Op::fill, c.twitterOval, kOrange}, {Op::fill, c.twitterDisc, kDarkOrange}});

        const auto instagram = record(drawSettingsInstagramIcon, frame);
        expectPaintedShapes(*instagram, {{Op::fill, b, kTint},
                                         {Op::fill, b.insetBy(0.25 * b.width(), 0.25 * b.height()), kTint},
                                         {Op::fill, c.instagramDot, kTint}});
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(paintedShapes(*instagram)[i].path.usesEvenOddFillRule);
            EXPECT_EQ(paintedShapes(*instagram)[i].path.subpathCount(), 2u);
        }

        // The body bows out to the box's sides at mid-height and lies 0.125 in from its top and
        // bottom at the middle.
        expectPaintedShapes(*record(drawSettingsYoutubeIcon, frame),
                            {{Op::fill, Rect{b.minX(), b.minY() + 0.125 * b.height(), b.width(), 0.75 * b.height()}, kTint}});
    }
}

TEST_F(SocialNetworkIconsTest, HolesAndNotchesShowWhatLiesBeneath) {
    // 48 points: the boxes are (12, 12, 24, 24), Twitter's (10, 10, 28, 28).
    const Rendering facebook = render48(drawSettingsFacebookIcon);
    EXPECT_TRUE(pixelNear(facebook.at(12 + 0.61 * 24, 12 + 0.8 * 24), kOrange, 10));  // the f's stem
    EXPECT_TRUE(pixelNear(facebook.at(12 + 0.47 * 24, 12 + 0.53 * 24), kOrange, 10));  // its crossbar
    EXPECT_TRUE(pixelNear(facebook.at(14, 20), kDarkOrange, 10));
    EXPECT_TRUE(pixelNear(facebook.at(12 + 0.9 * 24, 12 + 0.5 * 24), kDarkOrange, 10));

    const Rendering twitter = render48(drawSettingsTwitterIcon);
    EXPECT_TRUE(pixelNear(twitter.at(10 + 0.5 * 28, 10 + 0.6 * 28), kOrange, 10));   // the bird
    EXPECT_TRUE(pixelNear(twitter.at(10 + 0.75 * 28, 10 + 0.4 * 28), kOrange, 10));
    EXPECT_TRUE(pixelNear(twitter.at(10 + 0.5 * 28, 10 + 0.2 * 28), kDarkOrange, 10));
    EXPECT_TRUE(pixelNear(twitter.at(24, 10.8), kDarkOrange, 10));  // the disc outside the oval
    EXPECT_TRUE(pixelNear(twitter.at(11, 11), kGround, 10));

    const Rendering youtube = render48(drawSettingsYoutubeIcon);
    EXPECT_TRUE(pixelNear(youtube.at(12 + 0.48 * 24, 24), kGround, 10));  // the play triangle
    EXPECT_TRUE(pixelNear(youtube.at(12 + 0.2 * 24, 24), kTint, 10));
    EXPECT_TRUE(pixelNear(youtube.at(24, 12 + 0.05 * 24), kGround, 10));  // above the bowed top

    const Rendering instagram = render48(drawSettingsInstagramIcon);
    EXPECT_TRUE(pixelNear(instagram.at(24, 24), kGround, 10));             // inside the lens ring
    EXPECT_TRUE(pixelNear(instagram.at(29, 24), kTint, 10));               // the ring
    EXPECT_TRUE(pixelNear(instagram.at(12 + 0.045 * 24, 24), kTint, 10));  // the frame's band
    EXPECT_TRUE(pixelNear(instagram.at(12 + 0.15 * 24, 24), kGround, 10)); // inside the band
}

// The frame's outer square curves all the way round its corners: it passes 0.084 in from both
// edges on the diagonal and has come to within 0.003 of the edge 0.29 from the corner.
TEST_F(SocialNetworkIconsTest, TheFramesCornersBendAwayFromTheEdgesGradually) {
    const auto painted = paintedShapes(*record(drawSettingsInstagramIcon, {0, 0, 100, 100}));
    ASSERT_FALSE(painted.empty());
    const auto outer = subpaths(painted[0].path).at(0);
    // The box is (25, 25, 50, 50): points of the upper left quarter, in fractions of it.
    std::vector<Point> along;
    Point last = outer.elements().front().points[0];
    for (const auto& e : outer.elements()) {
        if (e.type == gfx::PathElementType::curveTo) {
            const Point c1 = e.points[0], c2 = e.points[1], end = e.points[2];
            for (int k = 0; k <= 400; ++k) {
                const double t = k / 400.0, u = 1 - t;
                const double x = u * u * u * last.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x;
                const double y = u * u * u * last.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y;
                if (x < 50 && y < 50) along.push_back({(x - 25) / 50, (y - 25) / 50});
            }
        }
        if (e.type != gfx::PathElementType::closeSubpath) last = e.endPoint();
    }
    ASSERT_FALSE(along.empty());
    auto nearest = [&](auto distance) {
        return *std::min_element(along.begin(), along.end(), [&](Point a, Point b) { return distance(a) < distance(b); });
    };
    const Point diagonal = nearest([](Point p) { return std::fabs(p.x - p.y); });
    EXPECT_NEAR(diagonal.x, 0.084, 0.001);
    const Point top = nearest([](Point p) { return std::fabs(p.x - 0.29) + (p.y > 0.1 ? 1 : 0); });
    EXPECT_NEAR(top.y, 0.003, 0.0006);
}

// The bird is one outline of 21 curves inside x 0.22 ... 0.81 and y 0.29 ... 0.76 of the box,
// run against the disc so that the non-zero rule leaves it open.
TEST_F(SocialNetworkIconsTest, TheBirdIsAnOutlineOf21CurvesRunAgainstTheDisc) {
    const auto painted = paintedShapes(*record(drawSettingsTwitterIcon, {0, 0, 48, 48}));
    ASSERT_EQ(painted.size(), 2u);
    const auto parts = subpaths(painted[1].path);
    ASSERT_EQ(parts.size(), 2u);
    auto turning = [](const gfx::Path& part) {
        double area = 0;
        gfx::Point last = part.elements().front().points[0];
        for (const auto& e : part.elements()) {
            if (e.type == gfx::PathElementType::closeSubpath) continue;
            const gfx::Point p = e.endPoint();
            area += last.x * p.y - p.x * last.y;
            last = p;
        }
        return area;
    };
    int curves = 0;
    for (const auto& e : parts[1].elements()) curves += e.type == gfx::PathElementType::curveTo;
    EXPECT_EQ(curves, 21);
    EXPECT_EQ(parts[1].elements().size(), 23u);  // the move, the curves and the close
    EXPECT_LT(turning(parts[0]) * turning(parts[1]), 0);
    // The box is (10, 10, 28, 28).
    expectRectNear(parts[1].bounds(), {10 + 0.22 * 28, 10 + 0.29 * 28, 0.59 * 28, 0.47 * 28}, 0.02);
    expectPointNear(parts[1].elements().front().points[0], {10 + 0.63 * 28, 10 + 0.29 * 28}, 1e-9);
}

// The dark disc is four quarter arcs clockwise from (1, 0.5) with their controls at 0.22375 and
// 0.77625 of B; the video mark's body is twelve curves anticlockwise from (0.9791, 0.24212) along
// a bowed top, a side bowing out to the box's edge, a bowed bottom and the other side.
TEST_F(SocialNetworkIconsTest, TheDiscAndTheVideoBodyPassThroughTheirPoints) {
    using T = gfx::PathElementType;
    // Twitter at 48 points: B is (10, 10, 28, 28).
    const auto twitter = paintedShapes(*record(drawSettingsTwitterIcon, {0, 0, 48, 48}));
    ASSERT_EQ(twitter.size(), 2u);
    const gfx::Path disc = subpaths(twitter[1].path).at(0);
    auto b = [](double fx, double fy) { return Point{10 + 28 * fx, 10 + 28 * fy}; };
    ASSERT_EQ(disc.elements().size(), 6u);  // the move, four curves and the close
    expectPointsInOrder(disc, {b(1, 0.5), b(1, 0.77625), b(0.77625, 1), b(0.5, 1), b(0.22375, 1), b(0, 0.77625),
                               b(0, 0.5), b(0, 0.22375), b(0.22375, 0), b(0.5, 0), b(0.77625, 0), b(1, 0.22375),
                               b(1, 0.5)},
                        1e-9);
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(disc.elements()[i].type, T::curveTo);

    // YouTube at 100 points: B is (25, 25, 50, 50).
    const auto youtube = paintedShapes(*record(drawSettingsYoutubeIcon, {0, 0, 100, 100}));
    ASSERT_EQ(youtube.size(), 1u);
    const auto parts = subpaths(youtube[0].path);
    ASSERT_EQ(parts.size(), 2u);
    const gfx::Path& body = parts[1];
    auto y = [](double fx, double fy) { return Point{25 + 50 * fx, 25 + 50 * fy}; };
    int curves = 0;
    for (const auto& e : body.elements()) curves += e.type == T::curveTo;
    EXPECT_EQ(curves, 12);
    EXPECT_EQ(body.elements().size(), 14u);
    std::vector<Point> ends;
    for (const auto& e : body.elements())
        if (e.type != T::closeSubpath) ends.push_back(e.endPoint());
    const Point want[] = {y(0.9791, 0.24212), y(0.89, 0.147),  y(0.5, 0.125),  y(0.11, 0.147),  y(0.0209, 0.24212),
                          y(0, 0.5),          y(0.0209, 0.75788), y(0.11, 0.853), y(0.5, 0.875), y(0.89, 0.853),
                          y(0.9791, 0.75788), y(1, 0.5),        y(0.9791, 0.24212)};
    ASSERT_EQ(ends.size(), std::size(want));
    for (std::size_t i = 0; i < ends.size(); ++i) expectPointNear(ends[i], want[i], 1e-9);
    // Anticlockwise on screen (negative shoelace area with y down), against the clockwise triangle.
    auto area = [](const std::vector<Point>& pts) {
        double a = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) a += pts[i].x * pts[i + 1].y - pts[i + 1].x * pts[i].y;
        return a;
    };
    std::vector<Point> triangle;
    for (const auto& e : parts[0].elements())
        if (e.type != T::closeSubpath) triangle.push_back(e.endPoint());
    triangle.push_back(triangle.front());
    EXPECT_LT(area(ends), 0);
    EXPECT_GT(area(triangle), 0);
    // The corners come through about (0.02, 0.24) and (0.11, 0.15) of B; the top 0.125 from B's top
    // at the middle, the sides touching B's edges at mid-height.
    expectPointNear(ends[4], y(0.02, 0.24), 0.003 * 50);
    expectPointNear(ends[3], y(0.11, 0.15), 0.003 * 50);
}

TEST_F(SocialNetworkIconsTest, OrangeCornersPeekOutOnceTheBoxIsLargerThan36Points) {
    // The orange square keeps its 2-point corners while the dark outline's grow with the box.
    const Rendering small{renderIcon({48, 48}, 10, drawSettingsFacebookIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(small.at(12.5, 12.5), kDarkOrange, 12));
    const Rendering large{renderIcon({100, 100}, 10, drawSettingsFacebookIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(large.at(25.75, 25.75), kOrange, 12));
}

TEST_F(SocialNetworkIconsTest, FooterButtonDrawsTheIconOfItsNumber) {
    const Rect frame{0, 0, 48, 48};
    const std::pair<int, Draw> table[] = {{1, drawSettingsFacebookIcon},  {2, drawSettingsInstagramIcon},
                                          {3, drawSettingsTwitterIcon},   {4, drawSettingsYoutubeIcon},
                                          {5, drawSettingsPrivacySettingsIcon}};
    for (const auto& [number, routine] : table) {
        SCOPED_TRACE(number);
        const auto drawn = record([&, n = number] { drawSettingsFooterButtonIcon(n, frame); });
        ASSERT_FALSE(drawn->operations().empty());
        expectSameDrawing(*drawn, *record(routine, frame));
    }
    for (int number : {0, 6, 70, -1})
        EXPECT_TRUE(record([&] { drawSettingsFooterButtonIcon(number, frame); })->operations().empty()) << number;
}

TEST_F(SocialNetworkIconsTest, NothingIsDrawnWithoutItsColourAContextOrRoom) {
    const std::pair<const char*, Draw> marks[] = {{"Orange", drawSettingsFacebookIcon},
                                                  {"Tint", drawSettingsInstagramIcon},
                                                  {"Orange", drawSettingsTwitterIcon},
                                                  {"Tint", drawSettingsYoutubeIcon}};
    for (const auto& [colour, draw] : marks) {
        EXPECT_TRUE(recordWithout(colour, [&] { draw({0, 0, 48, 48}); })->operations().empty()) << colour;
        EXPECT_TRUE(record(draw, {0, 0, 0, 0})->operations().empty());
        draw({0, 0, 48, 48});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SocialNetworkIconsTest, WritesEachIconAt3x) {
    writeIconImages("social-network-icons", artwork::socialNetworkIcons(), kSheetGround);
}

}  // namespace
}  // namespace social_network_icons_tests
