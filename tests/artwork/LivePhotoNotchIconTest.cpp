/*
 * Checks the Live Photo notch icon through recorded operations and through pixels of a rendered
 * bitmap. The recorded paths are compared in the routine's own coordinates, while the scale and
 * shift it applies are checked separately on the final transform. The pixel test therefore has to
 * undo that same transform before it can probe the rings and dots by radius.
 */
#include "artwork/LivePhotoNotchIcon.h"

#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace live_photo_notch_icon_tests {
namespace {

using namespace icon_test;

const gfx::Color kLightGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kDarkGrey(0.322, 0.337, 0.353, 1);

TEST(LivePhotoNotchIcon, RingsAndDotsFollowTheSnappedSquare) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect square, inner, middle;
    };
    // Width and height are snapped independently. In the 50 by 37 frame the 64-point edges 10 and
    // 54 scale to about 7.8 and 42.2 across, giving 8 and 42, and to about 5.8 and 31.2 down,
    // giving 6 and 31. The result is 34 by 25, so rings and dots become elliptical.
    const Case cases[] = {
        {{0, 0, 64, 64}, {10, 10, 44, 44}, {27, 27, 10, 10}, {22, 22, 20, 20}},
        {{0, 0, 50, 37}, {8, 6, 34, 25}, {21, 16, 8, 5}, {17, 13, 16, 11}},
        // The snapped offsets are added to the unsnapped origin.
        {{0.5, 0.25, 64, 64}, {10.5, 10.25, 44, 44}, {27.5, 27.25, 10, 10}, {22.5, 22.25, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record(drawNotchLivePhotoIcon, c.frame);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 2u);
        expectRectNear(strokes[0].path.bounds(), c.inner, 1e-9);
        expectRectNear(strokes[1].path.bounds(), c.middle, 1e-9);
        EXPECT_EQ(strokes[0].lineWidth, 2.5);
        EXPECT_EQ(strokes[1].lineWidth, 2);
        EXPECT_EQ(strokes[0].strokeColor, kLightGrey);
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].fillColor, kDarkGrey);
        EXPECT_TRUE(fills[0].path.usesEvenOddFillRule);
        const auto dots = subpaths(fills[0].path);
        ASSERT_EQ(dots.size(), 36u);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            SCOPED_TRACE(i);
            const gfx::Rect dot = dots[i].bounds();
            const double a = i * 10 * std::numbers::pi / 180;
            // The dots start at 3 o'clock and run clockwise, since y grows downwards. For the
            // 44-point square the dot centres lie at radius 14.08, well inside the square's edge
            // at 22.
            EXPECT_NEAR(dot.midX(), c.square.midX() + 0.32 * c.square.width() * std::cos(a), 1e-9);
            EXPECT_NEAR(dot.midY(), c.square.midY() + 0.32 * c.square.height() * std::sin(a), 1e-9);
            EXPECT_NEAR(dot.width(), 0.04 * c.square.width(), 1e-9);
            EXPECT_NEAR(dot.height(), 0.04 * c.square.height(), 1e-9);
        }
        // Scaled to 95 % first, then moved by 2.5 % of the frame in the scaled space; left so.
        const gfx::AffineTransform t = rec->ctm();
        EXPECT_DOUBLE_EQ(t.a, 0.95);
        // For the 64-point frame this is 0.95 × 1.6 = 1.52. Moving before scaling would leave 1.6
        // instead. The frame's origin plays no part in the shift.
        EXPECT_NEAR(t.tx, 0.95 * 0.025 * c.frame.width(), 1e-12);
        EXPECT_NEAR(t.ty, 0.95 * 0.025 * c.frame.height(), 1e-12);
    }
}

TEST(LivePhotoNotchIcon, RingsAndDotsDoNotTouch) {
    // The offset 1.52 and scale 0.95 are the transform found above for a 64-point frame; they must
    // change together with the routine's, or the radii below miss their targets.
    const Rendering image{renderIcon({64, 64}, 8, drawNotchLivePhotoIcon), {1.52, 1.52}, 0.95};
    // Radii about (32, 32) before the scale: inner ring 3.75 to 6.25, middle 9 to 11, dots
    // about 13.2 to 15.0; the gaps between them are clear.
    for (double r : {5.0, 10.0, 14.08}) EXPECT_GT(image.at(32 + r, 32).a, 200) << r;
    // One probe inside the inner ring, one in each of the two gaps, and one beyond the dots.
    for (double r : {2.5, 7.6, 12.1, 15.6}) EXPECT_EQ(image.at(32 + r, 32).a, 0) << r;
    EXPECT_TRUE(pixelNear(image.at(46.08, 32), kDarkGrey, 3));
    EXPECT_TRUE(pixelNear(image.at(42, 32), kLightGrey, 3));
    // Between two dots of the ring.
    const double a = 5 * std::numbers::pi / 180;
    // Half of the 10-degree step. The dot centres are about 2.46 apart and the dots 1.76 wide,
    // which leaves only about 0.35 on either side, so some alpha is allowed.
    EXPECT_LT(image.at(32 + 14.08 * std::cos(a), 32 + 14.08 * std::sin(a)).a, 60);
}

TEST(LivePhotoNotchIcon, NothingIsDrawnWithoutAContextOrRoom) {
    EXPECT_TRUE(record(drawNotchLivePhotoIcon, {0, 0, 0, 0})->operations().empty());
    drawNotchLivePhotoIcon({0, 0, 64, 64});
}

TEST(LivePhotoNotchIcon, WritesTheMarkAt3x) {
    writeIconImages("live-photo-notch-icon", artwork::livePhotoNotchIcons(), kSheetGround);
}

}  // namespace
}  // namespace live_photo_notch_icon_tests
