#include "artwork/ControlCenterModeIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace control_center_mode_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};
const Color kWhite = Color::white();
const Color kGreyBlue(0.69, 0.722, 0.753, 1);

using Routine = void (*)(const Rect&);

// The automatic and locked form of each picture.
struct Pair {
    const char* name;
    Routine automatic, locked;
};

const Pair kPairs[] = {
    {"focus", drawControlCenterFocusAutoIcon, drawControlCenterFocusLockedIcon},
    {"exposure", drawControlCenterExposureAutoIcon, drawControlCenterExposureLockedIcon},
    {"white balance", drawControlCenterWhiteBalanceAutoIcon, drawControlCenterWhiteBalanceLockedIcon},
};

TEST(ControlCenterModeIcons, FiguresInTheCallersCoordinates) {
    struct Shape {
        Rect bounds;  // of the device path (strokes: their centre line)
    };
    struct Case {
        const char* name;
        Routine draw;
        std::vector<Rect> shapes;
    };
    const Case cases[] = {
        // The focus outline's centre line along 20 and 44; the centre dot 28.8 to 35.2.
        {"focus", drawControlCenterFocusAutoIcon, {{20, 20, 24, 24}, {28.8, 28.8, 6.4, 6.4}}},
        // The ring of diameter 25.6 about (32, 32); the disc 21.6 to 42.4.
        {"exposure", drawControlCenterExposureAutoIcon, {{19.2, 19.2, 25.6, 25.6}, {21.6, 21.6, 20.8, 20.8}}},
        // The outline 25.6 to 38.4 by 19.2 to 44.8; the mercury 28 to 36 by 21.6 to 42.4; the
        // scale mark 37.6 to 39.2 by 21.6 to 29.6.
        {"white balance", drawControlCenterWhiteBalanceAutoIcon,
         {{25.6, 19.2, 12.8, 25.6}, {28, 21.6, 8, 20.8}, {37.6, 21.6, 1.6, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = paints(*record(c.draw, kFrame));
        ASSERT_EQ(ops.size(), c.shapes.size());
        for (std::size_t i = 0; i < ops.size(); ++i) {
            expectEdgesNear(ops[i].devicePath.bounds(), c.shapes[i], 1e-3);
            // Strokes are 1.5 in the scaled space, 1.2 points for the caller.
            if (ops[i].op == Op::stroke) {
                EXPECT_EQ(ops[i].lineWidth, 1.5);
                EXPECT_NEAR(ops[i].lineWidth * ops[i].ctm.a, 1.2, 1e-12);
            }
        }
    }
}

TEST(ControlCenterModeIcons, SnappedGroupShiftsTheCentreAtOddSizes) {
    // At 50 points the group is (13, 13, 25, 25), not (12.5, 12.5, 25, 25): the picture's
    // centre lands at 25.4, and the scale mark is 2 by 8 units at (31, 15).
    const auto ops = paints(*record(drawControlCenterWhiteBalanceAutoIcon, {0, 0, 50, 50}));
    ASSERT_EQ(ops.size(), 3u);
    expectRectNear(ops[2].path.bounds(), {31, 15, 2, 8}, 1e-9);
    expectEdgesNear(ops[2].devicePath.bounds(), {29.8, 17, 1.6, 6.4}, 1e-9);
    const auto ring = paints(*record(drawControlCenterExposureAutoIcon, {0, 0, 50, 50}))[0];
    EXPECT_NEAR(ring.devicePath.bounds().midX(), 25.4, 1e-9);
    EXPECT_NEAR(ring.devicePath.bounds().midY(), 25.4, 1e-9);

    // An origin moves the picture by 0.8 of itself.
    const auto moved = paints(*record(drawControlCenterExposureAutoIcon, {10, 20, 64, 64}))[0];
    const auto still = paints(*record(drawControlCenterExposureAutoIcon, kFrame))[0];
    expectRectNear(moved.devicePath.bounds(), still.devicePath.bounds().offsetBy(8, 16), 1e-9);
}

TEST(ControlCenterModeIcons, GroupHeightFollowsTheWidthOnATallFrame) {
    // 64 wide and 80 high: the group's top is floor(20 + 0.5) = 20 but its bottom edge comes from
    // the width, floor(48 + 0.5) = 48, so it is 32 by 28, not 32 by 40. The scale mark, snapped
    // in that group, is 2 by 8 units at (39, 23).
    const auto ops = paints(*record(drawControlCenterWhiteBalanceAutoIcon, {0, 0, 64, 80}));
    ASSERT_EQ(ops.size(), 3u);
    expectRectNear(ops[2].path.bounds(), {39, 23, 2, 8}, 1e-9);
    // The thermometer's outline reaches the group's top and bottom edges (its stroke's centre
    // line): 20 to 48 down.
    EXPECT_NEAR(ops[0].path.bounds().minY(), 20, 1e-9);
    EXPECT_NEAR(ops[0].path.bounds().maxY(), 48, 1e-9);
    // Its tube meets the bulb with round joins; the focus frame keeps the default joins and caps.
    // Both outlines are stroked 1.5 wide in the inset space.
    EXPECT_EQ(ops[0].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(ops[0].op, Op::stroke);
    EXPECT_DOUBLE_EQ(ops[0].lineWidth, 1.5);
    const auto focus = paints(*record(drawControlCenterFocusAutoIcon, kFrame));
    EXPECT_EQ(focus[0].path.lineJoinStyle, gfx::Path().lineJoinStyle);
    EXPECT_EQ(focus[0].path.lineCapStyle, gfx::Path().lineCapStyle);
    EXPECT_EQ(focus[0].op, Op::stroke);
    EXPECT_DOUBLE_EQ(focus[0].lineWidth, 1.5);
}

TEST(ControlCenterModeIcons, LockedFormsCoverTheSameAreaInOrange) {
    const Color orange = Color::named("Orange")->resolved();
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.name);
        const auto automatic = paints(*record(pair.automatic, kFrame));
        const auto locked = paints(*record(pair.locked, kFrame));
        ASSERT_EQ(automatic.size(), locked.size());
        for (std::size_t i = 0; i < automatic.size(); ++i) {
            EXPECT_EQ(automatic[i].op, locked[i].op);
            EXPECT_EQ(automatic[i].devicePath, locked[i].devicePath);
            EXPECT_EQ(automatic[i].lineWidth, locked[i].lineWidth);
            if (locked[i].op == Op::fill) {
                EXPECT_EQ(locked[i].fillColor, orange);
            } else {
                EXPECT_EQ(locked[i].strokeColor, orange);
                EXPECT_EQ(automatic[i].strokeColor, kWhite);
            }
        }
        // Automatic fills are the grey-blue, but the scale mark takes the stroke colour.
        EXPECT_EQ(automatic[1].fillColor, kGreyBlue);
        if (automatic.size() == 3) { EXPECT_EQ(automatic[2].fillColor, kWhite); }
        // Without "Orange" the locked form draws nothing; the automatic one does not need it.
        EXPECT_TRUE(recordWithout("Orange", [&] { pair.locked(kFrame); })->operations().empty());
        EXPECT_FALSE(recordWithout("Orange", [&] { pair.automatic(kFrame); })->operations().empty());
    }
}

TEST(ControlCenterModeIcons, FocusFrameCornersAndApertureIris) {
    const auto focus = paints(*record(drawControlCenterFocusAutoIcon, kFrame));
    // The outline starts on its top side at 0.27161 of the group and passes the top-right
    // corner's middle point (0.87283, 0.05629).
    const auto& outline = focus[0].path.elements();
    expectPointNear(outline[0].endPoint(), {16 + 32 * 0.27161, 17});
    expectPointNear(outline[2].endPoint(), {16 + 32 * 0.87283, 16 + 32 * 0.05629}, 1e-9);
    EXPECT_EQ(focus[0].path.subpathCount(), 1u);
    // The dot's corner is the outline's, a third the size.
    const auto& dot = focus[1].path.elements();
    expectPointNear(dot[2].endPoint(), {16 + 32 * 0.59303, 16 + 32 * 0.38335}, 32 * 1e-5);

    const auto aperture = paints(*record(drawControlCenterExposureAutoIcon, kFrame));
    const Path& blades = aperture[1].path;
    EXPECT_TRUE(blades.usesEvenOddFillRule);
    ASSERT_EQ(blades.subpathCount(), 2u);
    const Path iris = subpaths(blades)[1];
    int lines = 0, curves = 0;
    for (const auto& e : iris.elements()) {
        lines += e.type == gfx::PathElementType::lineTo;
        curves += e.type == gfx::PathElementType::curveTo;
    }
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(curves, 6);
    // Each cap is one cubic whose control points stand out from its ends by 4/3 of its radius.
    gfx::Point from = iris.elements().front().endPoint();
    for (const auto& e : iris.elements()) {
        if (e.type == gfx::PathElementType::curveTo) {
            const gfx::Point to = e.points[2];
            const double radius = std::hypot(to.x - from.x, to.y - from.y) / 2;
            EXPECT_NEAR(std::hypot(e.points[0].x - from.x, e.points[0].y - from.y), 4.0 / 3 * radius, 1e-3);
            EXPECT_NEAR(std::hypot(e.points[1].x - to.x, e.points[1].y - to.y), 4.0 / 3 * radius, 1e-3);
        }
        if (e.type != gfx::PathElementType::closeSubpath) from = e.endPoint();
    }
    // The top edge's cap spans (0.73406, 0.26588 to 0.20344); the figure is unchanged by a half
    // turn.
    bool topCap = false;
    for (const auto& e : iris.elements())
        topCap |= e.type == gfx::PathElementType::curveTo &&
                  std::hypot(e.endPoint().x - (16 + 32 * 0.73406), e.endPoint().y - (16 + 32 * 0.20344)) < 1e-3;
    EXPECT_TRUE(topCap);
    const Rect box = iris.bounds();
    EXPECT_NEAR(box.midX(), 32, 1e-9);
    EXPECT_NEAR(box.midY(), 32, 1e-9);

    // In pixels (p at 6.4 + 0.8·p): the iris is open at the centre and along a slot, the disc is
    // covered between the blades' ends and the ring.
    const Rendering image{renderIcon({64, 64}, 4, drawControlCenterExposureAutoIcon), {6.4, 6.4}, 0.8};
    EXPECT_EQ(image.at(32, 32).a, 0);
    EXPECT_EQ(image.at(16 + 32 * 0.71, 16 + 32 * 0.23466).a, 0);  // in the top slot, past its corner
    EXPECT_TRUE(pixelNear(image.at(32, 16 + 32 * 0.13), kGreyBlue, 2));  // the disc above the iris
    EXPECT_EQ(image.at(32, 16 + 32 * 0.05).a, 0);                       // between disc and ring
}

TEST(ControlCenterModeIcons, ThermometerMercuryAndScaleMarkInPixels) {
    const Rendering image{renderIcon({64, 64}, 4, drawControlCenterWhiteBalanceAutoIcon), {6.4, 6.4}, 0.8};
    EXPECT_TRUE(pixelNear(image.at(32, 16 + 32 * 0.75), kGreyBlue, 2));   // the bulb's mercury
    EXPECT_TRUE(pixelNear(image.at(32, 16 + 32 * 0.3), kGreyBlue, 2));    // the column
    EXPECT_EQ(image.at(16 + 32 * 0.41, 16 + 32 * 0.3).a, 0);             // between column and tube
    EXPECT_TRUE(pixelNear(image.at(16 + 32 * 0.375, 16 + 32 * 0.3), kWhite, 2));  // the tube's side
    EXPECT_TRUE(pixelNear(image.at(40, 24), kWhite, 2));                  // the scale mark
}

TEST(ControlCenterModeIcons, TheInsetStaysInForceAndTakesItsTranslationFromTheWidth) {
    // A frame 50 wide and 80 high at (10, 20): translated by 5 on both axes, scaled by 0.8, no
    // state saved; the caller's next drawing is still inset.
    const Rect frame{10, 20, 50, 80};
    for (const Pair& pair : kPairs) {
        for (Routine routine : {pair.automatic, pair.locked}) {
            SCOPED_TRACE(pair.name);
            const auto rec = record(routine, frame);
            const gfx::AffineTransform ctm = rec->ctm();
            EXPECT_DOUBLE_EQ(ctm.a, 0.8);
            EXPECT_DOUBLE_EQ(ctm.d, 0.8);
            EXPECT_EQ(ctm.b, 0);
            EXPECT_EQ(ctm.c, 0);
            EXPECT_DOUBLE_EQ(ctm.tx, 5);
            EXPECT_DOUBLE_EQ(ctm.ty, 5);
            EXPECT_EQ(rec->gStateDepth(), 0);
        }
    }
}

TEST(ControlCenterModeIcons, NothingIsDrawnWithoutContextOrRoom) {
    for (const Pair& pair : kPairs) {
        for (Routine routine : {pair.automatic, pair.locked}) {
            routine(kFrame);
            EXPECT_TRUE(record(routine, {0, 0, -64, 0})->operations().empty());
        }
    }
}

TEST(ControlCenterModeIcons, WritesEachIconAt3x) {
    writeIconImages("control-center-mode-icons", artwork::controlCenterModeIcons(), kSheetGround);
}

}  // namespace
}  // namespace control_center_mode_icons_tests
