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

const Color kGrey(0.6, 0.6, 0.6, 1);
const Color kDarkGrey(0.3, 0.3, 0.3, 1);
const Color kGround(0, 0, 1, 1);

class SiriShortcutCameraIconsTest : public CatalogColoursTest {
protected:
    SiriShortcutCameraIconsTest() : CatalogColoursTest({{"Grey", kGrey}}) {}
};

std::vector<PaintedShape> cameraShapes(const Rect& button, const Rect& dot, const Rect& ring, const Rect& centre,
                                       const Rect& body) {
    return {{Op::fill, body, kGrey}, {Op::fill, button, kGrey}, {Op::fill, dot, kDarkGrey},
            {Op::fill, ring, kDarkGrey}, {Op::fill, centre, kGrey}};
}

// The badge's disc, arc and arrowhead for the box C and the arc's circle.
std::vector<PaintedShape> badgeShapes(const Rect& c, const Rect& circle) {
    const Point tip{c.minX() + 0.59375 * c.width(), c.minY() + 0.21875 * c.height()};
    const double top = c.minY() + 0.125 * c.height(), bottom = c.minY() + 0.32187 * c.height();
    return {{Op::fill, c, kDarkGrey},
            {Op::stroke, circle, kGrey, 1},
            {Op::stroke, Rect{c.minX() + 0.5 * c.width(), top, tip.x - c.minX() - 0.5 * c.width(), bottom - top}, kGrey, 1}};
}

std::vector<PaintedShape> plus(std::vector<PaintedShape> a, const std::vector<PaintedShape>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(SiriShortcutCameraIconsTest, CameraFigures) {
    // 32 points: the button (6.5, 7, 3.5, 1.5) with radius 0.75, the dot (22.5, 11.5, 2, 2), the
    // lens ring (10, 10, 12, 12) and its centre (12, 12, 8, 8). At 30 points the per-edge rounding
    // gives the button (6.5, 7, 2.5, 0.5) and the dot (21.5, 10.5, 1, 2).
    const auto camera = record(drawSettingsSiriCameraIcon, {0, 0, 32, 32});
    expectPaintedShapes(*camera, cameraShapes({6.5, 7, 3.5, 1.5}, {22.5, 11.5, 2, 2}, {10, 10, 12, 12},
                                              {12, 12, 8, 8}, {5, 7, 22, 16}));
    const auto painted = paintedShapes(*camera);
    EXPECT_TRUE(painted[0].path.usesEvenOddFillRule);
    EXPECT_NEAR(cornerRadius(painted[1].path), 0.75, 1e-9);
    expectPaintedShapes(*record(drawSettingsSiriCameraIcon, {0, 0, 30, 30}),
                        cameraShapes({6.5, 7, 2.5, 0.5}, {21.5, 10.5, 1, 2}, {9, 9, 12, 12}, {11, 11, 8, 8},
                                     {30 * 0.15625, 30 * 0.21875, 30 * 0.6875, 30 * 0.5}));
}

TEST_F(SiriShortcutCameraIconsTest, CapturePhotoAndBackCameraAreTheCamera) {
    for (const Rect& frame : {Rect{0, 0, 32, 32}, Rect{3.25, 1.5, 40, 28}}) {
        const auto camera = record(drawSettingsSiriCameraIcon, frame);
        expectSameDrawing(*record(drawSettingsSiriCapturePhotoIcon, frame), *camera);
        expectSameDrawing(*record(drawSettingsSiriBackCameraIcon, frame), *camera);
        // The reset-current-camera icon paints the same camera before its badge.
        const auto reset = paintedShapes(*record(drawSettingsSiriResetCurrentCameraIcon, frame));
        const auto plain = paintedShapes(*camera);
        ASSERT_EQ(reset.size(), plain.size() + 3);
        for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(reset[i].devicePath, plain[i].devicePath) << i;
    }
}

TEST_F(SiriShortcutCameraIconsTest, ResetBadgeFigures) {
    struct Case {
        Rect frame, badge, circle;
    };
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
        SCOPED_TRACE(c.frame.width() + c.frame.minX());
        expectRectNear(artwork::resetBadgeBox(c.frame), c.badge);
        const auto rec = record(drawSettingsSiriResetCurrentCameraIcon, c.frame);
        const auto painted = paintedShapes(*rec);
        ASSERT_EQ(painted.size(), 8u);
        const std::vector<Operation> badge(painted.begin() + 5, painted.end());
        const auto expected = badgeShapes(c.badge, c.circle);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(badge[i].op, expected[i].op);
            expectRectNear(badge[i].path.bounds(), *expected[i].bounds, 1e-3);
        }
        EXPECT_EQ(badge[1].path.lineCapStyle, gfx::LineCap::round);
        EXPECT_EQ(badge[2].path.lineJoinStyle, gfx::LineJoin::round);
    }
    // 32 points: the arc runs clockwise from -30° round to -80°, and the arrowhead's tip (24.5,
    // 18.5) and arms (23, 17) and (23, 20.14992).
    const auto painted = paintedShapes(*record(drawSettingsSiriResetFocusIcon, {0, 0, 32, 32}));
    const auto& arc = painted[painted.size() - 2].path;
    const double start = -std::numbers::pi / 6, end = -4 * std::numbers::pi / 9;
    expectPointNear(arc.elements().front().points[0], {23 + 4.5 * std::cos(start), 23 + 4.5 * std::sin(start)}, 1e-9);
    expectPointNear(arc.elements().back().endPoint(), {23 + 4.5 * std::cos(end), 23 + 4.5 * std::sin(end)}, 1e-9);
    const auto& head = painted.back().path.elements();
    expectPointNear(head[0].points[0], {24.5, 18.5});
    expectPointNear(head[1].points[0], {23, 17});
    expectPointNear(head[3].points[0], {23, 20.14992}, 1e-4);

    // The gap of 50° at the upper right shows the disc; the arc covers the rest of the circle.
    const Rendering image{renderIcon({32, 32}, 4, drawSettingsSiriResetFocusIcon, kGround), {0, 0}, 1};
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
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsSiriCameraIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(16, 16), kGrey, 10));      // lens centre
    EXPECT_TRUE(pixelNear(image.at(16, 10.7), kDarkGrey, 10)); // lens ring
    EXPECT_TRUE(pixelNear(image.at(7, 16), kGrey, 10));       // body
    EXPECT_TRUE(pixelNear(image.at(16, 8), kGrey, 10));       // hump
    EXPECT_TRUE(pixelNear(image.at(11, 8), kGround, 10));     // beside the hump
}

TEST_F(SiriShortcutCameraIconsTest, NothingIsDrawnWithoutGreyAContextOrRoom) {
    const std::vector<Draw> routines{drawSettingsSiriCameraIcon,          drawSettingsSiriCapturePhotoIcon,
                                     drawSettingsSiriBackCameraIcon,      drawSettingsSiriResetFocusIcon,
                                     drawSettingsSiriResetExposureIcon,   drawSettingsSiriResetWhiteBalanceIcon,
                                     drawSettingsSiriResetCurrentCameraIcon, drawSettingsSiriSelfieCameraIcon};
    for (const Draw& draw : routines) {
        EXPECT_TRUE(recordWithout("Grey", [&] { draw({0, 0, 32, 32}); })->operations().empty());
        EXPECT_TRUE(record(draw, {0, 0, 0, 32})->operations().empty());
        draw({0, 0, 32, 32});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SiriShortcutCameraIconsTest, WritesEachIconAt3x) {
    writeIconImages("siri-shortcut-camera-icons", artwork::siriShortcutCameraIcons(), kSheetGround);
}

}  // namespace
}  // namespace siri_shortcut_camera_icons_tests
