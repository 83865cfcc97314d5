/*
 * Checks the marks drawn for the shooting modes, mostly in an 88-point frame, with 80 and 64 to
 * show how edges snap as the frame shrinks. Most tests record a routine and compare boxes,
 * colours, line widths, text and path points with worked numbers; the burst's fading trail and the
 * bracket's cut are also rendered, because their effect shows only in pixels. The dispatch from
 * mode to mark is tested by comparing its recording with that of the routine called directly. No
 * fixture is needed, as the expected colours are plain constants.
 */
#include "artwork/LivePhotoInfoIcon.h"
#include "artwork/ShotModeInfoIcons.h"

#include "artwork/FontFeatures.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace shot_mode_info_icons_tests {
namespace {

using namespace icon_test;

const gfx::Color kLightGrey(0.690, 0.722, 0.753, 1.0);
const gfx::Color kPaleGrey(0.929, 0.941, 0.949, 1.0);

// The shape of the kind at that index among the recording's operations of that kind.
gfx::Rect shape(const FrameRoutine& draw, const gfx::Rect& frame, Op op, std::size_t index) {
    // The index counts operations of one kind only. In the bracket the strokes are left 0, right 1
    // and centre 2, although the cut, which is fill 0, is painted between right and centre.
    auto rec = record(draw, frame);
    const auto ops = rec->operations(op);
    // A googletest ASSERT cannot be used in a function that returns a value. So a missing
    // operation is reported by this EXPECT, and the empty rectangle below avoids reading past the
    // end.
    EXPECT_GT(ops.size(), index);
    return ops.size() > index ? ops[index].path.bounds() : gfx::Rect{};
}

TEST(ShotModeInfoIcons, ShapesFollowTheShutterButtonsSize) {
    struct Case {
        const char* name;
        FrameRoutine draw;
        Op op;
        std::size_t index;
        double side;  // of the square frame at the origin
        gfx::Rect bounds;
        double tolerance;
    };
    // Boxes made of whole numbers come from snapped edges and are held to 1e-9. The depth outline
    // and the timer ring keep fractions, so their rounded figures get 1e-3 and 0.01.
    const Case cases[] = {
        {"burst head 88", drawShotModeInfoBurstIcon, Op::fill, 0, 88, {59, 31, 6, 5}, 1e-9},
        {"burst head 80", drawShotModeInfoBurstIcon, Op::fill, 0, 80, {54, 28, 5, 5}, 1e-9},
        {"burst head 64", drawShotModeInfoBurstIcon, Op::fill, 0, 64, {43, 22, 4, 4}, 1e-9},
        {"bracket left 88", drawShotModeInfoBracketIcon, Op::stroke, 0, 88, {23, 34, 20, 20}, 1e-9},
        {"bracket right 88", drawShotModeInfoBracketIcon, Op::stroke, 1, 88, {45, 34, 20, 20}, 1e-9},
        {"bracket cut 88", drawShotModeInfoBracketIcon, Op::fill, 0, 88, {28, 28, 32, 32}, 1e-9},
        {"bracket centre 88", drawShotModeInfoBracketIcon, Op::stroke, 2, 88, {34, 34, 20, 20}, 1e-9},
        {"bracket square 88", drawShotModeInfoBracketIcon, Op::fill, 1, 88, {37, 37, 14, 14}, 1e-9},
        {"bracket left 80", drawShotModeInfoBracketIcon, Op::stroke, 0, 80, {21, 31, 18, 18}, 1e-9},
        {"bracket right 80", drawShotModeInfoBracketIcon, Op::stroke, 1, 80, {41, 31, 18, 18}, 1e-9},
        {"bracket cut 80", drawShotModeInfoBracketIcon, Op::fill, 0, 80, {25, 25, 30, 30}, 1e-9},
        {"bracket square 80", drawShotModeInfoBracketIcon, Op::fill, 1, 80, {34, 34, 12, 12}, 1e-9},
        // At 64 the snapping makes the side frames 15 x 14.
        {"bracket left 64", drawShotModeInfoBracketIcon, Op::stroke, 0, 64, {16, 25, 15, 14}, 1e-9},
        {"bracket right 64", drawShotModeInfoBracketIcon, Op::stroke, 1, 64, {33, 25, 15, 14}, 1e-9},
        {"bracket cut 64", drawShotModeInfoBracketIcon, Op::fill, 0, 64, {20, 20, 24, 24}, 1e-9},
        {"bracket centre 64", drawShotModeInfoBracketIcon, Op::stroke, 2, 64, {25, 25, 14, 14}, 1e-9},
        {"bracket square 64", drawShotModeInfoBracketIcon, Op::fill, 1, 64, {27, 27, 10, 10}, 1e-9},
        {"dual divider 88", drawShotModeInfoDualPhotoIcon, Op::fill, 0, 88, {43, 24, 2, 40}, 1e-9},
        {"dual divider 80", drawShotModeInfoDualPhotoIcon, Op::fill, 0, 80, {39, 22, 2, 36}, 1e-9},
        {"dual divider 64", drawShotModeInfoDualPhotoIcon, Op::fill, 0, 64, {31, 17, 2, 30}, 1e-9},
        {"depth outline 88", drawShotModeInfoDepthIcon, Op::stroke, 2, 88, {28.8447, 26.5, 30.3107, 35}, 1e-3},
        {"depth outline 80", drawShotModeInfoDepthIcon, Op::stroke, 2, 80, {26.5768, 24.5, 26.8464, 31}, 1e-3},
        {"depth outline 64", drawShotModeInfoDepthIcon, Op::stroke, 2, 64, {21.1748, 19.5, 21.6506, 25}, 1e-3},
        {"timer ring 88", drawShotModeInfoTimerTenSecondsIcon, Op::stroke, 0, 88, {27.6363, 27.6363, 32.7274, 32.7274}, 0.01},
        {"timer ring 80", drawShotModeInfoTimerTenSecondsIcon, Op::stroke, 0, 80, {25, 25, 30, 30}, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRectNear(shape(c.draw, {0, 0, c.side, c.side}, c.op, c.index), c.bounds, c.tolerance);
    }
}

TEST(ShotModeInfoIcons, TimerTickAndRingEndAt88) {
    auto rec = record(drawShotModeInfoTimerFiveSecondsIcon, {0, 0, 88, 88});
    const auto stroke = rec->operations(Op::stroke).at(0);
    const auto& e = stroke.path.elements();
    // The path opens with the tick: from y 31.455 up to 27.636, the top of the ring, which makes
    // it 3.819 long.
    expectPointNear(e[0].points[0], {44, 31.455}, 0.01);
    expectPointNear(e[1].points[0], {44, 27.636}, 0.01);
    // The ring's radius is 44 - 27.636 = 16.364. Its end lies on that circle at 45 degrees to the
    // upper left: 44 - 16.364 × 0.7071 = 32.43 in both directions.
    expectPointNear(e.back().endPoint(), {32.43, 32.43}, 0.01);
    EXPECT_EQ(stroke.path.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(stroke.path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(stroke.lineWidth, 2);
}

TEST(ShotModeInfoIcons, TimerSecondsCentreTheirLineInTheFrameFromTheContextsOrigin) {
    const gfx::Font font = artwork::withRoundedAlternates(gfx::Font::systemFont(14, gfx::FontWeight::semibold));
    // The third frame starts at (12, 7) and shows that the frame's origin plays no part in placing
    // the text: the expected x is still 0, and y depends on the height alone.
    for (const gfx::Rect& frame : {gfx::Rect{0, 0, 88, 88}, gfx::Rect{0, 0, 64, 64}, gfx::Rect{12, 7, 80, 80}}) {
        SCOPED_TRACE(testing::PrintToString(frame));
        auto rec = record(drawShotModeInfoTimerTenSecondsIcon, frame);
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, "10");
        // The rectangle is pushed down by half the space the line leaves free but keeps the full
        // frame height, so its lower end lies that same amount beyond the height.
        expectRectNear(texts[0].rect, {0, (frame.height() - font.lineHeight()) * 0.5, frame.width(), frame.height()});
        EXPECT_TRUE(texts[0].smoothFonts);
    }
    // The font: semibold 14 with the two stylistic sets, rounded.
    EXPECT_EQ(font.features(), (std::vector<gfx::FontFeature>{{35, 12}, {35, 6}}));
    EXPECT_EQ(font.design(), gfx::FontDesign::rounded);
}

TEST(ShotModeInfoIcons, NonSquareFramesStretchShapesNotLines) {
    auto rec = record(drawShotModeInfoDualPhotoIcon, {0, 0, 120, 60});
    // The group is snap(27) to snap(93) across and snap(13.5) to snap(46.5) down: 66 x 33; the
    // divider's edges snap within it to 31 and 35 across, 3 and 30 down.
    const gfx::Rect divider = rec->operations(Op::fill).at(0).path.bounds();
    // Halves round up: 13.5 becomes 14 and 46.5 becomes 47, which keeps the group 33 high. The
    // divider then starts at y 14 + 3 = 17 and is 30 - 3 = 27 high, while its width is 35 - 31 =
    // 4.
    expectRectNear(divider, {27 + 31, 14 + 3, 4, 27});
    // The line width stays at 2 although this frame is twice as wide as it is high, so only the
    // outlines stretch.
    for (const auto& s : rec->operations(Op::stroke)) EXPECT_EQ(s.lineWidth, 2);
}

TEST(ShotModeInfoIcons, BurstTrailFadesDownwardsInsideItsOutline) {
    auto rec = record(drawShotModeInfoBurstIcon, {0, 0, 88, 88});
    const auto gradients = rec->operations(Op::linearGradient);
    ASSERT_EQ(gradients.size(), 1u);
    const auto clips = rec->operations(Op::clip);
    ASSERT_EQ(clips.size(), 1u);
    const gfx::Rect box = clips[0].path.bounds();
    // The gradient runs straight down the middle of the clip's box, from top edge to bottom edge,
    // so the fade follows the trail's own extent and not the frame's.
    expectPointNear(gradients[0].start, {box.midX(), box.minY()});
    expectPointNear(gradients[0].end, {box.midX(), box.maxY()});
    EXPECT_EQ(gradients[0].options, 0u);
    EXPECT_EQ(gradients[0].gradient.stops().front().color, kPaleGrey);
    EXPECT_EQ(gradients[0].gradient.stops().back().color, kPaleGrey.withAlphaComponent(0.4));

    // No ground is passed here: the probes read alpha, and an opaque ground would hide the fade.
    const gfx::Bitmap image = renderIcon({88, 88}, 4, drawShotModeInfoBurstIcon);
    // Near the trail's top end it is almost opaque; at its lower end faint; outside clear.
    const gfx::Rect group{19.73, 31, 46.27, 27.27};
    // Takes fractions of the group, so (0.36, 0.1) is the point (36.39, 33.73) in the frame.
    auto at = [&](double fx, double fy) {
        return image.pixelAtPoint({group.minX() + group.width() * fx, group.minY() + group.height() * fy});
    };
    EXPECT_GT(at(0.36, 0.1).a, 220);
    // The last stop's alpha of 0.4 is 102 out of 255. Near the lower end the value should be a
    // little above that, hence the window from 90 to 130.
    EXPECT_LT(at(0.04, 0.93).a, 130);
    EXPECT_GT(at(0.04, 0.93).a, 90);
    EXPECT_EQ(at(0.2, 0.1).a, 0);
}

TEST(ShotModeInfoIcons, BracketCutsOnlyInsideItsLayer) {
    const gfx::Color ground(0.9, 0.1, 0.1, 1);
    const gfx::Bitmap image = renderIcon({88, 88}, 4, drawShotModeInfoBracketIcon, ground);
    // The cut, a circle of radius 16 about (44, 44), erases the side frames' inner parts; the
    // ground shows there, and outside it their outer parts remain.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({64, 44}), kLightGrey, 3));  // right frame's outer side
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({58, 35}), ground, 3));      // its top, inside the cut
    // The left frame's outer side is 21 from the centre, beyond the cut's radius of 16, so it
    // keeps its darker shade, 0.6 times light grey: 0.690 × 0.6 = 0.414.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({23, 44}), gfx::Color(0.414, 0.4332, 0.4518, 1), 3));
    // This point is only 10 from the centre, well inside the cut, yet it is painted, because the
    // middle frame is drawn after the cut. Drawing it earlier would erase it.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({34, 44}), kLightGrey, 3));  // middle frame, whole
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({44, 44}), gfx::Color(0.414, 0.4332, 0.4518, 1), 3));
}

TEST(ShotModeInfoIcons, DispatchDrawsTheMarkOfEachShootingMode) {
    const gfx::Rect bounds{0, 0, 88, 88};
    struct Case {
        ShootingMode mode;
        FrameRoutine expected;
    };
    const Case cases[] = {
        {ShootingMode::burst, drawShotModeInfoBurstIcon},
        {ShootingMode::timer5, drawShotModeInfoTimerFiveSecondsIcon},
        {ShootingMode::timer10, drawShotModeInfoTimerTenSecondsIcon},
        {ShootingMode::timer30, drawShotModeInfoTimerThirtySecondsIcon},
        {ShootingMode::bracket, drawShotModeInfoBracketIcon},
        {ShootingMode::livePhoto, drawShotModeInfoLivePhotoIcon},
        {ShootingMode::depth, drawShotModeInfoDepthIcon},
        {ShootingMode::dualPhoto, drawShotModeInfoDualPhotoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shooting_mode::rawValue(c.mode));
        auto got = record([&] { drawShotModeInfoLayerIcon(c.mode, bounds); });
        // Two empty recordings would compare equal, so the dispatch must first be seen to draw
        // something.
        EXPECT_FALSE(got->operations().empty());
        expectSameDrawing(*got, *record(c.expected, bounds));
    }
    // Single shot has no mark, and a value cast from a number that names no mode draws nothing.
    for (int number : {1, 9, -1, 800}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(record([&] { drawShotModeInfoLayerIcon(static_cast<ShootingMode>(number), bounds); })->operations().empty());
    }
}

TEST(ShotModeInfoIcons, EachMarkPaintsItsElementsInOrderAndColour) {
    // At 88 × 88: the elements of each mark, their kind, box (where it is a plain one), colour and
    // width, in paint order. The burst's rear trail is a gradient, not a fill.
    const gfx::Color shade(0.414, 0.4332, 0.4518, 1);
    const gfx::Rect group{20, 20, 48, 48};
    // Turns edges given as fractions of the 48-point group into a box. The head's left edge
    // 0.23864 becomes 20 + 11.45 = 31.45, and its width 0.0909 × 48 = 4.36. These shapes are not
    // snapped, unlike the divider.
    auto in = [&](double x1, double y1, double x2, double y2) {
        return gfx::Rect{group.minX() + 48 * x1, group.minY() + 48 * y1, 48 * (x2 - x1), 48 * (y2 - y1)};
    };
    // The depth mark's square starts at 26.5. The outline is 35 × 0.86602 = 30.3107 wide from x
    // 28.8447. The two shapes before it are 26.25 high and 8.75 apart, so the upper one ends at y
    // 52.75 and the lower one at 61.5, level with the outline.
    const double depthSide = 35;
    struct Case {
        const char* name;
        FrameRoutine draw;
        std::vector<PaintedShape> shapes;
    };
    const Case cases[] = {
        {"burst", drawShotModeInfoBurstIcon,
         {{Op::stroke, std::nullopt, kPaleGrey, 2.5},  // the middle trail
          {Op::stroke, std::nullopt, kLightGrey, 2.5}, // the runner
          {Op::fill, gfx::Rect{59, 31, 6, 5}, kLightGrey}}},
        {"timer", drawShotModeInfoTimerTenSecondsIcon,
         {{Op::stroke, gfx::Rect{27.6364, 27.6364, 32.7273, 32.7273}, kLightGrey, 2}}},
        {"bracket", drawShotModeInfoBracketIcon,
         {{Op::stroke, gfx::Rect{23, 34, 20, 20}, shade, 2},
          {Op::stroke, gfx::Rect{45, 34, 20, 20}, kLightGrey, 2},
          {Op::fill, gfx::Rect{28, 28, 32, 32}, kLightGrey},  // the cut
          {Op::stroke, gfx::Rect{34, 34, 20, 20}, kLightGrey, 2},
          {Op::fill, gfx::Rect{37, 37, 14, 14}, shade}}},
        {"depth", drawShotModeInfoDepthIcon,
         {{Op::stroke, gfx::Rect{26.5 + depthSide * 0.0671, 26.5, depthSide * (0.9329 - 0.0671), depthSide * 0.75},
           kPaleGrey, 2},
          {Op::stroke, gfx::Rect{26.5 + depthSide * 0.0671, 26.5 + depthSide * 0.25, depthSide * (0.9329 - 0.0671),
                                 depthSide * 0.75},
           kLightGrey, 2},
          {Op::stroke, gfx::Rect{26.5 + depthSide * 0.06699, 26.5, depthSide * (0.93301 - 0.06699), depthSide},
           kLightGrey, 2}}},
        {"dual photo", drawShotModeInfoDualPhotoIcon,
         {{Op::fill, gfx::Rect{43, 24, 2, 40}, kPaleGrey},
          {Op::stroke, in(0.61364, 0.56818, 0.84091, 0.68182), kLightGrey, 2},  // the mountain
          {Op::fill, in(0.63068, 0.26705, 0.82386, 0.46023), kPaleGrey},        // the sun
          {Op::fill, std::nullopt, kLightGrey},                                 // the body
          {Op::fill, in(0.23864, 0.22728, 0.32954, 0.31818), kLightGrey},       // the head
          {Op::fill, in(0.04545, 0.13636, 0.40909, 0.86364), kPaleGrey},        // left half of the frame
          {Op::fill, in(0.59091, 0.13636, 0.95455, 0.86364), kLightGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists hold fills and strokes alone. The trail's gradient, the clip and the seconds'
        // text do not appear in them, so other checks cover those.
        expectPaintedShapes(*record(c.draw, {0, 0, 88, 88}), c.shapes);
    }
    // The seconds: light grey with the kern -0.6.
    const auto texts = record(drawShotModeInfoTimerTenSecondsIcon, {0, 0, 88, 88})->operations(Op::text);
    ASSERT_EQ(texts.size(), 1u);
    const gfx::TextAttributes seconds = texts[0].attributedText.attributesAt(0);
    EXPECT_EQ(seconds.foregroundColor, kLightGrey);
    // The kern is negative and so draws the two digits closer together; it is compared exactly, as
    // a set value and not a computed one.
    EXPECT_EQ(seconds.kern, -0.6);
}

// The runner at 88 x 88: one out-and-back path through its seventeen points in order, in the
// group (19.73, 31) to (66, 58.27).
TEST(ShotModeInfoIcons, BurstRunnerRunsThroughItsPointsInOrder) {
    const auto strokes = paintedShapes(*record(drawShotModeInfoBurstIcon, {0, 0, 88, 88}));
    ASSERT_GE(strokes.size(), 2u);
    // The runner is the last shape but one, since the head's fill follows it: with three painted
    // shapes this is index 1. The size check above keeps the subtraction from wrapping below zero.
    const gfx::Path& runner = strokes[strokes.size() - 2].path;
    const double gx = 19.73, gy = 31, gw = 66 - 19.73, gh = 58.27 - 31;
    // Maps fractions of the group to points in the frame: the hand (0.6215, 0.27698) becomes
    // (48.49, 38.55).
    auto g = [&](double fx, double fy) { return gfx::Point{gx + gw * fx, gy + gh * fy}; };
    const gfx::Point hand = g(0.6215, 0.27698), elbow = g(0.73978, 0.07914), shoulder = g(0.83441, 0.23741),
                     chest = g(0.83441, 0.51439), front = g(1.0, 0.51439), hip = g(0.66882, 0.51439), rearFoot = g(0.4086, 0.94965),
                     knee = g(0.83441, 0.71224), frontFoot = g(0.6215, 0.91008);
    // The path goes out along a limb and back the same way, so one unbroken line reaches front,
    // rearFoot and frontFoot without lifting. It ends on the hand where it began, and hip and
    // shoulder are passed three times.
    const std::vector<gfx::Point> order = {hand, elbow, shoulder, chest, front, chest, shoulder, hip, rearFoot,
                                           hip, knee, frontFoot, knee, hip, shoulder, elbow, hand};
    const auto points = pathPoints(runner);
    ASSERT_EQ(points.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) expectPointNear(points[i], order[i], 2e-3);
    EXPECT_EQ(runner.elements().back().type, gfx::PathElementType::closeSubpath);
    // At the tips the path turns back on itself, and at the hand it closes. The join style
    // therefore shapes those ends, and a line cap would have no effect on them.
    EXPECT_EQ(runner.lineJoinStyle, gfx::LineJoin::round);
}

TEST(ShotModeInfoIcons, NothingIsDrawnWithoutAContextOrRoom) {
    const std::vector<FrameRoutine> all = {drawShotModeInfoBurstIcon, drawShotModeInfoTimerTenSecondsIcon,
                                           drawShotModeInfoBracketIcon, drawShotModeInfoDepthIcon,
                                           drawShotModeInfoDualPhotoIcon};
    for (const FrameRoutine& draw : all) {
        EXPECT_TRUE(record(draw, {0, 0, 0, 88})->operations().empty());
        // An infinite width is not empty, so a check for zero size alone would let it through into
        // the layout arithmetic.
        EXPECT_TRUE(record(draw, {0, 0, INFINITY, 88})->operations().empty());
        // No context is current here; the call passes if it simply returns.
        draw({0, 0, 88, 88});
    }
}

TEST(ShotModeInfoIcons, WritesTheMarksAt3x) {
    // Only hands the icons over to be written as images; no expected values are given here.
    writeIconImages("shot-mode-info-icons", artwork::shotModeInfoIcons(), kSheetGround);
}

}  // namespace
}  // namespace shot_mode_info_icons_tests
