/*
 * Runs four icon routines, each taking only a frame, inside a recording and compares the recorded
 * fills and strokes with fixed coordinates. Paints are looked up by index, so the order in which a
 * routine paints is part of what is tested. The close cross and the settings wheel are also
 * rendered to a bitmap at scale 4, where single pixels show what covers what, which a list of
 * operations can't. The last test writes the icons out as images.
 */
#include "artwork/ControlCenterLineIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace control_center_line_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::PathElementType;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};
// Every recorded fill and stroke is compared with this for equality, so a change to the icons'
// colour has to be made here too.
const Color kGreyBlue(0.69, 0.722, 0.753, 1);

// A plain function pointer is enough because a routine takes nothing but its frame. The name only
// labels failures.
struct Named {
    const char* name;
    void (*draw)(const Rect&);
};

// The colour test and the no-room test loop over this table, so a routine added here is covered by
// both.
const Named kRoutines[] = {
    {"camera roll", drawControlCenterCameraRollIcon},
    {"close", drawControlCenterQuickSettingsCloseIcon},
    {"full settings", drawControlCenterFullSettingsIcon},
    {"question mark", drawControlCenterQuestionMarkIcon},
};

TEST(ControlCenterLineIcons, AllInTheGreyBlueWithoutTransform) {
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        const auto rec = record(routine.draw, kFrame);
        // The other tests read path coordinates as the caller's coordinates. That holds only while
        // no icon translates or scales the context.
        for (const auto& op : rec->operations()) {
            EXPECT_NE(op.op, Op::translate);
            EXPECT_NE(op.op, Op::scale);
            EXPECT_NE(op.op, Op::save);
            if (op.op == Op::fill) { EXPECT_EQ(op.fillColor, kGreyBlue); }
            if (op.op == Op::stroke) { EXPECT_EQ(op.strokeColor, kGreyBlue); }
        }
    }
}

TEST(ControlCenterLineIcons, SnappedFiguresAtSeveralSizes) {
    struct Case {
        double side;
        Rect cross, wheel, hub, dot;
        Rect question, questionDot;
    };
    // Side 65 shows that edges are snapped, not just scaled: the cross grows from 12 to 13 points
    // while its left edge stays at 26. The question mark's dot becomes 4 by 3 there and 2 by 3 at
    // side 56, because width and height are snapped separately.
    const Case cases[] = {
        {64, {26, 26, 12, 12}, {19, 19, 26, 26}, {27, 27, 10, 10}, {31, 31, 2, 2}, {28.5, 23.5, 8, 17.5},
         {30.5, 38, 3, 3}},
        {65, {26, 26, 13, 13}, {19, 19, 27, 27}, {27, 27, 11, 11}, {31, 31, 3, 3}, {28.5, 23.5, 9, 18.5},
         {30.5, 39, 4, 3}},
        {56, {23, 23, 10, 10}, {17, 17, 22, 22}, {24, 24, 8, 8}, {27, 27, 2, 2}, {24.5, 20.5, 7, 15.5},
         {26.5, 33, 2, 3}},
        {44, {18, 18, 8, 8}, {13, 13, 18, 18}, {19, 19, 6, 6}, {21, 21, 2, 2}, {19.5, 16.5, 6, 11.5},
         {21.5, 26, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const Rect frame{0, 0, c.side, c.side};
        // The group rectangles are checked by themselves first, so that a failure tells a wrong
        // group from a figure misplaced inside a right one.
        expectRectNear(artwork::closeCrossGroup(frame), c.cross);
        expectRectNear(artwork::fullSettingsGroup(frame), c.wheel);
        expectRectNear(artwork::questionMarkGroup(frame), c.question);

        // The order is spokes, wheel, hub ring, dot, hence the indices 2 and 3. The size is
        // asserted, not just expected, so that a shorter list ends the test before it is indexed.
        const auto wheel = paints(*record(drawControlCenterFullSettingsIcon, frame));
        ASSERT_EQ(wheel.size(), 4u);
        // Path bounds leave out the line width. At side 64 the hub's path has radius 5, so its
        // stroke of width 2 covers radii 4 to 6.
        expectRectNear(wheel[2].path.bounds(), c.hub, 1e-9);
        EXPECT_EQ(wheel[2].lineWidth, 2);
        expectRectNear(wheel[3].path.bounds(), c.dot, 1e-9);

        const auto question = paints(*record(drawControlCenterQuestionMarkIcon, frame));
        ASSERT_EQ(question.size(), 2u);
        expectRectNear(question[1].path.bounds(), c.questionDot, 1e-9);
    }
}

TEST(ControlCenterLineIcons, FlowerOfEightCapsules) {
    const auto strokes = record(drawControlCenterCameraRollIcon, kFrame)->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    const Path& flower = strokes[0].path;
    EXPECT_EQ(strokes[0].lineWidth, 1.5);
    EXPECT_EQ(flower.lineCapStyle, gfx::LineCap::butt);
    EXPECT_EQ(flower.lineJoinStyle, gfx::LineJoin::miter);
    expectRectNear(flower.bounds(), {12, 12, 40, 40}, 1e-9);
    const std::vector<Path> petals = subpaths(flower);
    ASSERT_EQ(petals.size(), 8u);
    // The upright petal, then clockwise: the right one third.
    expectRectNear(petals[0].bounds(), {28, 12, 8, 16}, 1e-9);
    // Two petals make a quarter turn, so index 2 points right and index 4 down. The inner ends
    // stop 4 points short of the centre (32, 32): the upright petal ends at 12 + 16 = 28.
    expectRectNear(petals[2].bounds(), {36, 28, 16, 8}, 1e-9);
    expectRectNear(petals[4].bounds(), {28, 36, 8, 16}, 1e-9);
    // Four quarter arcs, two sides and a zero-length segment at each tip.
    std::vector<PathElementType> kinds;
    for (const auto& e : petals[0].elements()) kinds.push_back(e.type);
    using T = PathElementType;
    EXPECT_EQ(kinds, (std::vector<T>{T::moveTo, T::lineTo, T::curveTo, T::lineTo, T::curveTo, T::lineTo,
                                     T::curveTo, T::lineTo, T::curveTo, T::closeSubpath}));
    // Element 3 is a line ending where the curve before it ended, which makes it one of the
    // zero-length segments.
    EXPECT_EQ(petals[0].elements()[3].endPoint(), petals[0].elements()[2].endPoint());

    // A frame that is not square, away from the origin, stretches the flower on each axis.
    const auto wide = record(drawControlCenterCameraRollIcon, {10, 20, 128, 64})->operations(Op::stroke);
    // Across, 128 is twice 64, so the inset 12 becomes 24 and the width 40 becomes 80; down, the
    // scale is 1 and both stay.
    expectRectNear(wide[0].path.bounds(), {10 + 24, 20 + 12, 80, 40}, 1e-9);
}

TEST(ControlCenterLineIcons, CrossBarsEndRound) {
    const auto strokes = record(drawControlCenterQuickSettingsCloseIcon, kFrame)->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    // Each bar runs to its far end and back to its start, so its ends are turns within the path,
    // and the round join is what rounds them.
    const gfx::Point ends[2][3] = {{{26, 26}, {38, 38}, {26, 26}}, {{38, 26}, {26, 38}, {38, 26}}};
    for (int bar = 0; bar < 2; ++bar) {
        EXPECT_EQ(strokes[bar].lineWidth, 2);
        EXPECT_EQ(strokes[bar].path.lineJoinStyle, gfx::LineJoin::round);
        ASSERT_EQ(strokes[bar].path.elements().size(), 4u);
        for (int i = 0; i < 3; ++i) expectPointNear(strokes[bar].path.elements()[i].endPoint(), ends[bar][i]);
    }
    // The stroke reaches 1 point from the corner (26, 26). The first probe is about 0.85 away and
    // covered. The second is 1.4 away, outside the round end but just inside a square one, whose
    // corner would lie near (26, 24.59).
    const gfx::Bitmap image = renderIcon({64, 64}, 4, drawControlCenterQuickSettingsCloseIcon);
    EXPECT_GT(image.pixelAtPoint({25.4, 25.4}).a, 128);   // round past the corner
    EXPECT_EQ(image.pixelAtPoint({26, 24.6}).a, 0);       // where a square end would reach
}

TEST(ControlCenterLineIcons, WheelTeethHoleAndSpokes) {
    const auto ops = paints(*record(drawControlCenterFullSettingsIcon, kFrame));
    // Spokes first, so that the wheel and the hub ring cover their ends.
    EXPECT_EQ(ops[0].op, Op::stroke);
    EXPECT_EQ(ops[0].lineWidth, 1.5);
    EXPECT_EQ(ops[0].path.subpathCount(), 4u);
    // This end, (25.5, 25.5), is about 9.19 from the centre, just past the hole's radius of 9, so
    // the wheel painted afterwards hides it.
    expectPointNear(ops[0].path.elements()[0].endPoint(), {19 + 6.5, 19 + 6.5});
    const Path& wheel = ops[1].path;
    // The even-odd rule leaves the second subpath open as a hole whichever way it winds.
    EXPECT_TRUE(wheel.usesEvenOddFillRule);
    ASSERT_EQ(wheel.subpathCount(), 2u);
    ASSERT_EQ(wheel.elements().size(), 88u);
    // 80 curves, counter-clockwise from the right-hand tip corner of the upright tooth.
    for (std::size_t i = 1; i <= 80; ++i) EXPECT_EQ(wheel.elements()[i].type, PathElementType::curveTo);
    expectPointNear(wheel.elements()[0].endPoint(), {19 + 26 * 0.51539, 19 + 26 * 0.0068}, 1e-9);
    // Going left from a corner of the top tooth is what makes the direction counter-clockwise.
    EXPECT_LT(wheel.elements()[1].endPoint().x, wheel.elements()[0].endPoint().x);
    // The teeth reach G's edges; the hole has radius 9 about (32, 32).
    expectRectNear(wheel.bounds(), {19, 19, 26, 26}, 0.02);
    expectRectNear(subpaths(wheel)[1].bounds(), {23, 23, 18, 18}, 1e-3);

    // In pixels: the hub dot, the hole, the ring band and a tooth's tip; nothing between teeth.
    const gfx::Bitmap image = renderIcon({64, 64}, 4, drawControlCenterFullSettingsIcon);
    EXPECT_EQ(image.pixelAtPoint({32, 32}).a, 255);
    // 3.6 is outside the dot's radius of 1 and short of the hub stroke's inner edge at 4.
    EXPECT_EQ(image.pixelAtPoint({32, 32 - 3.6}).a, 0);        // between dot and hub ring
    // 7.2 is past the hub stroke's outer edge at 6 and short of the hole's edge at 9.
    EXPECT_EQ(image.pixelAtPoint({32 + 7.2, 32}).a, 0);         // in the hole, between two spokes
    EXPECT_EQ(image.pixelAtPoint({32, 32 - 9.7}).a, 255);       // the ring's band
    EXPECT_EQ(image.pixelAtPoint({32, 32 - 12.6}).a, 255);      // the top tooth
    // Nine degrees round from the upright tooth, at radius 12, where a tooth reaching 13 would
    // cover the pixel. The sine is subtracted below because y grows downwards.
    const double a = (90 + 9) * 3.14159265358979 / 180;
    EXPECT_EQ(image.pixelAtPoint({32 + 12 * std::cos(a), 32 - 12 * std::sin(a)}).a, 0);
}

TEST(ControlCenterLineIcons, QuestionMarkHook) {
    const auto ops = paints(*record(drawControlCenterQuestionMarkIcon, kFrame));
    const Path& hook = ops[0].path;
    EXPECT_EQ(ops[0].lineWidth, 2);
    EXPECT_EQ(hook.lineCapStyle, gfx::LineCap::round);
    ASSERT_EQ(hook.elements().size(), 6u);
    // The hook starts at about (28.5, 27.36), passes the middle of the group's top edge and ends
    // at about (32.1, 35.5). Its round cap adds 1 point, which leaves 1.5 clear above the dot at
    // 38.
    expectPointNear(hook.elements()[0].endPoint(), {28.5, 23.5 + 17.5 * 0.22041});
    expectPointNear(hook.elements()[1].endPoint(), {32.5, 23.5});
    expectPointNear(hook.elements()[5].endPoint(), {28.5 + 8 * 0.45, 23.5 + 17.5 * 0.68571});
    EXPECT_NE(hook.elements().back().type, PathElementType::closeSubpath);
    // A frame's origin moves every icon with it.
    const auto moved = paints(*record(drawControlCenterQuestionMarkIcon, {0.5, 7, 64, 64}));
    // The dot at (30.5, 38) moves by exactly (0.5, 7): the origin is added without being rounded.
    expectRectNear(moved[1].path.bounds(), {31, 45, 3, 3}, 1e-9);
}

TEST(ControlCenterLineIcons, NothingIsDrawnWithoutContextOrRoom) {
    for (const Named& routine : kRoutines) {
        // Called outside a recording, so returning normally is all that is checked here.
        routine.draw(kFrame);
        EXPECT_TRUE(record(routine.draw, {0, 0, 64, 0})->operations().empty()) << routine.name;
    }
}

TEST(ControlCenterLineIcons, WritesEachIconAt3x) {
    writeIconImages("control-center-line-icons", artwork::controlCenterLineIcons(), kSheetGround);
}

}  // namespace
}  // namespace control_center_line_icons_tests
