/*
 * Checks the Siri badge and three grey screen icons (focus, exposure, white balance) against
 * worked coordinates. The badge gets the closest look: its eleven cells are split into subpaths
 * and compared by extent, by number of segments and by distance from the centre, and a rendering
 * then probes the gaps between them. The screen icons are recorded at 32 points, two of them also
 * at 30, where edges snap differently. The fixture supplies the three catalogue colours, and with
 * a needed one missing an icon must draw nothing.
 */
#include "artwork/SiriScreenShortcutIcons.h"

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

namespace siri_screen_shortcut_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kTint(0.9, 0.5, 0.1, 1);
const Color kTintDark(1, 0.9, 0.7, 1);
const Color kGrey(0.6, 0.6, 0.6, 1);
const Color kGround(0, 0, 1, 1);

class SiriScreenShortcutIconsTest : public CatalogColoursTest {
protected:
    // The badge uses the two tints and the screen icons use "Grey" alone, so the colours can be
    // taken away separately in the test of missing ones.
    SiriScreenShortcutIconsTest()
        : CatalogColoursTest({{"Tint", kTint}, {"Tint Dark", kTintDark}, {"Grey", kGrey}}) {}
};

// The badge's cells of a recording.
gfx::Path cellsOf(const gfx::RecordingContext& rec) { return paintedShapes(rec).at(1).path; }

TEST_F(SiriScreenShortcutIconsTest, SiriBadgeDiscCellsAndRim) {
    const Rect disc{5.5, 5.5, 21, 21};
    const auto rec = record(drawSettingsSiriIcon, {0, 0, 32, 32});
    // cellsOf depends on this order, as it takes the second painted shape. The rim is stroked
    // after the cells and so covers their outer ends.
    expectPaintedShapes(*rec, {{Op::fill, disc, kTint}, {Op::fill, std::nullopt, kTintDark}, {Op::stroke, disc, kTint, 1}});
    const gfx::Path cells = cellsOf(*rec);
    EXPECT_FALSE(cells.usesEvenOddFillRule);
    const auto parts = subpaths(cells);
    // Stops here on a different count, because the loop below uses the subpath's index to read the
    // two tables of eleven rows.
    ASSERT_EQ(parts.size(), 11u);

    // In drawing order, the cells' extents as fractions of the frame: x from, x to, y from, y to.
    const double extents[11][4] = {
        {0.52, 0.73, 0.59, 0.65}, {0.25, 0.48, 0.53, 0.65}, {0.39, 0.79, 0.47, 0.61}, {0.19, 0.37, 0.64, 0.70},
        {0.16, 0.34, 0.49, 0.62}, {0.54, 0.71, 0.71, 0.75}, {0.78, 0.82, 0.62, 0.64}, {0.16, 0.84, 0.16, 0.59},
        {0.42, 0.74, 0.74, 0.84}, {0.24, 0.50, 0.69, 0.83}, {0.43, 0.80, 0.62, 0.73}};
    // Each cell's curves and its few short straight pieces, six in all.
    const int segments[11][2] = {{4, 0}, {8, 3}, {9, 1}, {5, 0}, {5, 1}, {4, 0},
                                 {4, 0}, {8, 0}, {6, 0}, {10, 0}, {13, 1}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // Dividing by the frame's 32 points gives the fractions in the table: the first cell runs
        // from about x 16.64 (0.52) to 23.36 (0.73). The tolerance of 0.005 is 0.16 points.
        const Rect b = parts[i].bounds();
        EXPECT_NEAR(b.minX() / 32, extents[i][0], 0.005);
        EXPECT_NEAR(b.maxX() / 32, extents[i][1], 0.005);
        EXPECT_NEAR(b.minY() / 32, extents[i][2], 0.005);
        EXPECT_NEAR(b.maxY() / 32, extents[i][3], 0.005);
        int curves = 0, lines = 0;
        for (const auto& e : parts[i].elements()) {
            // A comparison adds 1 when true and 0 when false, so both sums count segments; moves
            // and closings go into neither.
            curves += e.type == gfx::PathElementType::curveTo;
            lines += e.type == gfx::PathElementType::lineTo;
        }
        EXPECT_EQ(curves, segments[i][0]);
        EXPECT_EQ(lines, segments[i][1]);
    }
    // Their outer sides lie on the circle of radius 11 about (16, 16), the rim's outer edge.
    int onCircle = 0;
    double farthest = 0;
    for (const auto& e : cells.elements()) {
        // A closing element brings no new end point, so it is left out of the distances.
        if (e.type == gfx::PathElementType::closeSubpath) continue;
        const Point p = e.endPoint();
        const double r = std::hypot(p.x - 16, p.y - 16);
        farthest = std::max(farthest, r);
        if (std::fabs(r - 11) < 1e-3) ++onCircle;
    }
    // The rim's line is 1 wide on a circle of radius 10.5, so its outer edge is at 11. The cells'
    // box is 0.6875 of the frame, and half of 32 × 0.6875 is 11 as well, so at this size the two
    // meet exactly.
    EXPECT_NEAR(farthest, 11, 1e-3);
    EXPECT_GE(onCircle, 12);
}

TEST_F(SiriScreenShortcutIconsTest, WaveLinesShowTheDiscBetweenTheCells) {
    // With 32 as the last value the probes are given as fractions of the frame, like the table of
    // extents, where the 1 used with point coordinates would leave them unscaled.
    const Rendering image{renderIcon({32, 32}, 4, drawSettingsSiriIcon, kGround), {0, 0}, 32};
    auto at = [&](double fx, double fy) { return image.at(fx, fy); };
    EXPECT_TRUE(pixelNear(at(0.54, 0.45), kTint, 12));      // the first line's crest
    // Only a narrow gap separates this probe from the first cell, whose top is at about 0.59; the
    // disc's tint has to show through it.
    EXPECT_TRUE(pixelNear(at(0.61, 0.572), kTint, 12));     // the fourth line's crest
    EXPECT_TRUE(pixelNear(at(0.50, 0.30), kTintDark, 12));  // the cap
    EXPECT_TRUE(pixelNear(at(0.70, 0.69), kTintDark, 12));  // the band across the lower right
    EXPECT_TRUE(pixelNear(at(0.62, 0.62), kTintDark, 12));  // the lens right of the centre
    // This corner point is about 18 from the centre, outside the badge's radius of 11, so the
    // ground must be untouched.
    EXPECT_TRUE(pixelNear(at(0.1, 0.1), kGround, 10));
}

TEST_F(SiriScreenShortcutIconsTest, BadgeStretchesAndItsCellsArePlacedUnrounded) {
    // Nothing keeps the aspect: a 40 by 20 frame turns the disc into the ellipse (6.5, 3.5, 27, 13).
    const auto wide = record(drawSettingsSiriIcon, {0, 0, 40, 20});
    expectRectNear(paintedShapes(*wide)[0].path.bounds(), {6.5, 3.5, 27, 13}, 1e-3);
    const Rect cellsBox = cellsOf(*wide).bounds();
    // 40 × 0.6875 = 27.5 and 20 × 0.6875 = 13.75. Neither is rounded, while the disc beneath has
    // snapped to 27 by 13.
    EXPECT_NEAR(cellsBox.width(), 40 * 0.6875, 0.05);
    EXPECT_NEAR(cellsBox.height(), 20 * 0.6875, 0.05);
    // Only the offsets are floored: at x 0.25 the disc's left edge is 0.25 + 5 + 0.5.
    EXPECT_NEAR(paintedShapes(*record(drawSettingsSiriIcon, {0.25, 0, 32, 32}))[0].path.bounds().minX(), 5.75, 1e-9);
    // At 44 points the disc is snapped to (7.5, 7.5, 29, 29), whose rim's outer edge has radius 15,
    // while the cells reach 15.125.
    const auto large = record(drawSettingsSiriIcon, {0, 0, 44, 44});
    expectRectNear(paintedShapes(*large)[0].path.bounds(), {7.5, 7.5, 29, 29}, 1e-3);
    double farthest = 0;
    // The path needs a name that outlives the loop: before C++23 a range-for does not keep alive a
    // temporary path that elements() was called on.
    const auto largeCells = cellsOf(*large);
    for (const auto& e : largeCells.elements())
        if (e.type != gfx::PathElementType::closeSubpath)
            farthest = std::max(farthest, std::hypot(e.endPoint().x - 22, e.endPoint().y - 22));
    // 44 × 0.6875 / 2 = 15.125, while the rim reaches 29 / 2 + 0.5 = 15, so the cells stand out by
    // an eighth of a point.
    EXPECT_NEAR(farthest, 15.125, 1e-3);
}

TEST_F(SiriScreenShortcutIconsTest, ScreenIconsInTheirBox) {
    struct Case {
        Rect frame, outline, centre;
    };
    for (const Case& c : {Case{{0, 0, 32, 32}, {6.5, 6.5, 19, 19}, {13, 13, 6, 6}},
                          Case{{0, 0, 30, 30}, {6.5, 6.5, 17, 17}, {12, 12, 6, 6}}}) {
        SCOPED_TRACE(c.frame.width());
        const auto focus = record(drawSettingsSirifocusScreenIcon, c.frame);
        // From 32 to 30 points the outline shrinks from 19 to 17 while the centre square stays 6
        // wide. Both remain centred on the frame: 6.5 + 8.5 and 12 + 3 are both 15.
        expectPaintedShapes(*focus, {{Op::stroke, c.outline, kGrey, 1}, {Op::fill, c.centre, kGrey}, {Op::stroke, c.centre, kGrey, 1}});
        EXPECT_NEAR(cornerRadius(paintedShapes(*focus)[0].path), 4, 1e-9);
        EXPECT_NEAR(cornerRadius(paintedShapes(*focus)[1].path), 1, 1e-9);
    }

    const auto exposure = record(drawSettingsSiriExposureScreenIcon, {0, 0, 32, 32});
    expectPaintedShapes(*exposure, {{Op::stroke, Rect{5.5, 5.5, 21, 21}, kGrey, 1}, {Op::fill, Rect{7.5, 7.5, 17, 17}, kGrey}});
    // Even-odd turns the aperture, the second subpath, into a hole in the grey square whichever
    // way it is drawn.
    EXPECT_TRUE(paintedShapes(*exposure)[1].path.usesEvenOddFillRule);

    struct Thermometer {
        Rect frame, box, column, bulb, mark;
    };
    // The bulb is no longer round at 30 points: each edge is snapped on its own.
    const Thermometer thermometers[] = {
        {{0, 0, 32, 32}, {11, 6, 10, 20}, {16, 9.0002, 0, 11.9998}, {13, 18, 6, 6}, {20, 9, 1, 6}},
        {{0, 0, 30, 30}, {10, 6, 10, 18}, {15, 6 + 0.15001 * 18, 0, 0.59999 * 18}, {12, 17, 6, 5}, {19, 9, 1, 5}},
    };
    for (const Thermometer& t : thermometers) {
        SCOPED_TRACE(t.frame.width());
        const auto rec = record(drawSettingsSiriWhiteBalanceScreenIcon, t.frame);
        // The column is a zero-width box, a vertical line, and is not snapped: at 30 points it
        // starts at 6 + 0.15001 × 18 = 8.70018. The bulb and the mark do snap, which leaves the
        // bulb 6 by 5 there.
        expectPaintedShapes(*rec, {{Op::stroke, t.box, kGrey, 1},
                                   {Op::stroke, t.column, kGrey, 1},
                                   {Op::fill, t.bulb, kGrey},
                                   {Op::fill, t.mark, kGrey}});
        EXPECT_EQ(paintedShapes(*rec)[0].path.lineJoinStyle, gfx::LineJoin::round);
    }
    // 32 points: the tube from x 13.5 to 18.5 with straight sides from y 8.5 to 16.669, the bulb's
    // outline a half circle of radius 5 about (16, 21).
    const auto tube = paintedShapes(*record(drawSettingsSiriWhiteBalanceScreenIcon, {0, 0, 32, 32}))[0].path.elements();
    // The tube's left side meets the bulb's outline where x is 2.5 from the centre: 21 - √(25 -
    // 2.5²) = 16.67. Indices 0, 2 and 5 depend on the path starting here, passing the lowest point
    // and coming up the right side.
    expectPointNear(tube[0].points[0], {13.5, 16.669}, 1e-3);
    expectPointNear(tube[5].points[0], {18.5, 8.5}, 1e-3);
    expectPointNear(tube[2].endPoint(), {16, 26}, 1e-3);
}

// The aperture's opening starts at its left corner and is made of sixteen straight pieces and six
// round tips, the same when turned half a turn about the centre.
TEST_F(SiriScreenShortcutIconsTest, TheApertureOpeningStartsAtItsLeftCornerAndIsPointSymmetric) {
    const Rect g{5.5, 5.5, 21, 21};
    const auto painted = paintedShapes(*record(drawSettingsSiriExposureScreenIcon, {0, 0, 32, 32}));
    ASSERT_EQ(painted.size(), 2u);
    const auto parts = subpaths(painted[1].path);
    ASSERT_EQ(parts.size(), 2u);
    const auto& opening = parts[1].elements();
    // Expresses a point as fractions of the outline's 21-point box, so half a turn about the
    // centre takes (x, y) to (1 - x, 1 - y).
    auto inG = [&](Point p) { return Point{(p.x - g.minX()) / 21, (p.y - g.minY()) / 21}; };
    expectPointNear(inG(opening.front().points[0]), {0.1921, 0.51513}, 1e-9);
    int lines = 0, curves = 0;
    std::vector<Point> corners;
    for (const auto& e : opening) {
        // The closing element draws the last straight side back to the start, so it counts as a
        // line, making fifteen lineTo elements and one closing.
        lines += e.type == gfx::PathElementType::lineTo || e.type == gfx::PathElementType::closeSubpath;
        curves += e.type == gfx::PathElementType::curveTo;
        if (e.type != gfx::PathElementType::closeSubpath) corners.push_back(inG(e.endPoint()));
    }
    EXPECT_EQ(lines, 16);
    EXPECT_EQ(curves, 6);
    EXPECT_EQ(opening.back().type, gfx::PathElementType::closeSubpath);
    for (const Point& p : corners) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        double nearest = 1;
        // Looks for the corner closest to p's mirror image, so the order of the corners does not
        // matter. The start (0.1921, 0.51513), for instance, needs a partner at (0.8079, 0.48487).
        for (const Point& q : corners) nearest = std::min(nearest, std::hypot(q.x - (1 - p.x), q.y - (1 - p.y)));
        EXPECT_LT(nearest, 1e-4);
        EXPECT_GE(p.x, 0.15 - 1e-4);
        EXPECT_LE(p.x, 0.85 + 1e-4);
        EXPECT_GE(p.y, 0.16 - 0.005);
        EXPECT_LE(p.y, 0.84 + 0.005);
    }
}

TEST_F(SiriScreenShortcutIconsTest, NothingIsDrawnWithoutItsColoursAContextOrRoom) {
    // The badge needs both tints before it draws anything: without "Tint Dark" it must not leave a
    // bare disc behind.
    for (const char* colour : {"Tint", "Tint Dark"})
        EXPECT_TRUE(recordWithout(colour, [] { drawSettingsSiriIcon({0, 0, 32, 32}); })->operations().empty());
    for (const Draw& draw : std::vector<Draw>{drawSettingsSirifocusScreenIcon, drawSettingsSiriExposureScreenIcon,
                                              drawSettingsSiriWhiteBalanceScreenIcon})
        EXPECT_TRUE(recordWithout("Grey", [&] { draw({0, 0, 32, 32}); })->operations().empty());
    for (const Draw& draw : std::vector<Draw>{drawSettingsSiriIcon, drawSettingsSirifocusScreenIcon,
                                              drawSettingsSiriExposureScreenIcon, drawSettingsSiriWhiteBalanceScreenIcon}) {
        // A height of exactly 0 counts as no room, so nothing may be recorded, not even shapes
        // without area.
        EXPECT_TRUE(record(draw, {0, 0, 32, 0})->operations().empty());
        // Runs with no current context and must return without drawing; the check after the loop
        // confirms that none was set.
        draw({0, 0, 32, 32});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SiriScreenShortcutIconsTest, WritesEachIconAt3x) {
    writeIconImages("siri-screen-shortcut-icons", artwork::siriScreenShortcutIcons(), kSheetGround);
}

}  // namespace
}  // namespace siri_screen_shortcut_icons_tests
