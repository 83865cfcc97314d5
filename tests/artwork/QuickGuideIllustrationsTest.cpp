/*
 * Checks the onboarding pictures of a rotating device and of touch gestures by recording what
 * their routines draw and comparing it with worked-out coordinates, and by rendering to bitmaps
 * where fades and shadows matter. Recorded operations are picked by kind and then read by
 * position, so the expectations depend on painting order as well as on shapes. The fixture
 * supplies the colour named "Blue", which the gesture pictures need. Colour mixing is tested on
 * its own, without the fixture.
 */
#include "artwork/ColorMixing.h"
#include "artwork/QuickGuideIllustrations.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/DeviceUnderTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quick_guide_illustrations_tests {
namespace {

using namespace icon_test;

const gfx::Color kBlue(0, 0.5, 1, 1);
const gfx::Rect kGesture{0, 0, 160, 160};

class QuickGuideIllustrations : public CatalogColoursTest {
protected:
    QuickGuideIllustrations() : CatalogColoursTest({{"Blue", kBlue}}) {}
};

TEST(ColorMixing, MixesEveryComponentAlpheIncluded) {
    const gfx::Color yellow(1.0, 0.733, 0.133, 1.0);
    // Two opacities of one colour keep red, green and blue fixed, so alpha alone moves: halfway
    // between 0.75 and 0.5 is 0.625.
    const gfx::Color mix = artwork::mixed(yellow.withAlphaComponent(0.75), yellow.withAlphaComponent(0.5), 0.5);
    expectColor(mix, 1.0, 0.733, 0.133, 0.625);
    // The ends of the fraction must give back the inputs exactly: 0 the first colour, 1 the
    // second.
    EXPECT_EQ(artwork::mixed(gfx::Color(0.2, 0.4, 0.6, 0.8), gfx::Color(1, 0, 0, 1), 0), gfx::Color(0.2, 0.4, 0.6, 0.8));
    EXPECT_EQ(artwork::mixed(gfx::Color(0.2, 0.4, 0.6, 0.8), gfx::Color(1, 0, 0, 1), 1), gfx::Color(1, 0, 0, 1));
    expectColor(artwork::mixed(gfx::Color(0, 0, 0, 1), gfx::Color(1, 1, 1, 1), 0.25), 0.25, 0.25, 0.25, 1);
}

TEST_F(QuickGuideIllustrations, PhoneStandsInItsLayoutRectangleWithItsScreenOpen) {
    auto rec = record(drawOnboardingRotatePhoneIllustration, {0, 0, 96, 96});
    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(fills.size(), 2u);
    expectRectNear(fills[0].path.bounds(), {26, 3, 44, 90}, 1e-6);
    EXPECT_EQ(subpaths(fills[0].path).size(), 2u);
    EXPECT_FALSE(fills[0].path.usesEvenOddFillRule);
    // The body is a bezel: the nonzero rule leaves the screen open because it runs the other way.
    EXPECT_FALSE(fills[0].path.contains({48, 48}));
    EXPECT_TRUE(fills[0].path.contains({26.5, 48}));
    EXPECT_TRUE(fills[0].path.contains({48, 4.5}));  // the notch
    // The screen is a separate translucent fill that covers the opening left in the body, hence
    // the point (48, 48) is inside this path and outside the first.
    EXPECT_EQ(fills[1].fillColor, gfx::Color(0.565, 0.596, 0.627, 0.5));
    EXPECT_TRUE(fills[1].path.contains({48, 48}));
    // The bezel's top corners are mirror images: the left one rounds outward through
    // (0.01815, 0.03373) of the layout rectangle as the right one does, not into the bezel.
    EXPECT_TRUE(fills[0].path.contains({26 + 44 * 0.03, 3 + 90 * 0.0337}));
    // Counts samples on a quarter-point grid that disagree with their reflection. The axis is x =
    // 48, so x pairs with 96 − x: 26.13 on the left is checked against 69.87 on the right.
    int unlike = 0;
    for (double y = 3.13; y < 10; y += 0.25) {
        for (double x = 26.13; x < 38; x += 0.25) {
            if (fills[0].path.contains({x, y}) != fills[0].path.contains({96 - x, y})) ++unlike;
            if (fills[1].path.contains({x, y}) != fills[1].path.contains({96 - x, y})) ++unlike;
        }
    }
    EXPECT_EQ(unlike, 0) << "points of the top corners that differ from their mirror images";
    // Each top corner of the bezel is two curves that meet on the point it passes through: the
    // right one after the top edge, the left one just before the outline closes.
    const auto& e = subpaths(fills[0].path).at(0).elements();
    // Fixes the element count before indexing, since positions 2, 3, 13 and 14 below name
    // particular curves only while the outline has this make-up.
    ASSERT_EQ(e.size(), 16u);
    // Turns fractions of the layout rectangle into points: l(1, 0.06667) is (70, 9.0003), on the
    // right edge just below the corner.
    auto l = [](double fx, double fy) { return gfx::Point{26 + 44 * fx, 3 + 90 * fy}; };
    expectPointNear(e[2].endPoint(), l(0.98185, 0.03373), 2e-4);
    expectPointNear(e[3].endPoint(), l(1, 0.06667), 1e-9);
    expectPointNear(e[13].endPoint(), l(0.01815, 0.03373), 2e-4);
    expectPointNear(e[14].endPoint(), l(0.14545, 0), 1e-9);
}

TEST_F(QuickGuideIllustrations, ArrowsStayTheSameSizeAroundTheCentre) {
    // Distances are taken from side / 2, so the same figures must hold at both sizes; a picture
    // that scaled with its frame could pass at one of them at most.
    for (double side : {96.0, 150.0}) {
        SCOPED_TRACE(side);
        auto rec = record(drawOnboardingRotatePadIllustration, {0, 0, side, side});
        const auto gradients = rec->operations(Op::linearGradient);
        ASSERT_EQ(gradients.size(), 2u);
        // The arrows lie right and left of the device, about 47 points from the centre.
        const auto clips = rec->operations(Op::clip);
        ASSERT_EQ(clips.size(), 2u);
        const gfx::Rect right = clips[0].devicePath.bounds(), left = clips[1].devicePath.bounds();
        EXPECT_NEAR(right.maxX() - side / 2, 47, 0.1);
        EXPECT_NEAR(side / 2 - left.minX(), 47, 0.1);
        EXPECT_NEAR(right.height(), 47.5, 0.5);
        EXPECT_EQ(gradients[0].options, 0u);
        // The starts do not involve side: they are given about the centre. The second is the first
        // with both signs changed, which is half a turn.
        expectPointNear(gradients[0].start, {23.63, -41.31});
        expectPointNear(gradients[1].start, {-23.63, 41.31});
        // Tablet: outline 1 wide, screen and home button filled.
        const auto strokes = rec->operations(Op::stroke);
        EXPECT_EQ(strokes.at(0).lineWidth, 1);
        // At side 96 this is {17.5, 4.5, 61, 87}. The half-point edges let the 1-wide outline
        // cover whole points, 17 to 18 at the left.
        expectRectNear(strokes.at(0).devicePath.bounds(), {side / 2 - 30.5, side / 2 - 43.5, 61, 87}, 1e-6);
    }
}

TEST_F(QuickGuideIllustrations, RotateArrowIsOpaqueAtItsHeadAndFadesTowardsItsTail) {
    const gfx::Bitmap image = renderIcon({96, 96}, 8, drawOnboardingRotatePhoneIllustration);
    // Arrow 1 on screen: right of the device, head at the lower end; the turned point (x, y)
    // lands at (48 − y, 48 + x). Near the head the shaft is almost opaque, at its middle half
    // transparent, near its tail faint.
    EXPECT_GT(image.pixelAtPoint({48 + 40.2, 48 + 19}).a, 150);
    EXPECT_NEAR(image.pixelAtPoint({48 + 46, 48}).a, 0.5 * 255, 8);
    EXPECT_LT(image.pixelAtPoint({48 + 40.2, 48 - 19}).a, 60);
    // Arrow 2, turned half a turn, fades the other way.
    EXPECT_NEAR(image.pixelAtPoint({48 - 46, 48}).a, 0.5 * 255, 8);
    EXPECT_GT(image.pixelAtPoint({48 - 40.2, 48 - 19}).a, 150);
}

TEST_F(QuickGuideIllustrations, SwipeShaftsFadeFromTheirOuterEnds) {
    auto rec = record([] { drawOnboardingPage4SwipeGestureIllustration(kGesture, 2); });
    const auto clips = rec->operations(Op::clip);
    ASSERT_EQ(clips.size(), 4u);
    expectRectNear(clips[0].path.bounds(), {5, 79, 32, 2}, 0.01);
    const auto heads = rec->operations(Op::stroke);
    expectRectNear(heads.at(0).path.bounds(), {4, 72, 8, 16}, 0.01);
    // Full "Blue" at x 5, transparent at x 37, half way at location 0.5.
    const gfx::Bitmap image = renderIcon({160, 160}, 8, [](const gfx::Rect& f) {
        drawOnboardingPage4SwipeGestureIllustration(f, 2);
    });
    EXPECT_GT(image.pixelAtPoint({6.5, 80}).a, 225);
    // x 13 is 8 of the shaft's 32 points along, so a quarter of the colour has gone. It also lies
    // beyond the arrowhead, whose path ends at x 12.
    EXPECT_NEAR(image.pixelAtPoint({13, 80}).a, 0.75 * 255, 8);
    EXPECT_NEAR(image.pixelAtPoint({5 + 16, 80}).a, 128, 12);
    EXPECT_LT(image.pixelAtPoint({36.5, 80}).a, 10);
    // Left, right, top, bottom. Each strip keeps 5 points from its edge: the right one ends at 123
    // + 32 = 155 of 160.
    const gfx::Rect expected[] = {{5, 79, 32, 2}, {123, 79, 32, 2}, {79, 5, 2, 32}, {79, 123, 2, 32}};
    for (int i = 0; i < 4; ++i) expectRectNear(clips[i].path.bounds(), expected[i], 0.01);
}

TEST_F(QuickGuideIllustrations, TouchMarkSitsInTheMiddleWhateverThePicture) {
    // arrows is the number of shafts and also of arrowhead strokes, which come before the touch
    // mark; it therefore serves as the index of the ring's stroke.
    struct Case {
        const char* name;
        std::function<void(double)> draw;
        std::size_t arrows;
    };
    const Case cases[] = {
        {"page 4", [](double w) { drawOnboardingPage4SwipeGestureIllustration(kGesture, w); }, 4},
        {"swipe", [](double w) { drawOnboardingSwipeGestureIllustration(kGesture, w); }, 2},
        {"press", [](double w) { drawOnboardingPressGestureIllustration(kGesture, w); }, 0},
    };
    for (const Case& c : cases) {
        for (double lineWidth : {2.0, 5.0}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(lineWidth));
            auto rec = record([&] { c.draw(lineWidth); });
            EXPECT_EQ(rec->operations(Op::linearGradient).size(), c.arrows);
            const auto strokes = rec->operations(Op::stroke);
            ASSERT_EQ(strokes.size(), c.arrows + 2);
            // The arrowheads keep their width of 2 even when the argument is 5; the ring and the
            // disc follow the argument.
            for (std::size_t i = 0; i < c.arrows; ++i) EXPECT_EQ(strokes[i].lineWidth, 2);
            const auto& ring = strokes[c.arrows];
            const auto& disc = strokes[c.arrows + 1];
            // Ring, disc and dot share the centre (80, 80): 48 + 64 / 2, 56 + 48 / 2 and 68 + 24 /
            // 2.
            expectRectNear(ring.path.bounds(), {48, 48, 64, 64}, 1e-9);
            EXPECT_EQ(ring.lineWidth, lineWidth);
            EXPECT_EQ(ring.strokeColor, kBlue.withAlphaComponent(0.2));
            expectRectNear(disc.path.bounds(), {56, 56, 48, 48}, 1e-9);
            EXPECT_EQ(disc.lineWidth, lineWidth);
            const auto fills = rec->operations(Op::fill);
            ASSERT_EQ(fills.size(), 2u);
            expectRectNear(fills[1].path.bounds(), {68, 68, 24, 24}, 1e-9);
            // The shadow falls on the dot alone.
            EXPECT_EQ(fills[1].shadow.blur, 2);
            EXPECT_EQ(fills[1].shadow.color, gfx::Color(0, 0, 0, 0.2));
            EXPECT_EQ(fills[0].shadow.blur, 0);
            EXPECT_EQ(rec->gStateDepth(), 0);
        }
    }
}

TEST_F(QuickGuideIllustrations, DotShadowDarkensAroundTheDot) {
    const gfx::Bitmap image = renderIcon({160, 160}, 2, [](const gfx::Rect& f) { drawOnboardingPressGestureIllustration(f, 2); });
    // Just outside the dot, inside the faint disc: the shadow adds to the disc's faint blue.
    const gfx::RGBA8 nearDot = image.pixelAtPoint({80, 92.6});
    // The dot ends at y = 92 and the disc at 104, so this point is 8 past the dot but still on the
    // disc, clear of its rim. 92.6 lies only 0.6 past the dot, within reach of the shadow's blur
    // of 2.
    const gfx::RGBA8 farFromDot = image.pixelAtPoint({80, 100});
    EXPECT_GT(nearDot.a, farFromDot.a);
}

TEST_F(QuickGuideIllustrations, DispatchesByIdiomAndPage) {
    const gfx::Rect frame{0, 0, 96, 96};
    {
        DeviceUnderTest phone(false);
        expectSameDrawing(*record(drawOnboardingRotateIllustration, frame), *record(drawOnboardingRotatePhoneIllustration, frame));
    }
    {
        DeviceUnderTest pad(true);
        expectSameDrawing(*record(drawOnboardingRotateIllustration, frame), *record(drawOnboardingRotatePadIllustration, frame));
    }
    // Pages 3 and 5 are the neighbours of the special page 4, which would expose a comparison
    // written as a range.
    for (int page : {1, 3, 4, 5}) {
        auto got = record([&] { drawOnboardingSwipeGestureIllustrationForPage(page, kGesture, 2); });
        auto want = record([&] {
            page == 4 ? drawOnboardingPage4SwipeGestureIllustration(kGesture, 2)
                      : drawOnboardingSwipeGestureIllustration(kGesture, 2);
        });
        expectSameDrawing(*got, *want);
    }
}

TEST_F(QuickGuideIllustrations, NothingIsDrawnWithoutBlueAContextOrRoom) {
    EXPECT_TRUE(recordWithout("Blue", [] { drawOnboardingSwipeGestureIllustration(kGesture, 2); })->operations().empty());
    EXPECT_TRUE(recordWithout("Blue", [] { drawOnboardingPressGestureIllustration(kGesture, 2); })->operations().empty());
    EXPECT_TRUE(record(drawOnboardingRotatePhoneIllustration, {0, 0, 0, 0})->operations().empty());
    // Called outside record, with no context to draw into; the only demand here is that it
    // returns.
    drawOnboardingRotatePadIllustration({0, 0, 96, 96});
}

TEST_F(QuickGuideIllustrations, WritesTheIllustrationsAt3x) {
    // Ends the fixture's colour set-up early, before the images are drawn. GoogleTest calls
    // TearDown again after the body, so the base class's version has to tolerate a second run.
    CatalogColoursTest::TearDown();
    writeIconImages("quick-guide-illustrations", artwork::quickGuideIllustrations(), kSheetGround);
}

}  // namespace
}  // namespace quick_guide_illustrations_tests
