/*
 * Checks three icon routines in two ways: by the painting operations they record and by the pixels
 * they leave when rendered. The recorded checks compare bounds, colour and line width, then pick
 * shapes out by index, so a change of painting order in a routine moves the indices here too. The
 * pixel checks cover what bounds cannot show, such as holes and an empty half. Some cases repeat
 * at 24 points, where the box is not a plain scaling of the 32 point one.
 */
#include "artwork/DeviceInfoExposureIcons.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace device_info_exposure_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

// A neutral grey: its shade at brightness 0.5 is the mid grey.
const Color kGrey(0.6, 0.6, 0.6, 1);
const Color kShade(0.5, 0.5, 0.5, 1);
// Opaque blue differs from the greys in every channel, so an unpainted pixel cannot pass for a
// painted one.
const Color kGround(0, 0, 1, 1);

class DeviceInfoExposureIconsTest : public CatalogColoursTest {
protected:
    DeviceInfoExposureIconsTest() : CatalogColoursTest({{"Grey", kGrey}}) {}
};

// Offset 0 and scale 1 let the tests read pixels in the icon's own points, although the image is
// rendered at 3x.
Rendering render32(const Draw& draw) { return {renderIcon({32, 32}, 3, draw, kGround), {0, 0}, 1}; }

TEST_F(DeviceInfoExposureIconsTest, ApertureRingAndDisc) {
    struct Case {
        Rect frame, box;
    };
    for (const Case& c : {Case{{0, 0, 32, 32}, {5.5, 5.5, 21, 21}}, Case{{0, 0, 24, 24}, {4.5, 4.5, 15, 15}}}) {
        SCOPED_TRACE(c.frame.width());
        // The inset is 2 points at 32, since 0.09524 × 21 = 2, which puts the disc at (7.5, 7.5,
        // 17, 17); at 24 it is about 1.43.
        const Rect disc = c.box.insetBy(0.09524 * c.box.width(), 0.09524 * c.box.height());
        const auto rec = record(drawSettingsDeviceInfoExposureIcon, c.frame);
        expectPaintedShapes(*rec, {{Op::stroke, c.box, kShade, 1}, {Op::fill, disc, kGrey}});
        const auto aperture = paintedShapes(*rec)[1].path;
        // Under the even-odd rule the second subpath cuts a hole whichever way it is wound.
        EXPECT_TRUE(aperture.usesEvenOddFillRule);
        ASSERT_EQ(aperture.subpathCount(), 2u);
        // The opening keeps within 0.388 of the box from the centre, inside the disc.
        const Rect opening = subpaths(aperture)[1].bounds();
        // At 32 points the limit is 0.388 × 21 = 8.15 from the centre, against a disc radius of
        // 8.5.
        for (double edge : {opening.minX(), opening.maxX()})
            EXPECT_LE(std::fabs(edge - c.box.midX()), 0.388 * c.box.width());
        for (double edge : {opening.minY(), opening.maxY()})
            EXPECT_LE(std::fabs(edge - c.box.midY()), 0.388 * c.box.height());
    }
}

TEST_F(DeviceInfoExposureIconsTest, ApertureOpeningAndItsSlitsStayUnpainted) {
    // B is (5.5, 5.5, 21, 21): the bottom side of the opening lies at y 21.93 and its slit runs
    // left past the corner (12.77, 21.93) to x 11.32, 1.25 points high.
    const Rendering image = render32(drawSettingsDeviceInfoExposureIcon);
    // The slit spans y 20.68 to 21.93, so 21.3 samples its middle, while 22.8 and 20.2 fall just
    // clear of it on either side.
    EXPECT_TRUE(pixelNear(image.at(16, 16), kGround, 10));     // the opening
    EXPECT_TRUE(pixelNear(image.at(12, 21.3), kGround, 10));   // the bottom slit
    EXPECT_TRUE(pixelNear(image.at(12, 22.8), kGrey, 10));     // disc under the slit
    EXPECT_TRUE(pixelNear(image.at(10.8, 20.2), kGrey, 10));   // disc over it
    EXPECT_TRUE(pixelNear(image.at(16, 8.7), kGrey, 10));      // disc above the opening
    // These two points fit the bottom slit turned half way round (16, 16): y 10.07 to 11.32,
    // ending at x 20.68.
    EXPECT_TRUE(pixelNear(image.at(20.3, 10.7), kGround, 10));  // the top slit, running right
    EXPECT_TRUE(pixelNear(image.at(20.8, 11.9), kGrey, 10));    // disc under it
}

TEST_F(DeviceInfoExposureIconsTest, IsoDotColumnsRuleAndSquare) {
    // B is (6.5, 6.5, 19, 19): columns centred about 3 points apart at x 9.85, 12.85 and 15.85, the
    // rule on x 19.
    const Rect b{6.5, 6.5, 19, 19};
    // Takes the column's left and right edges as fractions of the box; each column runs from y 9
    // to 23. The first goes from x 9 to 10.7, hence its centre at 9.85.
    auto column = [&](double from, double to) {
        return Rect{b.minX() + from * 19, b.minY() + 0.13158 * 19, (to - from) * 19, 0.73684 * 19};
    };
    const auto rec = record(drawSettingsDeviceInfoISOIcon, {0, 0, 32, 32});
    expectPaintedShapes(*rec, {{Op::fill, column(0.13158, 0.22105), kGrey.withAlphaComponent(0.4)},
                               {Op::fill, column(0.28947, 0.37895), kShade},
                               {Op::fill, column(0.44737, 0.53684), kGrey},
                               {Op::stroke, Rect{6.5 + 0.65789 * 19, 6.5, 0, 19}, kShade, 1},
                               {Op::stroke, b, kShade, 1}});
    const auto painted = paintedShapes(*rec);
    // Each column is a single path of five dots, so it is painted by one fill.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(painted[i].path.subpathCount(), 5u);
    EXPECT_NEAR(painted[0].path.bounds().midX(), 9.85, 0.01);
    EXPECT_NEAR(painted[3].path.bounds().minX(), 19, 0.01);
    // Bounds are the same for square and rounded corners, so the radius needs its own check.
    EXPECT_NEAR(cornerRadius(painted[4].path), 4, 1e-9);
}

TEST_F(DeviceInfoExposureIconsTest, StopwatchFigures) {
    struct Case {
        Rect frame, box, dial, dot;
    };
    // The box is 2 points taller than the dial and shares its bottom edge, which leaves the room
    // above for the stem. The dot is centred on the dial: 14 + 2 = 16 and 11 + 1.5 = 12.5.
    const Case cases[] = {
        {{0, 0, 32, 32}, {6, 4, 20, 22}, {6, 6, 20, 20}, {14, 14, 4, 4}},
        {{0, 0, 24, 24}, {5, 3, 15, 17}, {5, 5, 15, 15}, {11, 11, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width());
        const Rect& b = c.box;
        auto at = [&](double fx, double fy) { return Point{b.minX() + fx * b.width(), b.minY() + fy * b.height()}; };
        // Sorts the two corners, because some lines are listed upwards or from right to left and
        // bounds need their minimum corner first.
        auto span = [&](Point p, Point q) {
            return Rect{std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(p.x - q.x), std::fabs(p.y - q.y)};
        };
        expectPaintedShapes(*record(drawSettingsDeviceInfoDurationIcon, c.frame),
                            {{Op::stroke, span(at(0.5, 0.06818), at(0.5, 0)), kShade, 1},
                             {Op::stroke, span(at(0.875, 0.20455), at(0.925, 0.15909)), kShade, 1},
                             {Op::stroke, span(at(0.975, 0.20455), at(0.875, 0.11364)), kShade, 1},
                             {Op::fill, span(at(0.5, 0.18182), at(0.9, 0.90909)), kGrey.withAlphaComponent(0.2)},
                             {Op::stroke, span(at(0.5, 0.56818), at(0.5, 0.88636)), kGrey, 1},
                             {Op::stroke, c.dial, kShade, 1},
                             {Op::fill, c.dot, kGrey}});
    }
}

TEST_F(DeviceInfoExposureIconsTest, LineWorkRunsOutAndBackWithRoundJoinsWhereNamed) {
    // The stopwatch's stem, button, cap and hand: closed out-and-back paths with round joins; its
    // dial and the ISO rule and square keep the default join.
    const auto watch = paintedShapes(*record(drawSettingsDeviceInfoDurationIcon, {0, 0, 32, 32}));
    ASSERT_EQ(watch.size(), 7u);
    // Index 3 is the half ring, which is filled, so it is left out here.
    for (std::size_t i : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(i);
        // A closed path has no free ends, so the join, not the cap, shapes both tips of the line.
        EXPECT_EQ(watch[i].path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(watch[i].path.elements().back().type, gfx::PathElementType::closeSubpath);
    }
    EXPECT_EQ(watch[5].path.lineJoinStyle, gfx::LineJoin::miter);
    const auto iso = paintedShapes(*record(drawSettingsDeviceInfoISOIcon, {0, 0, 32, 32}));
    ASSERT_EQ(iso.size(), 5u);
    EXPECT_EQ(iso[3].path.lineJoinStyle, gfx::LineJoin::miter);
    EXPECT_EQ(iso[3].path.elements().back().type, gfx::PathElementType::closeSubpath);
}

// The ring is only true at 32 points: its fractions give a box 8 wide and 16 high there, but 6
// wide and about 12.36 high in the 24 point frame.
TEST_F(DeviceInfoExposureIconsTest, ElapsedHalfIsATrueHalfRingAt32Points) {
    // Outer radius 8 and inner radius 4.8 about (16, 16), within a thousandth of a point.
    const auto rec = record(drawSettingsDeviceInfoDurationIcon, {0, 0, 32, 32});
    const auto half = paintedShapes(*rec)[3].path;
    EXPECT_TRUE(half.usesEvenOddFillRule);
    const auto& els = half.elements();
    // The first three end points lie on the outer arc and the next three on the inner one, in path
    // order.
    const Point onEdges[] = {els[0].endPoint(), els[1].endPoint(), els[2].endPoint(),
                             els[3].endPoint(), els[4].endPoint(), els[5].endPoint()};
    const double radii[] = {8, 8, 8, 4.8, 4.8, 4.8};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(std::hypot(onEdges[i].x - 16, onEdges[i].y - 16), radii[i], 1e-3) << i;

    const Rendering image = render32(drawSettingsDeviceInfoDurationIcon);
    const Color faint = kGrey.withAlphaComponent(0.2);
    // Uses the colour's unmultiplied channels with the 0.2 and 0.8 weights written out: 0.6 × 0.2
    // = 0.12 for red and green, and 0.12 + 0.8 = 0.92 for blue.
    auto over = [&](const Color& c) {  // the faint grey composited over the ground
        return Color(c.red() * 0.2, c.green() * 0.2, c.blue() * 0.2 + 0.8, 1);
    };
    // 6.3 points from the centre, between the radii 4.8 and 8; the next sample mirrors it on the
    // left.
    EXPECT_TRUE(pixelNear(image.at(22.3, 16), over(faint), 10));  // in the ring's right half
    EXPECT_TRUE(pixelNear(image.at(9.7, 16), kGround, 10));       // its left half stays empty
    // About 3.9 points from the centre, so within the inner radius yet outside the dot, and above
    // the hand.
    EXPECT_TRUE(pixelNear(image.at(19, 13.5), kGround, 10));      // inside the inner edge
}

TEST_F(DeviceInfoExposureIconsTest, NothingIsDrawnWithoutGreyAContextOrRoom) {
    for (const Draw& draw : std::vector<Draw>{drawSettingsDeviceInfoExposureIcon, drawSettingsDeviceInfoISOIcon,
                                              drawSettingsDeviceInfoDurationIcon}) {
        EXPECT_TRUE(recordWithout("Grey", [&] { draw({0, 0, 32, 32}); })->operations().empty());
        // A NaN width must count as no room; it compares false with everything, so a plain "width
        // <= 0" test would let it through.
        EXPECT_TRUE(record(draw, {0, 0, NAN, 32})->operations().empty());
        // Called outside any recording, so there is no current context and the routine just has to
        // return.
        draw({0, 0, 32, 32});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(DeviceInfoExposureIconsTest, WritesEachIconAt3x) {
    writeIconImages("device-info-exposure-icons", artwork::deviceInfoExposureIcons(), kSheetGround);
}

}  // namespace
}  // namespace device_info_exposure_icons_tests
