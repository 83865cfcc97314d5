/*
 * Checks the Siri camera icon routines by recording what each one paints and comparing the ordered
 * fills and strokes with expected bounds, colours and line widths. Small builders assemble the
 * expected lists from the paint order, so a picture that carries the reset badge is tested as its
 * own shapes followed by the badge's three. Two further tests walk path elements one by one where
 * bounds would not reveal a wrong curve. Rendered pixels cover what a recording cannot show,
 * namely which shape ends up visible where several overlap. The fixture must supply Grey before
 * any routine runs, because without it they paint nothing.
 */
#include "artwork/SiriShortcutCameraIcons.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace siri_shortcut_camera_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

// The icons read this colour from the catalogue under the name Grey; the expected shapes compare
// against the same constant.
const Color kGrey(0.6, 0.6, 0.6, 1);
// Half of each grey component, 0.6 * 0.5 = 0.3, with alpha kept at 1. The fixture does not
// register it, so the routines have to derive it from Grey; change kGrey and this value must
// follow.
const Color kDarkGrey(0.3, 0.3, 0.3, 1);
// Blue backdrop for the rendered tests. It is far from both greys, so a pixel that was left
// unpainted cannot pass for a painted one.
const Color kGround(0, 0, 1, 1);

class SiriShortcutCameraIconsTest : public CatalogColoursTest {
protected:
    SiriShortcutCameraIconsTest() : CatalogColoursTest({{"Grey", kGrey}}) {}
};

// The body is the last parameter but the first shape painted, with the other four drawn over it.
// All five parameters are Rects, so the compiler will not notice swapped arguments.
std::vector<PaintedShape> cameraShapes(const Rect& button, const Rect& dot, const Rect& ring, const Rect& centre,
                                       const Rect& body) {
    return {{Op::fill, body, kGrey}, {Op::fill, button, kGrey}, {Op::fill, dot, kDarkGrey},
            {Op::fill, ring, kDarkGrey}, {Op::fill, centre, kGrey}};
}

// The badge's disc, arc and arrowhead for the box C and the arc's circle.
std::vector<PaintedShape> badgeShapes(const Rect& c, const Rect& circle) {
    // For C = (15, 15, 16, 16) the tip is (15 + 9.5, 15 + 3.5) = (24.5, 18.5), and the arms end at
    // y 17 and 20.14992.
    const Point tip{c.minX() + 0.59375 * c.width(), c.minY() + 0.21875 * c.height()};
    const double top = c.minY() + 0.125 * c.height(), bottom = c.minY() + 0.32187 * c.height();
    // The circle's whole box is right for the arc although the arc has a gap: running from -30°
    // clockwise to -80° it still passes 0°, 90°, 180° and 270°, the four points that set the
    // bounds. The arrowhead's box spans from its arms at half of C's width to the tip, 1.5 wide in
    // the example above.
    return {{Op::fill, c, kDarkGrey},
            {Op::stroke, circle, kGrey, 1},
            {Op::stroke, Rect{c.minX() + 0.5 * c.width(), top, tip.x - c.minX() - 0.5 * c.width(), bottom - top}, kGrey, 1}};
}

// Takes its first list by value, so the caller's list stays as it was, and appends the second
// after it because the comparison depends on paint order.
std::vector<PaintedShape> plus(std::vector<PaintedShape> a, const std::vector<PaintedShape>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(SiriShortcutCameraIconsTest, CameraFigures) {
    // 32 points: the button (6.5, 7, 3.5, 1.5) with radius 0.75, the dot (22.5, 11.5, 2, 2), the
    // lens ring (10, 10, 12, 12) and its centre (12, 12, 8, 8). At 30 points the per-edge rounding
    // gives the button (6.5, 7, 2.5, 0.5) and the dot (21.5, 10.5, 1, 2).
    const auto camera = record(drawSettingsSiriCameraIcon, {0, 0, 32, 32});
    // The body's box is a plain fraction of the frame: 32 * 0.15625 = 5, 32 * 0.21875 = 7, 32 *
    // 0.6875 = 22 and 32 * 0.5 = 16.
    expectPaintedShapes(*camera, cameraShapes({6.5, 7, 3.5, 1.5}, {22.5, 11.5, 2, 2}, {10, 10, 12, 12},
                                              {12, 12, 8, 8}, {5, 7, 22, 16}));
    const auto painted = paintedShapes(*camera);
    // Index 0 is the body and index 1 the button, following the order in cameraShapes. A radius of
    // 0.75 is half the button's height of 1.5, so its ends are fully round.
    EXPECT_TRUE(painted[0].path.usesEvenOddFillRule);
    EXPECT_NEAR(cornerRadius(painted[1].path), 0.75, 1e-9);
    // At 30 points the body stays unrounded, (4.6875, 6.5625, 20.625, 15), while the lens keeps
    // its sizes of 12 and 8 and moves by whole points. A change that rounds the body too would
    // fail here.
    expectPaintedShapes(*record(drawSettingsSiriCameraIcon, {0, 0, 30, 30}),
                        cameraShapes({6.5, 7, 2.5, 0.5}, {21.5, 10.5, 1, 2}, {9, 9, 12, 12}, {11, 11, 8, 8},
                                     {30 * 0.15625, 30 * 0.21875, 30 * 0.6875, 30 * 0.5}));
}

TEST_F(SiriShortcutCameraIconsTest, CapturePhotoAndBackCameraAreTheCamera) {
    // The second frame is off the origin, fractional and not square, so the icons must also agree
    // on offsets and on stretching.
    for (const Rect& frame : {Rect{0, 0, 32, 32}, Rect{3.25, 1.5, 40, 28}}) {
        const auto camera = record(drawSettingsSiriCameraIcon, frame);
        expectSameDrawing(*record(drawSettingsSiriCapturePhotoIcon, frame), *camera);
        expectSameDrawing(*record(drawSettingsSiriBackCameraIcon, frame), *camera);
        // The reset-current-camera icon paints the same camera before its badge.
        const auto reset = paintedShapes(*record(drawSettingsSiriResetCurrentCameraIcon, frame));
        const auto plain = paintedShapes(*camera);
        // The three extra shapes are the badge's disc, arc and arrowhead. This has to be an
        // assertion that stops the test, since the loop below indexes both lists by the plain
        // camera's length.
        ASSERT_EQ(reset.size(), plain.size() + 3);
        for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(reset[i].devicePath, plain[i].devicePath) << i;
    }
}

TEST_F(SiriShortcutCameraIconsTest, ResetBadgeFigures) {
    struct Case {
        Rect frame, badge, circle;
    };
    // In the last case C is half the frame each way, 24 by 16. The arc's circle keeps A's centre
    // height of 23 and reaches 6.5 above it, so its box starts at y 16.5 and not at A's 18.5.
    const Case cases[] = {
        // C (15, 15, 16, 16), A (18.5, 18.5, 9, 9): the arc about (23, 23) with radius 4.5.
        {{0, 0, 32, 32}, {15, 15, 16, 16}, {18.5, 18.5, 9, 9}},
        // Only the offsets are rounded.
        {{10.25, 3.5, 32, 32}, {25.25, 18.5, 16, 16}, {28.75, 22, 9, 9}},
        // The disc follows C, but the arc stays a circle whose radius is half of A's width:
        // A is (28.5, 18.5, 13, 9), the arc about (35, 23) with radius 6.5.
        {{0, 0, 48, 32}, {23, 15, 24, 16}, {28.5, 16.5, 13, 13}},
    };
    for (const Case& c : cases) {
        // The sums are 32, 42.25 and 48, different for each case, so a failure message tells which
        // frame it came from.
        SCOPED_TRACE(c.frame.width() + c.frame.minX());
        expectRectNear(artwork::resetBadgeBox(c.frame), c.badge);
        const auto rec = record(drawSettingsSiriResetCurrentCameraIcon, c.frame);
        const auto painted = paintedShapes(*rec);
        // Five camera shapes and three badge shapes. The exact count must hold before the slice
        // from index 5 is taken.
        ASSERT_EQ(painted.size(), 8u);
        const std::vector<Operation> badge(painted.begin() + 5, painted.end());
        const auto expected = badgeShapes(c.badge, c.circle);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(badge[i].op, expected[i].op);
            // The expected bounds are optional and may be dereferenced here because badgeShapes
            // fills them in for all three shapes.
            expectRectNear(badge[i].path.bounds(), *expected[i].bounds, 1e-3);
        }
        EXPECT_EQ(badge[1].path.lineCapStyle, gfx::LineCap::round);
        EXPECT_EQ(badge[2].path.lineJoinStyle, gfx::LineJoin::round);
    }
    // 32 points: the arc runs clockwise from -30° round to -80°, and the arrowhead's tip (24.5,
    // 18.5) and arms (23, 17) and (23, 20.14992).
    const auto painted = paintedShapes(*record(drawSettingsSiriResetFocusIcon, {0, 0, 32, 32}));
    // Counting from the end finds the arc and the arrowhead whatever picture lies beneath, since
    // the badge is painted last.
    const auto& arc = painted[painted.size() - 2].path;
    const double start = -std::numbers::pi / 6, end = -4 * std::numbers::pi / 9;
    // With y growing downwards a negative angle lies above the centre: the arc starts at about
    // (26.897, 20.75), up and to the right of (23, 23).
    expectPointNear(arc.elements().front().points[0], {23 + 4.5 * std::cos(start), 23 + 4.5 * std::sin(start)}, 1e-9);
    expectPointNear(arc.elements().back().endPoint(), {23 + 4.5 * std::cos(end), 23 + 4.5 * std::sin(end)}, 1e-9);
    const auto& head = painted.back().path.elements();
    expectPointNear(head[0].points[0], {24.5, 18.5});
    expectPointNear(head[1].points[0], {23, 17});
    expectPointNear(head[3].points[0], {23, 20.14992}, 1e-4);

    // The gap of 50° at the upper right shows the disc; the arc covers the rest of the circle.
    const Rendering image{renderIcon({32, 32}, 4, drawSettingsSiriResetFocusIcon, kGround), {0, 0}, 1};
    // Maps an angle to a point on the middle of the one-point-wide stroke. 90° is below the centre
    // and 180° to its left, while -55° is halfway through the gap between -80° and -30°.
    auto onCircle = [](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return Point{23 + 4.5 * std::cos(a), 23 + 4.5 * std::sin(a)};
    };
    EXPECT_TRUE(pixelNear(image.at(onCircle(-55)), kDarkGrey, 10));
    EXPECT_TRUE(pixelNear(image.at(onCircle(90)), kGrey, 25));
    EXPECT_TRUE(pixelNear(image.at(onCircle(180)), kGrey, 25));
}

TEST_F(SiriShortcutCameraIconsTest, PicturesUnderTheBadgeAndTheSelfie) {
    const Rect frame{0, 0, 32, 32};
    const auto badge = badgeShapes({15, 15, 16, 16}, {18.5, 18.5, 9, 9});
    expectPaintedShapes(*record(drawSettingsSiriResetFocusIcon, frame),
                        plus({{Op::stroke, Rect{6.5, 6.5, 19, 19}, kGrey, 1},
                              {Op::fill, Rect{13, 13, 6, 6}, kGrey},
                              {Op::stroke, Rect{13, 13, 6, 6}, kGrey, 1}},
                             badge));
    expectPaintedShapes(*record(drawSettingsSiriResetExposureIcon, frame),
                        plus({{Op::stroke, Rect{5.5, 5.5, 21, 21}, kGrey, 1}, {Op::fill, Rect{7.5, 7.5, 17, 17}, kGrey}}, badge));
    // The stroke of width 0 is a vertical line: these bounds are the path's own, without its line
    // width. It ends at y 21, the middle of the 6 by 6 fill that is painted after it.
    expectPaintedShapes(*record(drawSettingsSiriResetWhiteBalanceIcon, frame),
                        plus({{Op::stroke, Rect{8, 6, 10, 20}, kGrey, 1},
                              {Op::stroke, Rect{13, 9.0002, 0, 11.9998}, kGrey, 1},
                              {Op::fill, Rect{10, 18, 6, 6}, kGrey},
                              {Op::fill, Rect{17, 9, 1, 6}, kGrey}},
                             badge));
    // The selfie has no badge; its frame is drawn last, over the shoulders' ends.
    const Rect shoulders{6.5 + 0.15789 * 19, 6.5 + 0.71053 * 19, 0.68422 * 19, 0.28947 * 19};
    expectPaintedShapes(*record(drawSettingsSiriSelfieCameraIcon, frame),
                        {{Op::fill, Rect{12, 9, 8, 8}, kDarkGrey},
                         {Op::stroke, Rect{12, 9, 8, 8}, kGrey, 1},
                         {Op::fill, shoulders, kDarkGrey},
                         {Op::stroke, shoulders, kGrey, 1},
                         {Op::stroke, Rect{6.5, 6.5, 19, 19}, kGrey, 1}});
}

TEST_F(SiriShortcutCameraIconsTest, CameraBodyShowsItsLensAndHump) {
    // Sample points are in icon coordinates. (16, 10.7) falls between the ring's top at 10 and the
    // centre's top at 12; (11, 8) lies right of the button, which ends at x 10, and above the
    // body's shoulder at y 9.4.
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsSiriCameraIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(16, 16), kGrey, 10));      // lens centre
    EXPECT_TRUE(pixelNear(image.at(16, 10.7), kDarkGrey, 10)); // lens ring
    EXPECT_TRUE(pixelNear(image.at(7, 16), kGrey, 10));       // body
    EXPECT_TRUE(pixelNear(image.at(16, 8), kGrey, 10));       // hump
    EXPECT_TRUE(pixelNear(image.at(11, 8), kGround, 10));     // beside the hump
}

// The body in B = (0, 0, 32, 32): clockwise from the hump's right foot, straight edges between
// 0.22236 and 0.77764 across and 0.35625 and 0.65625 down, each corner a quarter ellipse, and the
// hump's two S-curves with their given controls.
TEST_F(SiriShortcutCameraIconsTest, TheBodyRunsClockwiseThroughItsPoints) {
    const auto painted = paintedShapes(*record(drawSettingsSiriCameraIcon, {0, 0, 32, 32}));
    ASSERT_FALSE(painted.empty());
    const gfx::Path& body = painted[0].path;
    auto b = [](double fx, double fy) { return Point{32 * fx, 32 * fy}; };
    using T = gfx::PathElementType;
    const std::vector<T> kinds = {T::moveTo, T::lineTo, T::curveTo, T::lineTo, T::curveTo, T::lineTo, T::curveTo,
                                  T::lineTo, T::curveTo, T::lineTo, T::curveTo, T::lineTo, T::curveTo, T::closeSubpath};
    std::vector<T> got;
    for (const auto& e : body.elements()) got.push_back(e.type);
    // Stops the test on a different element sequence, because the checks below address elements by
    // fixed index.
    ASSERT_EQ(got, kinds);
    const auto& els = body.elements();
    // Entry i is the end point of element i. The closing element has no entry, hence 13 points for
    // 14 elements.
    const Point ends[] = {b(0.6851, 0.29375),  b(0.77764, 0.29375), b(0.84375, 0.35625), b(0.84375, 0.65625),
                          b(0.77764, 0.71875), b(0.22236, 0.71875), b(0.15625, 0.65625), b(0.15625, 0.35625),
                          b(0.22236, 0.29375), b(0.3149, 0.29375),  b(0.42067, 0.21875), b(0.57933, 0.21875),
                          b(0.6851, 0.29375)};
    for (std::size_t i = 0; i < std::size(ends); ++i) expectPointNear(els[i].endPoint(), ends[i], 1e-9);
    // The four corners, the top-right one's controls as given.
    for (std::size_t i : {2, 4, 6, 8}) expectQuarterArc(els[i - 1].endPoint(), els[i]);
    // The control lies 0.5523 of the way along the corner's half-axis: (0.81415 - 0.77764) /
    // (0.84375 - 0.77764) = 0.5523, the usual factor for a quarter ellipse.
    expectPointNear(els[2].points[0], b(0.81415, 0.29375), 1e-9);
    expectPointNear(els[2].points[1], b(0.84375, 0.32173), 1e-9);
    // The hump.
    expectPointNear(els[10].points[0], b(0.38101, 0.29375), 1e-9);
    // Each control shares the height of its nearer end, so the curve leaves the shoulder and meets
    // the hump's top level, without a kink.
    expectPointNear(els[10].points[1], b(0.35457, 0.21875), 1e-9);
    // The right side mirrors the left about 0.5 with the controls in reverse order: 1 - 0.35457 =
    // 0.64543 and 1 - 0.38101 = 0.61899.
    expectPointNear(els[12].points[0], b(0.64543, 0.21875), 1e-9);
    expectPointNear(els[12].points[1], b(0.61899, 0.29375), 1e-9);
}

// The reset badge's aperture in B = (5.5, 5.5, 21, 21): a disc of four quarter arcs from its
// bottom point, and a pinwheel opening from (0.1921, 0.51513) whose straight sides are level (top
// and bottom on 0.21757 and 0.78243) or slope at 60 degrees, whose six slits are 0.05946 wide and
// all turn the same way, inside x 0.15 ... 0.85 and y 0.16 ... 0.84.
TEST_F(SiriShortcutCameraIconsTest, TheApertureIsADiscWithAPinwheelOpening) {
    const auto painted = paintedShapes(*record(drawSettingsSiriResetExposureIcon, {0, 0, 32, 32}));
    ASSERT_GE(painted.size(), 2u);
    // Under the even-odd rule the inner subpath is left unfilled whichever way it runs, so the
    // direction of the two subpaths does not matter here.
    EXPECT_TRUE(painted[1].path.usesEvenOddFillRule);
    const auto parts = subpaths(painted[1].path);
    ASSERT_EQ(parts.size(), 2u);
    // inB turns drawn points back into fractions of B and b goes the other way, so the figures
    // below can be compared with the fractions directly.
    auto inB = [](Point p) { return Point{(p.x - 5.5) / 21, (p.y - 5.5) / 21}; };
    auto b = [](double fx, double fy) { return Point{5.5 + 21 * fx, 5.5 + 21 * fy}; };
    using T = gfx::PathElementType;

    const auto& disc = parts[0].elements();
    // A move, four curves and a close.
    ASSERT_EQ(disc.size(), 6u);
    const Point discPoints[] = {b(0.5, 0.90476), b(0.09524, 0.5), b(0.5, 0.09524), b(0.90476, 0.5), b(0.5, 0.90476)};
    for (std::size_t i = 0; i < 5; ++i) expectPointNear(disc[i].endPoint(), discPoints[i], 1e-3);
    for (std::size_t i = 1; i <= 4; ++i) expectQuarterArc(disc[i - 1].endPoint(), disc[i]);

    const auto& opening = parts[1].elements();
    expectPointNear(inB(opening.front().points[0]), {0.1921, 0.51513}, 1e-9);
    EXPECT_EQ(opening.back().type, T::closeSubpath);
    int level = 0, sloped = 0, tips = 0, turning = 0;
    bool bottomSlit = false, topSlit = false;
    // Leaves out the opening move and the closing element; the side drawn by the close is
    // therefore not counted in level or sloped.
    for (std::size_t i = 1; i + 1 < opening.size(); ++i) {
        const Point from = inB(opening[i - 1].endPoint()), to = inB(opening[i].endPoint());
        SCOPED_TRACE(testing::Message() << "to " << to.x << ", " << to.y);
        EXPECT_GE(to.x, 0.15 - 1e-4);
        EXPECT_LE(to.x, 0.85 + 1e-4);
        EXPECT_GE(to.y, 0.16);
        EXPECT_LE(to.y, 0.84);
        if (opening[i].type == T::lineTo) {
            const double dx = to.x - from.x, dy = to.y - from.y;
            if (std::abs(dy) < 1e-9) {
                ++level;
                // The two slit ends are half-turn images of each other: 1 - 0.27709 = 0.72291 and
                // 1 - 0.78243 = 0.21757. The flags collect over the whole loop because the order
                // of the sides is not fixed here.
                bottomSlit |= std::abs(to.y - 0.78243) < 1e-5 && std::abs(to.x - 0.27709) < 1e-5;
                topSlit |= std::abs(to.y - 0.21757) < 1e-5 && std::abs(to.x - 0.72291) < 1e-5;
            } else {
                ++sloped;
                // Absolute differences fold all four slanting directions onto one angle, so a side
                // may rise or fall either way.
                EXPECT_NEAR(std::atan2(std::abs(dy), std::abs(dx)) * 180 / std::numbers::pi, 60, 0.05);
            }
        } else {
            ASSERT_EQ(opening[i].type, T::curveTo);
            ++tips;
            // The tip closes a slit 0.05946 wide; the slit runs out along the line before it, and
            // turns about the centre the same way as every other slit.
            EXPECT_NEAR(std::hypot(to.x - from.x, to.y - from.y), 0.05946, 1e-4);
            // The start of the line leading to the tip, two elements back, so a tip has to follow
            // a line and cannot be the first piece of the opening.
            const Point before = inB(opening[i - 2].endPoint());
            const Point out{from.x - before.x, from.y - before.y};
            const Point mid{(from.x + to.x) / 2 - 0.5, (from.y + to.y) / 2 - 0.5};
            // The sign of the cross product of the tip's offset from the centre and the slit's
            // outward direction tells which way the slit turns. Six alike sum to 6 or -6; a single
            // odd one would give only 4 or -4, which is why the check below takes the absolute
            // value.
            turning += mid.x * out.y - mid.y * out.x > 0 ? 1 : -1;
        }
    }
    EXPECT_EQ(tips, 6);
    EXPECT_EQ(std::abs(turning), 6);
    EXPECT_TRUE(bottomSlit);
    EXPECT_TRUE(topSlit);
    EXPECT_EQ(level + sloped, 15);  // with the closing side, the sixteen straight pieces
    for (double y : {0.21757, 0.78243}) {
        bool found = false;
        for (const auto& e : opening)
            if (e.type != T::closeSubpath) found |= std::abs(inB(e.endPoint()).y - y) < 1e-5;
        EXPECT_TRUE(found) << y;
    }
}

TEST_F(SiriShortcutCameraIconsTest, NothingIsDrawnWithoutGreyAContextOrRoom) {
    const std::vector<Draw> routines{drawSettingsSiriCameraIcon,          drawSettingsSiriCapturePhotoIcon,
                                     drawSettingsSiriBackCameraIcon,      drawSettingsSiriResetFocusIcon,
                                     drawSettingsSiriResetExposureIcon,   drawSettingsSiriResetWhiteBalanceIcon,
                                     drawSettingsSiriResetCurrentCameraIcon, drawSettingsSiriSelfieCameraIcon};
    for (const Draw& draw : routines) {
        // Covers three separate reasons to paint nothing: Grey missing from the catalogue, a frame
        // of zero width, and no current context. The last call runs outside any recording and
        // simply has to return.
        EXPECT_TRUE(recordWithout("Grey", [&] { draw({0, 0, 32, 32}); })->operations().empty());
        EXPECT_TRUE(record(draw, {0, 0, 0, 32})->operations().empty());
        draw({0, 0, 32, 32});
    }
    // Also shows that the recordings above left no context behind.
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SiriShortcutCameraIconsTest, WritesEachIconAt3x) {
    // Produces images to look at and compares nothing itself. The icons come from the artwork's
    // own list, so one added there is written without a change here.
    writeIconImages("siri-shortcut-camera-icons", artwork::siriShortcutCameraIcons(), kSheetGround);
}

}  // namespace
}  // namespace siri_shortcut_camera_icons_tests
