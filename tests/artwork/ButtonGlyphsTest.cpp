#include "artwork/ButtonGlyphs.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace button_glyphs_tests {
namespace {

using namespace icon_test;

TEST(AspectFitRect, ScalesUniformlyAndCentresInTheTarget) {
    struct Case {
        gfx::Rect rect;
        gfx::Rect target;
        gfx::Rect fitted;
    };
    const Case cases[] = {
        {{0, 0, 24, 24}, {0, 0, 24, 24}, {0, 0, 24, 24}},     // equal: unchanged
        {{0, 0, 24, 24}, {0, 0, 0, 0}, {0, 0, 24, 24}},       // zero target: unchanged
        {{3, 4, 10, 20}, {0, 0, 0, 0}, {3, 4, 10, 20}},
        {{0, 0, 24, 24}, {5, 5, 0, 0}, {5, 5, 0, 0}},         // zero size away from the origin
        {{0, 0, 24, 24}, {0, 0, 0, 40}, {0, 20, 0, 0}},       // zero width only: scale 0
        {{24, 0, -24, 24}, {0, 0, 48, 48}, {0, 0, 48, 48}},   // negative width comes out positive
        {{0, 0, 24, 24}, {0, 0, 40, 20}, {10, 0, 20, 20}},
        {{0, 0, 24, 24}, {0, 0, 20, 40}, {0, 10, 20, 20}},
        {{5, 5, 24, 24}, {0, 0, 48, 48}, {0, 0, 48, 48}},     // the origin plays no part
        {{0, 0, 24, 24}, {100, 50, 48, 32}, {108, 50, 32, 32}},
        {{0, 0, 24, 12}, {0, 0, 48, 48}, {0, 12, 48, 24}},
        {{0, 0, 24, 24}, {48, 48, -48, -48}, {0, 0, 48, 48}},  // a target given backwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.rect) + " into " + testing::PrintToString(c.target));
        const gfx::Rect fitted = aspectFitRect(c.rect, c.target);
        EXPECT_DOUBLE_EQ(fitted.origin.x, c.fitted.origin.x);
        EXPECT_DOUBLE_EQ(fitted.origin.y, c.fitted.origin.y);
        EXPECT_DOUBLE_EQ(fitted.size.width, c.fitted.size.width);
        EXPECT_DOUBLE_EQ(fitted.size.height, c.fitted.size.height);
    }
    // A rectangle with no area has no finite ratio; the result is then not a usable rectangle.
    const gfx::Rect empty = aspectFitRect({0, 0, 0, 0}, {0, 0, 10, 10});
    EXPECT_TRUE(std::isnan(empty.size.width));
}

TEST(ButtonGlyphs, EditorMarkIsFittedInsideOneSaveRestore) {
    struct Case {
        gfx::Rect frame;
        double scale;
        gfx::Point origin;
        gfx::Rect mark;  // where the peaks land
    };
    const Case cases[] = {
        {{0, 0, 32, 32}, 4.0 / 3, {0, 0}, {0.33, 5.33, 31.33, 19.56}},
        {{0, 0, 40, 40}, 5.0 / 3, {0, 0}, {0.42, 6.67, 39.17, 24.45}},
        {{0, 0, 40, 20}, 5.0 / 6, {10, 0}, {10.21, 3.33, 19.58, 12.22}},
        // The zero frame leaves the design square as it is: the mark at its design size.
        {{0, 0, 0, 0}, 1, {0, 0}, {0.25, 4.0, 23.5, 14.67}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record(drawRederezoIcon, c.frame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 5u);
        EXPECT_EQ(ops.front().op, Op::save);
        EXPECT_EQ(ops[1].op, Op::translate);
        EXPECT_EQ(ops[1].x, c.origin.x);
        EXPECT_EQ(ops[1].y, c.origin.y);
        EXPECT_EQ(ops[2].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[2].x, c.scale);
        EXPECT_DOUBLE_EQ(ops[2].y, c.scale);
        EXPECT_EQ(ops.back().op, Op::restore);
        // The caller's drawing is neither moved nor scaled afterwards.
        EXPECT_TRUE(rec->ctm().isIdentity());
        EXPECT_EQ(rec->gStateDepth(), 0);

        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].fillColor, gfx::Color(1, 1, 1, 1));
        EXPECT_TRUE(fills[0].path.usesEvenOddFillRule);
        EXPECT_EQ(fills[0].path.subpathCount(), 2u);
        expectEdgesNear(fills[0].devicePath.bounds(), c.mark, 0.02);
    }
}

TEST(ButtonGlyphs, EditorMarkWithNoScaleDrawsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const gfx::Rect frames[] = {{5, 5, 0, 0}, {0, 0, 0, 40}, {0, 0, 40, 0}, {0, 0, nan, 32},
                                {nan, 0, 32, 32}};
    for (const gfx::Rect& frame : frames) {
        SCOPED_TRACE(testing::PrintToString(frame));
        auto rec = record(drawRederezoIcon, frame);
        EXPECT_TRUE(rec->operations().empty());
    }
}

TEST(ButtonGlyphs, EditorMarkShowsTwoPeaksApart) {
    auto rec = record(drawRederezoIcon, {0, 0, 24, 24});
    const gfx::Path peaks = rec->operations(Op::fill).at(0).path;
    // Apexes at 8.41 and 18.5, base line 18.67.
    EXPECT_TRUE(peaks.contains({8.41, 4.3}));
    EXPECT_FALSE(peaks.contains({8.41, 3.8}));
    EXPECT_TRUE(peaks.contains({18.5, 9.6}));
    EXPECT_FALSE(peaks.contains({18.5, 9.1}));
    EXPECT_TRUE(peaks.contains({12, 18.5}));
    EXPECT_FALSE(peaks.contains({12, 18.8}));
    // The gap between the large peak's right flank and the small peak's cut: about 1.35 wide,
    // running parallel to the flank, at 60 degrees.
    for (double y : {14.0, 15.0, 16.0, 17.0}) {
        double x = 10;
        while (peaks.contains({x, y})) x += 0.01;     // the large peak's flank
        const double gapStart = x;
        while (!peaks.contains({x, y}) && x < 24) x += 0.01;
        const double horizontalGap = x - gapStart;
        EXPECT_NEAR(horizontalGap * std::sin(60.5 * M_PI / 180), 1.35, 0.05) << y;
    }
}

TEST(ButtonGlyphs, CameraBodyKeepsItsOpeningsOpen) {
    auto rec = record(drawCloseButtonIcon, {0, 0, 32, 32});
    const auto painted = paints(*rec);
    ASSERT_EQ(painted.size(), 3u);
    for (const auto& op : painted) {
        EXPECT_EQ(op.op, Op::fill);
        EXPECT_EQ(op.fillColor, gfx::Color::label().resolved());
        EXPECT_FALSE(op.path.usesEvenOddFillRule);
    }
    const gfx::Path body = painted[0].path;
    EXPECT_EQ(body.subpathCount(), 3u);
    expectEdgesNear(body.bounds(), {3, 6, 26, 20}, 1e-3);
    // Nonzero rule, and still open: the openings run against the body.
    EXPECT_FALSE(body.contains({25, 13}));   // window
    EXPECT_FALSE(body.contains({16, 17}));   // lens opening
    EXPECT_FALSE(body.contains({16, 10.2}));
    EXPECT_TRUE(body.contains({16, 9.8}));
    EXPECT_TRUE(body.contains({16, 6.2}));   // housing
    EXPECT_FALSE(body.contains({10, 6.5}));  // beside the housing, above the shoulder
    EXPECT_TRUE(body.contains({4, 20}));
    EXPECT_FALSE(body.contains({3.2, 9.2})); // the rounded corner

    const gfx::Bitmap image = renderIcon({32, 32}, 4, drawCloseButtonIcon);
    EXPECT_EQ(image.pixelAtPoint({16, 17}).a, 255);    // the lens disc
    EXPECT_EQ(image.pixelAtPoint({16, 10.75}).a, 0);   // the clear ring round it
    EXPECT_EQ(image.pixelAtPoint({25, 13}).a, 0);      // the window
    EXPECT_EQ(image.pixelAtPoint({7, 7.25}).a, 255);   // the bar
    EXPECT_EQ(image.pixelAtPoint({7, 8.6}).a, 0);      // floating above the shoulder
    EXPECT_EQ(image.pixelAtPoint({5, 20}).a, 255);
}

TEST(ButtonGlyphs, BinSlotsStayOpen) {
    auto rec = record(drawDeleteButtonIcon, {0, 0, 32, 32});
    const auto painted = paints(*rec);
    ASSERT_EQ(painted.size(), 3u);
    for (const auto& op : painted) {
        EXPECT_EQ(op.op, Op::fill);
        EXPECT_EQ(op.fillColor, gfx::Color(1, 1, 1, 1));
        EXPECT_FALSE(op.path.usesEvenOddFillRule);
    }
    const gfx::Path body = painted[0].path;
    EXPECT_EQ(body.subpathCount(), 4u);
    expectEdgesNear(body.bounds(), {8, 7, 16, 20}, 1e-3);
    for (double x : {19.75, 16.0, 12.25}) {
        EXPECT_FALSE(body.contains({x, 16})) << x;
        EXPECT_FALSE(body.contains({x, 8.2})) << x;
    }
    for (double x : {9.5, 14.1, 17.9, 22.4}) EXPECT_TRUE(body.contains({x, 16})) << x;
    EXPECT_TRUE(body.contains({16, 7.5}));    // above the slots
    EXPECT_TRUE(body.contains({16, 26.5}));   // below them
    EXPECT_FALSE(body.contains({8.5, 26.5}));  // the rounded bottom corner
}

TEST(ButtonGlyphs, BoxesSnapEdgeByEdge) {
    struct Case {
        const char* what;
        FrameRoutine draw;
        std::size_t layer;
        gfx::Rect frame;
        gfx::Rect box;
    };
    const auto close = [](const gfx::Rect& f) { drawCloseButtonIcon(f); };
    const auto bin = [](const gfx::Rect& f) { drawDeleteButtonIcon(f); };
    const auto map = [](const gfx::Rect& f) { drawMapLocationIcon(f); };
    const Case cases[] = {
        {"bar", close, 1, {0, 0, 32, 32}, {5, 6.5, 4, 1.5}},
        {"lens disc", close, 2, {0, 0, 32, 32}, {10.5, 11.5, 11, 11}},
        {"lens disc", close, 2, {0, 0, 40, 40}, {13.5, 14.5, 13, 14}},
        {"lid", bin, 1, {0, 0, 32, 32}, {6.5, 5, 19, 2}},
        {"lid", bin, 1, {0, 0, 48, 48}, {9.5, 8, 29, 3}},
        {"handle", bin, 2, {0, 0, 32, 32}, {13, 2, 6, 2}},
        {"handle", bin, 2, {0, 0, 48, 48}, {20, 3, 9, 3}},
        {"rim", map, 2, {0, 0, 48, 48}, {4, 4, 40, 40}},
        {"rim", map, 2, {0, 0, 32, 32}, {3, 3, 26, 26}},
        {"disc", map, 3, {0, 0, 48, 48}, {8, 8, 32, 32}},
        {"disc", map, 3, {0, 0, 32, 32}, {5, 5, 22, 22}},
        {"disc", map, 3, {0.5, 0.25, 48, 48}, {8.5, 8.25, 32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " in " + testing::PrintToString(c.frame));
        auto rec = record(c.draw, c.frame);
        const auto painted = paints(*rec);
        ASSERT_GT(painted.size(), c.layer);
        EXPECT_EQ(painted[c.layer].path.bounds(), c.box);
    }
    // At 40 the camera's lens opening keeps its free edges: x 11.25 to 28.75, y 12.5 to 30.
    auto rec = record(drawCloseButtonIcon, {0, 0, 40, 40});
    const gfx::Path body = paints(*rec).at(0).path;
    EXPECT_FALSE(body.contains({11.4, 21.25}));
    EXPECT_TRUE(body.contains({11.1, 21.25}));
    EXPECT_FALSE(body.contains({20, 12.7}));
    EXPECT_TRUE(body.contains({20, 12.3}));
    // The bar's radius is half its height, whatever the frame.
    EXPECT_EQ(paints(*rec).at(1).path, gfx::Path::roundedRect({6, 8.5, 5, 1.5}, 0.75));
}

TEST(ButtonGlyphs, MapLocationLayers) {
    auto rec = record(drawMapLocationIcon, {0, 0, 48, 48});
    const auto painted = paints(*rec);
    ASSERT_EQ(painted.size(), 6u);
    const gfx::Color grey(0.565, 0.596, 0.627, 1);
    const gfx::Color white = gfx::Color::white();

    EXPECT_EQ(painted[0].op, Op::fill);
    EXPECT_EQ(painted[0].fillColor, grey.withAlphaComponent(0.2));
    EXPECT_EQ(painted[1].op, Op::stroke);
    EXPECT_EQ(painted[1].strokeColor, grey);
    EXPECT_EQ(painted[1].lineWidth, 2);
    EXPECT_EQ(painted[1].path.lineJoinStyle, gfx::LineJoin::miter);
    EXPECT_EQ(painted[0].path.elements(), painted[1].path.elements());
    EXPECT_EQ(painted[2].op, Op::stroke);
    EXPECT_EQ(painted[2].strokeColor, grey);
    EXPECT_EQ(painted[2].lineWidth, 2);
    EXPECT_EQ(painted[3].op, Op::fill);
    EXPECT_EQ(painted[3].fillColor, gfx::Color(0, 0.478, 1, 1));
    EXPECT_EQ(painted[4].op, Op::fill);
    EXPECT_EQ(painted[4].fillColor, white);
    EXPECT_TRUE(painted[4].path.usesEvenOddFillRule);
    EXPECT_EQ(painted[5].op, Op::stroke);
    EXPECT_EQ(painted[5].strokeColor, white);
    EXPECT_EQ(painted[5].lineWidth, 1);
    EXPECT_EQ(painted[5].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(painted[4].path.elements(), painted[5].path.elements());
    for (const auto& op : rec->operations()) EXPECT_TRUE(op.ctm.isIdentity());

    // The pieces: three outlines within the disc of radius 20, the bands taken out.
    const gfx::Path pieces = painted[0].path;
    EXPECT_EQ(pieces.subpathCount(), 3u);
    expectEdgesNear(pieces.bounds(), {4, 4.63, 39.37, 38.73}, 0.02);
    EXPECT_TRUE(pieces.contains({10, 24}));
    EXPECT_FALSE(pieces.contains({24, 6}));    // the upright band
    EXPECT_FALSE(pieces.contains({24, 42}));
    EXPECT_FALSE(pieces.contains({40, 24}));   // the level band
    EXPECT_TRUE(pieces.contains({35, 10}));
    EXPECT_TRUE(pieces.contains({35, 38}));
    // The arrow: tip, feet and notch.
    expectEdgesNear(painted[4].path.bounds(), {17, 13, 14, 20}, 1e-3);
    EXPECT_FALSE(painted[4].path.contains({24, 30}));  // below the notch
    EXPECT_TRUE(painted[4].path.contains({24, 24}));

    const gfx::Bitmap image = renderIcon({48, 48}, 4, drawMapLocationIcon);
    auto px = [&](double x, double y) { return image.pixelAtPoint({x, y}); };
    EXPECT_EQ(px(24, 22), (gfx::RGBA8{255, 255, 255, 255}));      // the arrow
    EXPECT_EQ(px(24, 30).b, 255);                                  // the disc under the notch
    EXPECT_EQ(px(24, 30).r, 0);
    EXPECT_NEAR(px(6.5, 24).a, 51, 3);                             // the map ring, translucent
    EXPECT_EQ(px(24, 5.5).a, 0);                                   // the band at the top
    EXPECT_EQ(px(1, 24).a, 0);
}

TEST(ButtonGlyphs, WithoutAContextNothingHappens) {
    drawCloseButtonIcon({0, 0, 32, 32});
    drawDeleteButtonIcon({0, 0, 32, 32});
    drawMapLocationIcon({0, 0, 48, 48});
    drawRederezoIcon({0, 0, 32, 32});
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(ButtonGlyphs, WritesTheGlyphsAt3x) {
    // On a mid grey, so that both the white glyphs and the camera in the label colour show.
    const auto images = writeIconImages("button-glyphs", artwork::buttonGlyphIcons(),
                                        gfx::Color(0.45, 0.45, 0.45, 1));
    EXPECT_EQ(images.size(), 5u);
}

}  // namespace
}  // namespace button_glyphs_tests
