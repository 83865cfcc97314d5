#include "artwork/FocusIcons.h"

#include "artwork/IconGeometry.h"
#include "platform/gfx/ColorCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace focus_icons_tests {
namespace {

using namespace icon_test;

const gfx::Color kGreyBright(0.5, 0.55, 0.6, 1);
const gfx::Color kCyan(0.2, 0.6, 1.0, 1);
const gfx::Color kWhite = gfx::Color::white();
const gfx::Color kGround(0.08, 0.08, 0.1, 1);

struct Routine {
    const char* name;
    FrameRoutine draw;
    bool strip;
    bool heightFeedsX;        // translation x from the frame's height (strip near and far)
    const char* assetColour;  // the asset colour it cannot draw without, if any
};

const std::vector<Routine>& routines() {
    static const std::vector<Routine> all = {
        {"strip near", drawControlStripFocusNearIcon, true, true, "GreyBright"},
        {"preview near", drawPreviewButtonFocusNearIcon, false, false, nullptr},
        {"strip far", drawControlStripFocusFarIcon, true, true, "GreyBright"},
        {"preview far", drawPreviewButtonFocusFarIcon, false, false, nullptr},
        {"strip magnifier", [](const gfx::Rect& f) { drawControlStripFocusMagnifierIcon(f, 2, 1); },
         true, false, "GreyBright"},
        {"preview magnifier",
         [](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }, false, false,
         nullptr},
        {"strip peaking", drawControlStripFocusPeakingIcon, true, false, "Cyan"},
        {"preview peaking", drawPreviewButtonFocusPeakingIcon, false, false, "Cyan"},
    };
    return all;
}

class FocusIconsTest : public CatalogColoursTest {
protected:
    FocusIconsTest() : CatalogColoursTest({{"GreyBright", kGreyBright}, {"Cyan", kCyan}}) {}

    // The icon in a 40 × 40 box at (0, 0), over a dark ground or on a clear image, read through
    // its pre-transform (2.8 + 0.86 p).
    static Rendering render(const FrameRoutine& draw) {
        return {renderIcon({40, 40}, 3, draw, kGround), {2.8, 2.8}, 0.86};
    }
    static Rendering renderBare(const FrameRoutine& draw, double scale) {
        return {renderIcon({40, 40}, scale, draw), {2.8, 2.8}, 0.86};
    }
};

TEST_F(FocusIconsTest, PreTransformTranslatesBySevenPercentThenScalesAndIsLeftInForce) {
    // A non-square frame tells the width and height sources apart.
    for (const gfx::Rect frame : {gfx::Rect(0, 0, 40, 40), gfx::Rect(5, 3, 60, 30)}) {
        for (const Routine& routine : routines()) {
            SCOPED_TRACE(std::string(routine.name) + " in " + ::testing::PrintToString(frame));
            auto rec = record(routine.draw, frame);
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 2u);
            const double tx = 0.07 * (routine.heightFeedsX ? frame.height() : frame.width());
            const double ty = 0.07 * frame.width();
            EXPECT_EQ(ops[0].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[0].x, tx);
            EXPECT_DOUBLE_EQ(ops[0].y, ty);
            EXPECT_EQ(ops[1].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[1].x, 0.86);
            EXPECT_DOUBLE_EQ(ops[1].y, 0.86);
            // No state is saved, and the transform stays: a point p lands at t + 0.86 p.
            EXPECT_TRUE(rec->operations(Op::save).empty());
            EXPECT_EQ(rec->gStateDepth(), 0);
            const gfx::Point p = rec->ctm().apply({10, 20});
            EXPECT_NEAR(p.x, tx + 8.6, 1e-9);
            EXPECT_NEAR(p.y, ty + 17.2, 1e-9);
        }
    }
}

TEST_F(FocusIconsTest, StripPaintsInGreyBrightAndPreviewInWhite) {
    for (const Routine& routine : routines()) {
        if (std::string(routine.name).find("peaking") != std::string::npos) continue;
        SCOPED_TRACE(routine.name);
        auto rec = record(routine.draw, {0, 0, 40, 40});
        const gfx::Color expected = routine.strip ? kGreyBright : kWhite;
        const auto ops = paints(*rec);
        ASSERT_FALSE(ops.empty());
        for (const auto& op : ops)
            EXPECT_EQ(op.op == Op::fill ? op.fillColor : op.strokeColor, expected);
    }
}

TEST_F(FocusIconsTest, FocusNearIsTwoLeavesAndABloomEachFilledThenStroked) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect bloom, leftLeaf, rightLeaf;
    };
    const Case cases[] = {
        // Three-quarter edges put the bloom's top and bottom on n + 0.75.
        {{0, 0, 40, 40}, {16, 10.75, 8, 8}, {10.75, 20.25, 7, 7}, {22.25, 20.25, 7, 7}},
        // A box at x = 0.5: snapped sides on half points, the oval 9 wide.
        {{0.5, 0, 41, 41},
         {16.5, 10.75, 9, 8},
         {11.51875, 20.75625, 7.175, 7.175},
         {23.30625, 20.75625, 7.175, 7.175}},
    };
    for (const Case& c : cases) {
        for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusNearIcon),
                                         FrameRoutine(drawPreviewButtonFocusNearIcon)}) {
            SCOPED_TRACE(::testing::PrintToString(c.frame));
            auto rec = record(draw, c.frame);
            const auto ops = paints(*rec);
            ASSERT_EQ(ops.size(), 6u);
            const gfx::Rect expected[] = {c.leftLeaf, c.rightLeaf, c.bloom};
            for (int shape = 0; shape < 3; ++shape) {
                EXPECT_EQ(ops[2 * shape].op, Op::fill);
                EXPECT_EQ(ops[2 * shape + 1].op, Op::stroke);
                EXPECT_DOUBLE_EQ(ops[2 * shape + 1].lineWidth, 1.5);
                expectRectNear(ops[2 * shape].path.bounds(), expected[shape], 1e-4);
            }
            // The leaves are pointed: each runs from its outer tip to its inner tip.
            const auto& leaf = ops[0].path;
            EXPECT_TRUE(leaf.contains(artwork::freePoint(c.frame, 0.35625, 0.59375)));
        }
    }
}

TEST_F(FocusIconsTest, FocusFarPeaksStandOnTheGroupBaseWithAGapBetweenThem) {
    for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusFarIcon),
                                     FrameRoutine(drawPreviewButtonFocusFarIcon)}) {
        auto rec = record(draw, {0, 0, 40, 40});
        const auto ops = paints(*rec);
        ASSERT_EQ(ops.size(), 2u);
        // G is (7, 10, 26 × 18): both peaks stand on y = 28.
        const gfx::Rect large = ops[0].path.bounds();
        const gfx::Rect small = ops[1].path.bounds();
        EXPECT_EQ(ops[0].op, Op::fill);
        EXPECT_EQ(ops[1].op, Op::fill);
        EXPECT_NEAR(large.maxY(), 28, 1e-9);
        EXPECT_NEAR(small.maxY(), 28, 1e-9);
        // The rounded summit and outer corners reach G's top, left and right edges.
        EXPECT_NEAR(large.minY(), 10, 0.01);
        EXPECT_NEAR(large.minX(), 7, 0.01);
        EXPECT_NEAR(small.maxX(), 33, 0.01);
        EXPECT_NEAR(small.minY(), 10 + 18 * 0.44444, 0.01);
    }
    // The narrow gap between the large peak's cut edge and the small peak's left flank.
    const Rendering image = render(drawPreviewButtonFocusFarIcon);
    auto g = [&](double fx, double fy) { return image.at(7 + 26 * fx, 10 + 18 * fy); };
    EXPECT_TRUE(pixelNear(g(0.3, 0.8), kWhite, 6));
    EXPECT_TRUE(pixelNear(g(0.75, 0.8), kWhite, 6));
    EXPECT_FALSE(pixelNear(g(0.5435, 0.8), kWhite, 60));
}

// The two peaks' outlines in G (7, 10, 26 x 18): their points in order, and how many lines and
// curves join them (large: ten points, two curves; small: seven points, three lines, four curves).
TEST_F(FocusIconsTest, FocusFarPeaksFollowTheirOutlines) {
    auto rec = record(drawControlStripFocusFarIcon, {0, 0, 40, 40});
    const auto ops = paints(*rec);
    ASSERT_EQ(ops.size(), 2u);
    auto g = [](double fx, double fy) { return gfx::Point{7 + 26 * fx, 10 + 18 * fy}; };
    auto count = [](const gfx::Path& path, gfx::PathElementType type) {
        return std::count_if(path.elements().begin(), path.elements().end(), [&](const auto& e) { return e.type == type; });
    };
    const gfx::Path& large = ops[0].path;
    EXPECT_EQ(count(large, gfx::PathElementType::curveTo), 2);
    EXPECT_EQ(count(large, gfx::PathElementType::lineTo) + count(large, gfx::PathElementType::curveTo) + 1, 10);
    expectPointsInOrder(large, {g(0.40617, 1), g(0.03852, 1), g(-0.0101, 0.95201), g(0.00591, 0.915), g(0.39048, 0.02611),
                                g(0.40557, -0.00877), g(0.44074, -0.00869), g(0.45576, 0.02626), g(0.62882, 0.42904),
                                g(0.64152, 0.45667), g(0.6287, 0.4879), g(0.41719, 0.97401), g(0.40617, 1)});
    const gfx::Path& small = ops[1].path;
    EXPECT_EQ(count(small, gfx::PathElementType::curveTo), 4);
    EXPECT_EQ(count(small, gfx::PathElementType::lineTo), 3);
    expectPointsInOrder(small, {g(0.73659, 0.47056), g(0.75166, 0.43574), g(0.78674, 0.43574), g(0.80181, 0.47056),
                                g(0.99409, 0.915), g(0.96148, 1), g(0.57691, 1), g(0.50769, 1), g(0.5443, 0.915),
                                g(0.73659, 0.47056)});
}

TEST_F(FocusIconsTest, MagnifierRingIsAnEvenOddBandAndThePlusHasRoundEnds) {
    auto rec = record([] { drawPreviewButtonFocusMagnifierIcon({0, 0, 40, 40}, 3, 0.5); });
    const auto ops = paints(*rec);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].op, Op::fill);
    EXPECT_TRUE(ops[0].path.usesEvenOddFillRule);
    EXPECT_EQ(ops[0].path.subpathCount(), 2u);
    expectRectNear(ops[0].path.bounds(), {10, 10, 20, 20}, 1e-3);
    EXPECT_EQ(ops[1].op, Op::stroke);
    EXPECT_DOUBLE_EQ(ops[1].lineWidth, 0.5);  // secondLineWidth
    for (int bar : {2, 3}) {
        EXPECT_EQ(ops[bar].op, Op::stroke);
        EXPECT_DOUBLE_EQ(ops[bar].lineWidth, 3);  // lineWidth
        EXPECT_EQ(ops[bar].path.lineJoinStyle, gfx::LineJoin::round);
    }
    // Each bar is 9 long from end point to end point.
    expectRectNear(ops[2].path.bounds(), {15.5, 20, 9, 0});
    expectRectNear(ops[3].path.bounds(), {20, 15.5, 0, 9});

    const Rendering image =
        renderBare([](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }, 10);
    auto painted = [&](double x, double y) { return image.at(x, y).a > 200; };
    auto clear = [&](double x, double y) { return image.at(x, y).a < 30; };
    EXPECT_TRUE(painted(20, 10.5));    // on the ring, between radius 9 and 10
    EXPECT_TRUE(painted(29.6, 29.6));  // the squared lower-right corner
    EXPECT_TRUE(clear(10.4, 29.6));    // outside the round lower-left quarter
    EXPECT_TRUE(clear(16, 16));        // inside the ring, off the plus
    EXPECT_TRUE(painted(24.9, 20));    // a round end reaches past the bar's end point
    EXPECT_TRUE(clear(25.3, 20.85));   // but is round: a square end would cover this
}

TEST_F(FocusIconsTest, FocusPeakingIsAnEyeInCyanTonesInARoundedFrame) {
    for (const FrameRoutine& draw : {FrameRoutine(drawControlStripFocusPeakingIcon),
                                     FrameRoutine(drawPreviewButtonFocusPeakingIcon)}) {
        auto rec = record(draw, {0, 0, 40, 40});
        const auto ops = paints(*rec);
        ASSERT_EQ(ops.size(), 5u);
        // Cyan (0.2, 0.6, 1.0, 1): the dark tone keeps 0.6 of it, the deep tone 0.2.
        EXPECT_EQ(ops[0].op, Op::stroke);
        expectRectNear(ops[0].path.bounds(), {9, 9, 22, 22});
        EXPECT_DOUBLE_EQ(ops[0].lineWidth, 2);
        expectColor(ops[0].strokeColor, 0.12, 0.36, 0.6, 1);

        EXPECT_EQ(ops[1].op, Op::fill);
        expectColor(ops[1].fillColor, 0.04, 0.12, 0.2, 1);
        EXPECT_EQ(ops[2].op, Op::stroke);
        EXPECT_EQ(ops[2].strokeColor, kWhite);
        EXPECT_DOUBLE_EQ(ops[2].lineWidth, 2);
        EXPECT_EQ(ops[2].path.lineJoinStyle, gfx::LineJoin::round);
        const auto& eye = ops[1].path.elements();
        ASSERT_GE(eye.size(), 5u);
        EXPECT_NEAR(eye[0].endPoint().x, 20, 1e-9);
        EXPECT_NEAR(eye[0].endPoint().y, 13.00004, 1e-9);
        EXPECT_NEAR(eye[2].endPoint().y, 26.99996, 1e-9);
        expectRectNear(ops[1].path.bounds(), {8, 13.00004, 24, 13.99992}, 1e-3);

        EXPECT_EQ(ops[3].op, Op::fill);
        expectRectNear(ops[3].path.bounds(), {14, 14, 12, 12});
        EXPECT_EQ(ops[3].fillColor, kCyan);
        EXPECT_EQ(ops[4].op, Op::fill);
        expectRectNear(ops[4].path.bounds(), {16, 16, 8, 8});
        expectColor(ops[4].fillColor, 0.12, 0.36, 0.6, 1);
    }
    // The two twins are the same picture.
    expectSameDrawing(*record([] { drawControlStripFocusPeakingIcon({3, 4, 50, 44}); }),
                      *record([] { drawPreviewButtonFocusPeakingIcon({3, 4, 50, 44}); }));
}

TEST_F(FocusIconsTest, NoContextOrAMissingColourDrawsNothing) {
    for (const Routine& routine : routines()) {
        SCOPED_TRACE(routine.name);
        routine.draw({0, 0, 40, 40});  // no current context: nothing happens
        for (const char* name : {"GreyBright", "Cyan"}) {
            auto rec = recordWithout(name, [&] { routine.draw({0, 0, 40, 40}); });
            const bool needed = routine.assetColour && std::string(routine.assetColour) == name;
            if (needed)
                EXPECT_TRUE(rec->operations().empty()) << "without " << name;
            else
                EXPECT_FALSE(paints(*rec).empty()) << "without " << name;
        }
    }
}

TEST_F(FocusIconsTest, WritesEveryIconAtThreeTimes) {
    gfx::ColorCatalog::shared().reset();  // the catalogue's own colours
    const auto icons = artwork::focusIcons();
    ASSERT_EQ(icons.size(), 8u);
    const auto images = writeIconImages("focus-icons", icons, kSheetGround);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].designSize, (gfx::Size{40, 40}));
        // A good part of the box is drawn over the ground.
        const gfx::Bitmap& image = images[i];
        int drawn = 0;
        for (int y = 0; y < image.pixelHeight(); ++y)
            for (int x = 0; x < image.pixelWidth(); ++x)
                if (!pixelNear(image.pixel(x, y), kSheetGround, 2)) ++drawn;
        EXPECT_GT(drawn, image.pixelWidth() * image.pixelHeight() / 20) << icons[i].name;
    }
}

}  // namespace
}  // namespace focus_icons_tests
