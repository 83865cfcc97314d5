/*
 * Checks the quick guide's button pictures mainly by recording their drawing operations and
 * comparing colours, line settings and geometry with known values. A recorded operation gives its
 * shape twice: path holds the routine's own coordinates, devicePath the same shape after the
 * transform in ctm, so each expectation has to be read in the right one. The exposure test also
 * renders pixels, because what an even-odd fill leaves open shows only there. Fills are picked by
 * index, which makes the painting order part of what is tested: background first, then the glyph's
 * parts.
 */
#include "artwork/QuickGuideButtons.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/DeviceUnderTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quick_guide_buttons_tests {
namespace {

using namespace icon_test;

const gfx::Color kOrange(1, 0.5, 0, 1);
const gfx::Color kYellow(1.0, 0.733, 0.133, 1.0);
// A fifth of kYellow in each channel, at full opacity: 0.2 · 0.733 = 0.1466 and 0.2 · 0.133 =
// 0.0266. A change to the yellow has to be carried over here by hand, and to the literal values in
// the control pictures test.
const gfx::Color kDarkYellow(0.2, 0.1466, 0.0266, 1);

// Supplies the catalogue colour that the quick settings picture needs. The name must match the one
// passed to recordWithout in the test for a missing colour.
class QuickGuideButtons : public CatalogColoursTest {
protected:
    QuickGuideButtons() : CatalogColoursTest({{"Orange", kOrange}}) {}
};

// The expected points are on the image, after the inset 6.4 + 0.8 p. The first chevron's tip at
// (25, 32) in the routine lands at 6.4 + 20 = 26.4 across and 6.4 + 25.6 = 32 down. The second is
// the first mirrored about the middle: 64 - 26.4 = 37.6.
TEST_F(QuickGuideButtons, ChevronsAreInsetToEightyPercentWithRoundTurns) {
    struct Case {
        FrameRoutine draw;
        std::vector<gfx::Point> device;  // P1, tip, P3 on the 64 x 64 image
    };
    const Case cases[] = {
        {drawOnboardingPrevButtonIcon, {{34.4, 40.8}, {26.4, 32.0}, {34.4, 23.2}}},
        {drawOnboardingNextButtonIcon, {{29.6, 40.8}, {37.6, 32.0}, {29.6, 23.2}}},
    };
    for (const Case& c : cases) {
        auto rec = record(c.draw, {0, 0, 64, 64});
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 1u);
        const auto& s = strokes[0];
        EXPECT_EQ(s.strokeColor, gfx::Color(1, 1, 1, 0.5));
        EXPECT_EQ(s.lineWidth, 3);
        // The path runs back over itself, so its two ends are turns rather than open ends. That
        // makes the round join, not the butt cap, what rounds them; an open path with these
        // settings would end square.
        EXPECT_EQ(s.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(s.path.lineCapStyle, gfx::LineCap::butt);
        const auto& e = s.devicePath.elements();
        ASSERT_EQ(e.size(), 6u);  // P1, tip, P3, tip, P1, close
        // Only the way out is compared, P1, tip and P3; the count above and the close below cover
        // the way back.
        for (std::size_t i = 0; i < 3; ++i) expectPointNear(e[i].points[0], c.device[i], 0.05);
        EXPECT_EQ(e.back().type, gfx::PathElementType::closeSubpath);
    }
}

TEST_F(QuickGuideButtons, CloseCrossIsOneStrokeOfTwoBarsThatTurnBackOnThemselves) {
    auto rec = record(drawOnboardingCloseButtonIcon, {0, 0, 64, 64});
    const auto strokes = rec->operations(Op::stroke);
    // The count matters because the colour is half opaque. Two separate strokes would paint the
    // crossing twice and leave it 1 - 0.5 · 0.5 = 0.75 opaque, a visible spot in the middle.
    ASSERT_EQ(strokes.size(), 1u);
    const auto& s = strokes[0];
    EXPECT_EQ(s.strokeColor, gfx::Color(1, 1, 1, 0.5));
    EXPECT_EQ(s.lineWidth, 3);
    EXPECT_EQ(s.path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(s.path.lineCapStyle, gfx::LineCap::butt);
    // In the square from 24 to 40: bottom-right to top-left and back, then bottom-left to
    // top-right and back, each closed.
    const gfx::Point expected[] = {{40, 40}, {24, 24}, {40, 40}, {24, 40}, {40, 24}, {24, 40}};
    const auto& e = s.path.elements();
    ASSERT_EQ(e.size(), 8u);
    // Each bar takes four elements, three points and a close, but only three entries in expected.
    // For the second bar's turn, bar = 1 and i = 1 compare e[5] with expected[4], (40, 24).
    for (std::size_t bar = 0; bar < 2; ++bar) {
        for (std::size_t i = 0; i < 3; ++i)
            expectPointNear(e[bar * 4 + i].endPoint(), expected[bar * 3 + i], 1e-9);
        EXPECT_EQ(e[bar * 4 + 3].type, gfx::PathElementType::closeSubpath);
    }
    // Under the inset the cross lands at 6.4 + 0.8 p: 25.6 to 38.4 on the image.
    expectEdgesNear(s.devicePath.bounds(), {25.6, 25.6, 12.8, 12.8}, 1e-9);
}

// A frame that isn't square tells the two dimensions apart: both offsets are 0.1 · 60 = 6, where a
// tenth of the height would give 8 down.
TEST_F(QuickGuideButtons, TallFramesAreInsetByATenthOfTheirWidth) {
    auto rec = record(drawOnboardingFocusButton, {0, 0, 60, 80});
    const gfx::AffineTransform t = rec->operations(Op::stroke).at(0).ctm;
    EXPECT_DOUBLE_EQ(t.tx, 6);
    EXPECT_DOUBLE_EQ(t.ty, 6);
    EXPECT_DOUBLE_EQ(t.a, 0.8);
    // The layout square stretches with the height: 15 to 45 across, 20 to 60 down.
    const gfx::Rect outline = rec->operations(Op::stroke).at(0).path.bounds();
    EXPECT_NEAR(outline.minY(), 20 + 40 * 0.03125, 1e-6);
    EXPECT_NEAR(outline.maxY(), 20 + 40 * 0.96875, 1e-6);
    // The glyph's centre sits above the frame's.
    EXPECT_LT(rec->operations(Op::stroke).at(0).devicePath.bounds().midY(), 40);
}

TEST_F(QuickGuideButtons, ControlPicturesShareADarkSquareAndTheGlyphSquare) {
    struct Case {
        const char* name;
        FrameRoutine draw;
    };
    const Case cases[] = {{"focus", drawOnboardingFocusButton},
                          {"exposure", drawOnboardingExposureButton},
                          {"white balance", drawOnboardingWhiteBalanceButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw, {0, 0, 60, 60});
        const auto fills = rec->operations(Op::fill);
        ASSERT_GE(fills.size(), 2u);
        expectColor(fills[0].fillColor, 0.2, 0.1466, 0.0266, 1);
        // An identity transform here shows that the square is painted before the inset and so
        // covers the whole frame. Painted after it, the square would reach only from 6 to 54.
        EXPECT_TRUE(fills[0].ctm.isIdentity());
        EXPECT_EQ(fills[0].path.bounds(), (gfx::Rect{0, 0, 60, 60}));
        // Every glyph part lies in the layout square, 15 to 45.
        const auto painted = paints(*rec);
        // Starts at 1 to pass over the background square, which is wider than the layout square.
        // The bounds are those before the inset, with 0.1 of slack on either side.
        for (std::size_t i = 1; i < painted.size(); ++i) {
            EXPECT_GE(painted[i].path.bounds().minX(), 14.9);
            EXPECT_LE(painted[i].path.bounds().maxX(), 45.1);
        }
    }
    // The white balance's tick: snapped within the layout square to (37, 18, 1, 9).
    auto wb = record(drawOnboardingWhiteBalanceButton, {0, 0, 60, 60});
    // The tick is found as the last fill, so a part filled after it would break this check even if
    // the tick itself were right.
    expectRectNear(wb->operations(Op::fill).back().path.bounds(), {37, 18, 1, 9}, 1e-9);
    EXPECT_EQ(wb->operations(Op::stroke).at(0).path.lineJoinStyle, gfx::LineJoin::round);
}

TEST_F(QuickGuideButtons, FocusOutlineHasContinuousCornersAndADot) {
    auto rec = record(drawOnboardingFocusButton, {0, 0, 60, 60});
    // Kept as a copy, so that the reference to its elements below doesn't depend on how long the
    // list from operations() lives.
    const gfx::Path outline = rec->operations(Op::stroke).at(0).path;
    // The top-right corner as given, starting where the top edge ends.
    const auto& e = outline.elements();
    expectPointNear(e[1].points[0], {15 + 30 * 0.72839, 15 + 30 * 0.03125}, 1e-9);
    expectPointNear(e[2].endPoint(), {15 + 30 * 0.87283, 15 + 30 * 0.05629}, 1e-3);
    expectPointNear(e[2].points[0], {15 + 30 * 0.81197, 15 + 30 * 0.03125}, 1e-3);
    expectPointNear(e[4].endPoint(), {15 + 30 * 0.96875, 15 + 30 * 0.27161}, 1e-9);
    // The outline lies 30 · 0.03125 = 0.9375 inside the layout square on each side, which leaves
    // 30 · 0.9375 = 28.125 across.
    expectEdgesNear(outline.bounds(), {15.9375, 15.9375, 28.125, 28.125}, 1e-6);
    expectEdgesNear(rec->operations(Op::fill).at(1).path.bounds(), {26.25, 26.25, 7.5, 7.5}, 1e-6);
}

TEST_F(QuickGuideButtons, FocusCornersRunThroughTheirThreeCurvesAsGiven) {
    // The top-right corner of the outline and of the dot: end point, then both controls of each
    // of its three curves, in fractions of the layout square (15 to 45 on a 60 x 60 frame). The
    // middle curve is its own mirror image about the corner's diagonal.
    struct Curve {
        // The end point comes first here, while a path element holds its controls in points[0] and
        // points[1] and its end in points[2]. The checks below match them by name.
        gfx::Point end, c1, c2;
    };
    struct Case {
        const char* name;
        bool stroked;  // the outline is the only stroke; the dot the fill after the square
        Curve curves[3];
    };
    const Case cases[] = {
        {"outline",
         true,
         {{{0.87283, 0.05629}, {0.81197, 0.03125}, {0.84227, 0.03995}},
          {{0.94371, 0.12717}, {0.90338, 0.07263}, {0.92736, 0.09662}},
          {{0.96875, 0.27161}, {0.96005, 0.15773}, {0.96875, 0.18803}}}},
        {"dot",
         false,
         {{{0.59303, 0.38335}, {0.57274, 0.375}, {0.58284, 0.3779}},
          {{0.61665, 0.40697}, {0.60321, 0.3888}, {0.6112, 0.39679}},
          {{0.625, 0.45512}, {0.6221, 0.41716}, {0.625, 0.42726}}}},
    };
    auto rec = record(drawOnboardingFocusButton, {0, 0, 60, 60});
    auto s = [](gfx::Point f) { return gfx::Point{15 + 30 * f.x, 15 + 30 * f.y}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const gfx::Path path = c.stroked ? rec->operations(Op::stroke).at(0).path
                                         : rec->operations(Op::fill).at(1).path;
        const auto& e = path.elements();
        ASSERT_GE(e.size(), 5u);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // Elements 0 and 1 are the start and the top edge, so the corner's curves are elements
            // 2 to 4. The type is asserted first because the lines below read three points.
            ASSERT_EQ(e[2 + i].type, gfx::PathElementType::curveTo);
            expectPointNear(e[2 + i].points[0], s(c.curves[i].c1), 1e-3);
            expectPointNear(e[2 + i].points[1], s(c.curves[i].c2), 1e-3);
            expectPointNear(e[2 + i].points[2], s(c.curves[i].end), 1e-3);
        }
    }
}

TEST_F(QuickGuideButtons, ExposureIrisCutsItsOpeningOutOfTheDisc) {
    // The last two values undo the inset when a pixel is looked up: a point p of the routine is
    // read at 6 + 0.8 p. The ring's top, (30, 15), is therefore sampled at (30, 18).
    const Rendering image{renderIcon({60, 60}, 8, drawOnboardingExposureButton), {6, 6}, 0.8};
    auto at = [&](double fx, double fy) { return image.at(15 + 30 * fx, 15 + 30 * fy); };
    EXPECT_TRUE(pixelNear(at(0.5, 0.5), kDarkYellow, 3));     // the opening
    EXPECT_TRUE(pixelNear(at(0.5, 0.86), kYellow, 3));        // the disc below it
    // This sample lies 30 · 0.455 = 13.65 from the centre. The ring, 2 wide on a radius of 15,
    // begins at 14, so the gap is narrow and a wider ring would cover the sample.
    EXPECT_TRUE(pixelNear(at(0.5, 0.955), kDarkYellow, 3));   // between disc and ring
    EXPECT_TRUE(pixelNear(at(0.5, 0.0), kYellow, 3));         // the ring
    // After the first blade side, a stub to (0.26595, 0.73412) and a half-round tip onto the
    // next side's start, (0.26595, 0.79656), bulging to the left.
    auto rec = record(drawOnboardingExposureButton, {0, 0, 60, 60});
    const gfx::Path opening = subpaths(rec->operations(Op::fill).at(1).path).at(1);
    const auto& e = opening.elements();
    auto s = [](double fx, double fy) { return gfx::Point{15 + 30 * fx, 15 + 30 * fy}; };
    expectPointNear(e[1].points[0], s(0.30501, 0.73412), 1e-9);
    expectPointNear(e[2].points[0], s(0.26595, 0.73412), 1e-9);
    // One curve makes the half circle, with its controls 4/3 of the radius out. The ends are
    // 0.06244 apart, so the radius is 0.03122 and the controls lie 0.0416 to the left: 0.26595 -
    // 0.0416 = 0.2243.
    expectPointNear(e[3].points[0], s(0.22434, 0.73412), 1e-3);
    expectPointNear(e[3].points[1], s(0.22434, 0.79656), 1e-3);
    expectPointNear(e[3].points[2], s(0.26595, 0.79656), 1e-9);
    EXPECT_EQ(subpaths(rec->operations(Op::fill).at(1).path).size(), 2u);
    EXPECT_TRUE(rec->operations(Op::fill).at(1).path.usesEvenOddFillRule);
    // The six tips reach out as far as the slots between the blades go, and the outline turns
    // into each tip the way it arrives: no tip doubles back over its stub.
    const gfx::Rect reach = opening.bounds();
    EXPECT_NEAR(reach.minX(), 15 + 30 * 0.12997, 2e-3);
    EXPECT_NEAR(reach.maxX(), 15 + 30 * 0.87005, 2e-3);
    EXPECT_NEAR(reach.minY(), 15 + 30 * 0.10487, 2e-3);
    EXPECT_NEAR(reach.maxY(), 15 + 30 * 0.89513, 2e-3);
    int tips = 0;
    for (std::size_t i = 2; i < e.size(); ++i) {
        // A tip is recognised as a curve that follows a straight line, the stub. The loop starts
        // at 2 so that e[i - 2], where the stub begins, exists.
        if (e[i].type != gfx::PathElementType::curveTo || e[i - 1].type != gfx::PathElementType::lineTo) continue;
        ++tips;
        const gfx::Point from = e[i - 2].endPoint(), stub = e[i - 1].endPoint(), control = e[i].points[0];
        const double dot = (stub.x - from.x) * (control.x - stub.x) + (stub.y - from.y) * (control.y - stub.y);
        // A positive product means that the curve sets off the way the stub was heading. For the
        // first tip both steps go left, -1.17 and -1.25 points, giving about 1.46; a tip doubling
        // back would give a negative value.
        EXPECT_GT(dot, 0) << "tip " << tips;
        // The next side leaves the tip along the tip's last tangent.
        if (i + 1 < e.size() && e[i + 1].type == gfx::PathElementType::lineTo) {
            const gfx::Point end = e[i].points[2], c2 = e[i].points[1], on = e[i + 1].points[0];
            const double cross = (end.x - c2.x) * (on.y - end.y) - (end.y - c2.y) * (on.x - end.x);
            EXPECT_NEAR(cross, 0, 1e-6) << "tip " << tips;
        }
    }
    EXPECT_EQ(tips, 6);
    // The ring: one oval filling S, stroked 2 wide.
    const auto strokes = rec->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].lineWidth, 2);
    expectRectNear(strokes[0].path.bounds(), {15, 15, 30, 30}, 1e-6);
}

TEST_F(QuickGuideButtons, QuickSettingsBarLiesAcrossOnAPhoneAndUpOnATablet) {
    {
        DeviceUnderTest phone(false);
        auto rec = record(drawOnboardingQuickSettingsButton, {0, 0, 64, 64});
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 2u);
        expectColor(fills[0].fillColor, 0.2, 0.1, 0, 1);
        EXPECT_TRUE(fills[0].path.usesEvenOddFillRule);
        EXPECT_EQ(fills[1].fillColor, kOrange);
        expectRectNear(fills[1].devicePath.bounds(), {18, 30.9, 28, 2.2}, 1e-9);
    }
    {
        DeviceUnderTest pad(true);
        auto rec = record(drawOnboardingQuickSettingsButton, {0, 0, 60, 60});
        const auto bar = rec->operations(Op::fill).at(1);
        const double k = 60.0 / 64;
        // The bar's own centre is (30, 31), one point below the frame's. Scaling by k = 0.9375
        // about (30, 30) keeps it at 30 across and brings it to 30 + 0.9375 = 30.9375 down.
        expectRectNear(bar.path.bounds(), {28.9, 18, 2.2, 26}, 1e-9);
        const gfx::Rect onImage = bar.devicePath.bounds();
        EXPECT_NEAR(onImage.midX(), 30 * (1 - k) + 30 * k, 1e-9);
        EXPECT_NEAR(onImage.midY(), 30 + k, 1e-9);  // k points below the centre
    }
}

TEST_F(QuickGuideButtons, HighlightPictureFollowsTheScreenNumberAndTheIdiom) {
    const gfx::Rect frame{0, 0, 60, 60};
    struct Case {
        int screen;
        bool pad;
        FrameRoutine expected;  // nothing when empty
    };
    // Numbers 1 to 4 have a picture each. Of the others tried, 0 on a phone and 7 on a tablet give
    // the quick settings picture, while 7 and -1 on a phone draw nothing.
    const Case cases[] = {
        {1, false, drawOnboardingFocusButton},         {2, false, drawOnboardingQuickSettingsButton},
        {3, true, drawOnboardingExposureButton},       {4, true, drawOnboardingWhiteBalanceButton},
        {0, false, drawOnboardingQuickSettingsButton}, {7, true, drawOnboardingQuickSettingsButton},
        {7, false, nullptr},                           {-1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + (c.pad ? " on a tablet" : " on a phone"));
        DeviceUnderTest device(c.pad);
        auto got = record([&] { drawOnboardingHighlightButton(c.screen, frame); });
        if (!c.expected) {
            EXPECT_TRUE(got->operations().empty());
            continue;
        }
        // The expected picture is recorded while the same device object is alive. This matters for
        // quick settings, whose bar differs between phone and tablet.
        expectSameDrawing(*got, *record(c.expected, frame));
    }
}

TEST_F(QuickGuideButtons, NothingIsDrawnWithoutOrangeAContextOrRoom) {
    EXPECT_TRUE(recordWithout("Orange", [] { drawOnboardingQuickSettingsButton({0, 0, 64, 64}); })->operations().empty());
    for (FrameRoutine draw : {FrameRoutine(drawOnboardingPrevButtonIcon), FrameRoutine(drawOnboardingCloseButtonIcon),
                              FrameRoutine(drawOnboardingQuickSettingsButton), FrameRoutine(drawOnboardingFocusButton)}) {
        EXPECT_TRUE(record(draw, {0, 0, 0, 0})->operations().empty());
        // Called outside record(), so there is no recording to inspect; the check is that the call
        // returns.
        draw({0, 0, 64, 64});
    }
}

TEST_F(QuickGuideButtons, WritesThePicturesAt3x) {
    // The clean-up runs before the pictures are written, and the test framework calls it again
    // after the body, so it has to stand being run twice.
    CatalogColoursTest::TearDown();
    writeIconImages("quick-guide-buttons", artwork::quickGuideButtons(), kSheetGround);
}

}  // namespace
}  // namespace quick_guide_buttons_tests
