/*
 * Checks the Live Photo info icon in two ways: by recording the operations its routine issues for
 * a frame, and by sampling pixels of a rendered bitmap. The recording gives the geometry, two
 * stroked rings and one fill holding 36 dots, all placed in a square that is snapped relative to
 * the frame. The bitmap shows that the painted parts stay apart. The remaining tests cover an
 * empty frame, a missing context and writing the images.
 */
#include "artwork/LivePhotoInfoIcon.h"

#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace live_photo_info_icon_tests {
namespace {

using namespace icon_test;

const gfx::Color kLightGrey(0.690, 0.722, 0.753, 1.0);

TEST(LivePhotoInfoIcon, RingsSnapAndDotsTouchTheIconSquare) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect square, inner, middle;
    };
    // Each edge is rounded by itself, as an offset from the frame's origin. At width 120 the
    // 80-point edges 19 and 61 scale to 28.5 and 91.5, which round to 29 and 92, so the square is
    // 63 wide.
    const Case cases[] = {
        {{0, 0, 80, 80}, {19, 19, 42, 42}, {33.5, 33.5, 13, 13}, {26, 26, 28, 28}},
        {{0.5, 0.5, 80, 80}, {19.5, 19.5, 42, 42}, {34, 34, 13, 13}, {26.5, 26.5, 28, 28}},
        {{0, 0, 81, 81}, {19, 19, 43, 43}, {33.5, 33.5, 14, 14}, {26, 26, 29, 29}},
        {{0, 0, 100, 100}, {24, 24, 52, 52}, {41.5, 41.5, 17, 17}, {33, 33, 34, 34}},
        {{0, 0, 120, 60}, {29, 14, 63, 32}, {50.5, 25.5, 20, 9}, {40, 19, 41, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record(drawShotModeInfoLivePhotoIcon, c.frame);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 2u);
        // These are the bounds of the ring's centre line. For the 80-point frame, 33.5 less half
        // the line width of 3 is 32, so the painted edge falls on a whole point.
        expectRectNear(strokes[0].path.bounds(), c.inner, 1e-9);
        expectRectNear(strokes[1].path.bounds(), c.middle, 1e-9);
        EXPECT_EQ(strokes[0].lineWidth, 3);
        EXPECT_EQ(strokes[1].lineWidth, 2);
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].fillColor, kLightGrey);
        // The dots' outer edge is the icon square.
        expectRectNear(fills[0].path.bounds(), c.square, 1e-6);
        const auto dots = subpaths(fills[0].path);
        ASSERT_EQ(dots.size(), 36u);
        // The first dot at 12 o'clock, then clockwise.
        EXPECT_NEAR(dots[0].bounds().minY(), c.square.minY(), 1e-9);
        EXPECT_NEAR(dots[9].bounds().maxX(), c.square.maxX(), 1e-9);
        EXPECT_NEAR(dots[18].bounds().maxY(), c.square.maxY(), 1e-9);
        EXPECT_NEAR(dots[0].bounds().width(), 0.04226 * c.square.width(), 1e-9);
        // Nothing but strokes and a fill: no state is changed.
        for (const auto& op : rec->operations())
            EXPECT_TRUE(op.op == Op::stroke || op.op == Op::fill || op.op == Op::setStrokeColor ||
                        op.op == Op::setFillColor);
    }
}

TEST(LivePhotoInfoIcon, RingsAndDotsLeaveGapsBetweenThem) {
    const gfx::Bitmap image = renderIcon({80, 80}, 8, drawShotModeInfoLivePhotoIcon);
    // About (40, 40): inner ring 5 to 8, middle ring 13 to 15, dots 19.2 to 21.
    for (double r : {6.5, 14.0, 20.1}) EXPECT_TRUE(pixelNear(image.pixelAtPoint({40 + r, 40}), kLightGrey, 3)) << r;
    for (double r : {3.0, 10.5, 17.0, 21.5}) EXPECT_EQ(image.pixelAtPoint({40 + r, 40}).a, 0) << r;
    const double a = 5 * std::numbers::pi / 180;
    // Halfway between the first two dots, clockwise from 12 o'clock. Dot centres are about 3.5
    // apart and dots about 1.8 wide, so the point lies some 0.9 clear of either.
    EXPECT_LT(image.pixelAtPoint({40 + 20.1 * std::sin(a), 40 - 20.1 * std::cos(a)}).a, 40);
}

TEST(LivePhotoInfoIcon, NothingIsDrawnWithoutAContextOrRoom) {
    EXPECT_TRUE(record(drawShotModeInfoLivePhotoIcon, {5, 5, 0, 0})->operations().empty());
    // No context is current here, so the call only has to return.
    drawShotModeInfoLivePhotoIcon({0, 0, 80, 80});
}

TEST(LivePhotoInfoIcon, WritesTheMarkAt3x) {
    writeIconImages("live-photo-info-icon", artwork::livePhotoInfoIcons(), kSheetGround);
}

}  // namespace
}  // namespace live_photo_info_icon_tests
