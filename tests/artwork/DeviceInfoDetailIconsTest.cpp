/*
 * Tests five detail icons: thermometer, focus frame, bolt, torch and PDF badge. Each is recorded
 * and its paints compared in order, and the thermometer's outline and the torch's handle are also
 * followed point by point. The first four depend on the catalog colour "Grey" and the badge on
 * "Red"; the fixture supplies both, and the test near the end removes them one at a time. The
 * badge's label is a text operation, so it is checked apart from the fills and strokes, and once
 * more in rendered pixels.
 */
#include "artwork/DeviceInfoDetailIcons.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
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

namespace device_info_detail_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kGrey(0.6, 0.6, 0.6, 1);
// "Grey" at brightness 0.5: scaling 0.6 by 0.5 / 0.6 gives 0.5 for each component.
const Color kShade(0.5, 0.5, 0.5, 1);
const Color kRed(1, 0.2, 0.2, 1);
const Color kGround(0, 0, 1, 1);

// Known values for both colours let the tests state expected paints, shades and tints as numbers.
class DeviceInfoDetailIconsTest : public CatalogColoursTest {
protected:
    DeviceInfoDetailIconsTest() : CatalogColoursTest({{"Grey", kGrey}, {"Red", kRed}}) {}
};

TEST_F(DeviceInfoDetailIconsTest, ThermometerAndFocusFigures) {
    const Rect frame{0, 0, 32, 32};
    // R is (11, 6, 10, 20): the column from (16, 21) up to (16, 9.0002), the ball (13, 18, 6, 6),
    // the scale mark (20, 9, 1, 6).
    const auto thermometer = record(drawSettingsDeviceInfoWhiteBalanceIcon, frame);
    // The column is a straight stroke, so its bounds have no width and its thickness comes from
    // the line width. It starts at (16, 21), the centre of the ball, which is painted after it and
    // covers that end.
    expectPaintedShapes(*thermometer, {{Op::stroke, Rect{11, 6, 10, 20}, kShade, 1},
                                       {Op::stroke, Rect{16, 9.0002, 0, 11.9998}, kGrey, 1},
                                       {Op::fill, Rect{13, 18, 6, 6}, kGrey},
                                       {Op::fill, Rect{20, 9, 1, 6}, kGrey}});
    const auto painted = paintedShapes(*thermometer);
    EXPECT_EQ(painted[0].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(painted[1].path.lineJoinStyle, gfx::LineJoin::miter);
    // Half the mark's width of 1, so its ends are fully round.
    EXPECT_NEAR(cornerRadius(painted[3].path), 0.5, 1e-9);

    // R is (6.5, 6.5, 19, 19); the centre square (13, 13, 6, 6) is filled only.
    const auto focus = record(drawSettingsDeviceInfoFocusIcon, frame);
    expectPaintedShapes(*focus, {{Op::stroke, Rect{6.5, 6.5, 19, 19}, kShade, 1},
                                 {Op::fill, Rect{13, 13, 6, 6}, kGrey}});
    EXPECT_NEAR(cornerRadius(paintedShapes(*focus)[0].path), 4, 1e-9);
    EXPECT_NEAR(cornerRadius(paintedShapes(*focus)[1].path), 1, 1e-9);
}

TEST_F(DeviceInfoDetailIconsTest, BoltMovesWithTheFrameByFractionsOfAPoint) {
    // The second origin is fractional on purpose: the bolt must land at (13.8, 6.7), not on a
    // rounded position.
    for (const Rect& frame : {Rect{0, 0, 32, 32}, Rect{0.3, 0.2, 32, 32}}) {
        SCOPED_TRACE(frame.minX());
        const Rect bolt{frame.minX() + 13.5, frame.minY() + 6.5, 5, 19};
        const auto rec = record(drawSettingsDeviceInfoFlashIcon, frame);
        // Fill and stroke share the same bounds and colour, so the stroke widens the bolt by half
        // a point all round.
        expectPaintedShapes(*rec, {{Op::fill, bolt, kGrey}, {Op::stroke, bolt, kGrey, 1}});
        EXPECT_EQ(paintedShapes(*rec)[1].path.lineJoinStyle, gfx::LineJoin::round);
    }
}

TEST_F(DeviceInfoDetailIconsTest, TorchBoxLiesOffWholeAndHalfPoints) {
    const Rect r = artwork::torchBox({0, 0, 32, 32});
    // The box ends at 23.42 across and 21.39 down, so none of its edges falls on a whole or half
    // point.
    expectRectNear(r, {10.6, 8.58, 12.82, 12.81}, 1e-9);
    expectEdgesNear(artwork::torchBox({5, 7, 32, 32}), {15.6, 15.58, 12.82, 12.81}, 1e-9);
    const auto rec = record(drawSettingsDeviceInfoFlashTorchIcon, {0, 0, 32, 32});
    // The order is the handle's stroke, then the head's fill and stroke. No bounds are given for
    // them here; the loop below holds them to the box instead.
    expectPaintedShapes(*rec, {{Op::stroke, std::nullopt, kShade, 1},
                               {Op::fill, std::nullopt, kGrey},
                               {Op::stroke, std::nullopt, kShade, 1}});
    const auto painted = paintedShapes(*rec);
    // Both parts keep within the box: the handle reaching its lower left, the head its upper right.
    for (const auto& part : painted) {
        // These are the bounds of the path alone; the stroke's own width may reach past the box.
        const Rect b = part.path.bounds();
        EXPECT_GE(b.minX(), r.minX() - 1e-6);
        EXPECT_GE(b.minY(), r.minY() - 1e-6);
        EXPECT_LE(b.maxX(), r.maxX() + 1e-6);
        EXPECT_LE(b.maxY(), r.maxY() + 1e-6);
    }
    // Containment alone would also pass for a head that is too small, so the head must touch the
    // box's right and top edges as well.
    EXPECT_NEAR(painted[1].path.bounds().maxX(), r.maxX(), 1e-6);
    EXPECT_NEAR(painted[1].path.bounds().minY(), r.minY(), 1e-6);
    EXPECT_EQ(painted[2].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(painted[2].path.miterLimit, 10);
}

TEST_F(DeviceInfoDetailIconsTest, PdfBadgeBoxFollowsTheFrameAndItsLabelStaysPut) {
    for (const Rect& frame : {Rect{0, 0, 32, 32}, Rect{10, 10, 32, 32}}) {
        SCOPED_TRACE(frame.minX());
        // For the frame at the origin this is 3 to 29 on both axes, and for the one at (10, 10) it
        // is 13 to 39.
        const Rect box = frame.insetBy(3, 3);
        const auto rec = record(drawDeviceInfoPDFIcon, frame);
        expectPaintedShapes(*rec, {{Op::fill, box, kRed.withAlphaComponent(0.2)}, {Op::stroke, box, kRed, 1}});
        EXPECT_NEAR(cornerRadius(paintedShapes(*rec)[0].path), 5, 1e-9);
        const auto labels = rec->operations(Op::text);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, "PDF");
        // The same rectangle is expected for both frames: it is fixed in the caller's coordinates
        // and does not take in the frame's origin.
        expectRectNear(labels[0].rect, {0, 10, 32, 20});
        const gfx::TextAttributes letters = labels[0].attributedText.attributesAt(0);
        EXPECT_EQ(letters.font, gfx::Font::systemFont(10, gfx::FontWeight::semibold));
        EXPECT_EQ(letters.foregroundColor, kRed);
        EXPECT_EQ(letters.alignment, gfx::TextAlignment::center);
        // A single run means that the attributes read at the first letter hold for the whole
        // label.
        EXPECT_EQ(labels[0].attributedText.runs().size(), 1u);
    }
    // Rendered as the share button's image: the letters in "Red" on the tinted box.
    const gfx::Bitmap image = renderIcon({32, 32}, 3, drawDeviceInfoPDFIcon);
    int red = 0;
    // At scale 3 these loops cover 5 to 27 points across and 10 to 22 down. The box's outline,
    // stroked around 3 and 29, stays outside them, so its red is not counted as lettering.
    for (int y = 30; y < 66; ++y)
        for (int x = 15; x < 81; ++x)
            if (pixelNear(image.pixel(x, y), kRed, 40)) ++red;
    EXPECT_GT(red, 100);
}

// The thermometer's outline and the torch's handle, every point and control in order through
// their boxes (the thermometer's R is (11, 6, 10, 20) in a 32-point frame).
TEST_F(DeviceInfoDetailIconsTest, ThermometerAndTorchHandleRunThroughTheirPoints) {
    const Rect frame{0, 0, 32, 32};
    // Turns fractions of a box into points. The inner lambda copies the rectangle, since the
    // argument may be a temporary that is gone before the mapping is used.
    const auto in = [](const Rect& r) {
        return [r](double fx, double fy) { return gfx::Point{r.minX() + r.width() * fx, r.minY() + r.height() * fy}; };
    };
    const auto t = in({11, 6, 10, 20});
    const gfx::Path outline = paintedShapes(*record(drawSettingsDeviceInfoWhiteBalanceIcon, frame)).at(0).path;
    // For example, the start (0.25, 0.53345) maps to (13.5, 16.669). The 20 points are the start,
    // three for each of six curves and one for the line up the right side; the left side is the
    // closing segment.
    const std::vector<gfx::Point> thermometer = {
        t(0.25, 0.53345), t(0.10055, 0.57668), t(0, 0.65747), t(0, 0.75), t(0, 0.88807), t(0.22386, 1), t(0.5, 1),
        t(0.77614, 1), t(1, 0.88807), t(1, 0.75), t(1, 0.65747), t(0.89945, 0.57668), t(0.75, 0.53345),
        t(0.75, 0.125), t(0.75, 0.05596), t(0.63807, 0), t(0.5, 0), t(0.36193, 0), t(0.25, 0.05596), t(0.25, 0.125)};
    const auto got = pathPoints(outline);
    ASSERT_EQ(got.size(), thermometer.size());
    for (std::size_t i = 0; i < got.size(); ++i) expectPointNear(got[i], thermometer[i], 1e-6);
    EXPECT_EQ(outline.elements().size(), 9u);  // a start, eight segments and the close
    EXPECT_EQ(outline.lineJoinStyle, gfx::LineJoin::round);

    const auto h = in(artwork::torchBox(frame));
    const gfx::Path handle = paintedShapes(*record(drawSettingsDeviceInfoFlashTorchIcon, frame)).at(0).path;
    // The first point, about (19.89, 14.24) in the caller's coordinates, is also the last, so the
    // outline comes back to its start.
    expectPointsInOrder(handle, {h(0.72427, 0.44156), h(0.24818, 0.91808), h(0.16414, 0.99058), h(0.03495, 0.96592),
                                 h(0.00911, 0.8386), h(0.07713, 0.75812), h(0.55883, 0.27598), h(0.72427, 0.44156)},
                        1e-6);
    EXPECT_EQ(std::count_if(handle.elements().begin(), handle.elements().end(),
                            [](const auto& e) { return e.type == gfx::PathElementType::curveTo; }),
              4);
}

TEST_F(DeviceInfoDetailIconsTest, NothingIsDrawnWithoutItsColourAContextOrRoom) {
    const std::vector<Draw> greyIcons{drawSettingsDeviceInfoWhiteBalanceIcon, drawSettingsDeviceInfoFocusIcon,
                                      drawSettingsDeviceInfoFlashIcon, drawSettingsDeviceInfoFlashTorchIcon};
    for (const Draw& draw : greyIcons) {
        // The pair of checks shows that "Grey" is needed and "Red" is not.
        EXPECT_TRUE(recordWithout("Grey", [&] { draw({0, 0, 32, 32}); })->operations().empty());
        EXPECT_FALSE(recordWithout("Red", [&] { draw({0, 0, 32, 32}); })->operations().empty());
    }
    // The list of operations includes text, so an empty one means that the label is left out along
    // with the box.
    EXPECT_TRUE(recordWithout("Red", [] { drawDeviceInfoPDFIcon({0, 0, 32, 32}); })->operations().empty());
    for (const Draw& draw : greyIcons) {
        // An infinite height counts as no room, although it is greater than zero.
        EXPECT_TRUE(record(draw, {0, 0, 32, INFINITY})->operations().empty());
        draw({0, 0, 32, 32});
    }
    drawDeviceInfoPDFIcon({0, 0, 32, 32});
    // No context is current at the end, so the bare calls above had nothing to draw into.
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(DeviceInfoDetailIconsTest, WritesEachIconAt3x) {
    writeIconImages("device-info-detail-icons", artwork::deviceInfoDetailIcons(), kSheetGround);
}

}  // namespace
}  // namespace device_info_detail_icons_tests
