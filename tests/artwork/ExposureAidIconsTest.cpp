#include "artwork/ExposureAidIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace exposure_aid_icons_tests {
namespace {

using namespace icon_test;

const gfx::Color kGreyBright(0.5, 0.55, 0.6, 1);
const gfx::Color kRed(1, 0.2, 0.1, 1);
const gfx::Color kGreen(0.1, 0.9, 0.2, 1);
const gfx::Color kBlue(0.1, 0.3, 1, 0.5);
const gfx::Color kWhite = gfx::Color::white();

class ExposureAidIconsTest : public CatalogColoursTest {
protected:
    ExposureAidIconsTest()
        : CatalogColoursTest(
              {{"GreyBright", kGreyBright}, {"Red", kRed}, {"Green", kGreen}, {"Blue", kBlue}}) {}

    // The icon in the 40 × 40 box at 3x, read through its pre-transform (2.8 + 0.86 p), at
    // points of the routine's coordinates or at fractions of the box.
    static Rendering render(const FrameRoutine& draw) {
        return {renderIcon({40, 40}, 3, draw), {2.8, 2.8}, 0.86};
    }
    static Rendering renderInFractions(const FrameRoutine& draw) {
        return {renderIcon({40, 40}, 3, draw), {2.8, 2.8}, 0.86 * 40};
    }
};

TEST_F(ExposureAidIconsTest, PreTransformTakesItsYTranslationFromTheListedDimension) {
    struct Case {
        const char* name;
        FrameRoutine draw;
        bool heightFeedsY;
    };
    const Case cases[] = {
        {"strip histogram", drawControlStripHistogramIcon, true},
        {"preview histogram", drawPreviewButtonHistogramIcon, false},
        {"strip clipping", drawControlStripHighlightShadowIcon, false},
        {"preview clipping", drawPreviewButtonHighlightShadowIcon, false},
    };
    for (const gfx::Rect frame : {gfx::Rect(0, 0, 40, 40), gfx::Rect(4, 6, 60, 30)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + ::testing::PrintToString(frame));
            auto rec = record(c.draw, frame);
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 2u);
            const double tx = 0.07 * frame.width();
            const double ty = 0.07 * (c.heightFeedsY ? frame.height() : frame.width());
            EXPECT_EQ(ops[0].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[0].x, tx);
            EXPECT_DOUBLE_EQ(ops[0].y, ty);
            EXPECT_EQ(ops[1].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[1].x, 0.86);
            EXPECT_DOUBLE_EQ(ops[1].y, 0.86);
            // The transform is left in force, every saved state restored.
            EXPECT_EQ(rec->gStateDepth(), 0);
            EXPECT_EQ(rec->ctm(), gfx::AffineTransform::translation(tx, ty).scaled(0.86, 0.86));
        }
    }
}

TEST_F(ExposureAidIconsTest, HistogramPaintsBaselineBandThroughClipAndRedPeak) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect baseline;
    };
    const Case cases[] = {
        {{0, 0, 40, 40}, {8, 28, 24, 2}},
        {{0, 0, 41, 41}, {8, 29, 25, 2}},
    };
    for (const Case& c : cases) {
        for (bool strip : {true, false}) {
            SCOPED_TRACE(::testing::PrintToString(c.frame) + (strip ? " strip" : " preview"));
            auto rec = record([&] {
                strip ? drawControlStripHistogramIcon(c.frame)
                      : drawPreviewButtonHistogramIcon(c.frame);
            });
            const auto& ops = rec->operations();
            const Op expected[] = {Op::translate,    Op::scale, Op::setFillColor,   Op::fill,
                                   Op::save,         Op::clip,  Op::linearGradient, Op::restore,
                                   Op::setFillColor, Op::fill};
            ASSERT_EQ(ops.size(), std::size(expected));
            for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(ops[i].op, expected[i]) << i;

            const double w = c.frame.width(), h = c.frame.height();
            expectRectNear(ops[3].path.bounds(), c.baseline);
            EXPECT_EQ(ops[3].fillColor, strip ? kGreyBright : kWhite);

            // The band's box spans x 0.175 to 0.825 and y 0.25 to 0.625; the gradient axis runs
            // across its middle 12/26 each way, x 0.2 to 0.8, Blue from 0.25 to Green at 1,
            // drawn past both ends, inside the clip.
            expectRectNear(ops[5].path.bounds(), {0.175 * w, 0.25 * h, 0.65 * w, 0.375 * h}, 1e-3);
            const Operation& gradient = ops[6];
            EXPECT_EQ(gradient.depth, 1);
            EXPECT_NEAR(gradient.start.x, 0.2 * w, 1e-3);
            EXPECT_NEAR(gradient.end.x, 0.8 * w, 1e-3);
            EXPECT_NEAR(gradient.start.y, 0.4375 * h, 1e-6);
            EXPECT_NEAR(gradient.end.y, 0.4375 * h, 1e-6);
            EXPECT_EQ(gradient.options, 3u);
            ASSERT_EQ(gradient.gradient.stops().size(), 2u);
            EXPECT_EQ(gradient.gradient.stops()[0].color, kBlue);
            EXPECT_EQ(gradient.gradient.stops()[0].location, 0.25);
            EXPECT_EQ(gradient.gradient.stops()[1].color, kGreen);
            EXPECT_EQ(gradient.gradient.stops()[1].location, 1.0);

            // The red peak: symmetric about the frame's centre, apex 0.2, feet at 0.625 with
            // caps out to 0.30 and 0.70.
            const Operation& peak = ops[9];
            EXPECT_EQ(peak.fillColor, kRed);
            expectRectNear(peak.path.bounds(), {0.3 * w, 0.2 * h, 0.4 * w, 0.425 * h}, 1e-3);
            // Afterwards the last fill colour is still set, and the clip is gone.
            EXPECT_EQ(rec->fillColor(), kRed);
        }
    }
}

// The band's outline: 18 cubic segments, clockwise from (0.201, 0.575) over the humps and the
// valley, a cap whose controls lie at x 0.83367, back along the inner edge 0.05 lower, and a cap
// whose controls lie at x 0.16633.
TEST_F(ExposureAidIconsTest, HistogramBandFollowsItsOutline) {
    const double w = 40;
    auto rec = record([&] { drawControlStripHistogramIcon({0, 0, w, w}); });
    const auto clips = rec->operations(Op::clip);
    ASSERT_EQ(clips.size(), 1u);
    const gfx::Path& band = clips[0].path;
    const auto& elements = band.elements();
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e.type == gfx::PathElementType::curveTo; }), 18);
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e.type == gfx::PathElementType::lineTo; }), 0);
    auto f = [&](double x, double y) { return gfx::Point{x * w, y * w}; };
    expectPointsInOrder(band, {f(0.201, 0.575), f(0.357, 0.25), f(0.5, 0.575), f(0.643, 0.3), f(0.799, 0.575),
                               f(0.83367, 0.575), f(0.83367, 0.625), f(0.799, 0.625), f(0.643, 0.35), f(0.5, 0.625),
                               f(0.357, 0.3), f(0.201, 0.625), f(0.16633, 0.625), f(0.16633, 0.575), f(0.201, 0.575)});
}

TEST_F(ExposureAidIconsTest, HistogramBandRunsFromSolidBlueToSolidGreenUnderTheRedPeak) {
    const gfx::Color blue(0.1, 0.3, 1, 1);
    gfx::ColorCatalog::shared().set("Blue", blue);
    const Rendering image = renderInFractions(drawPreviewButtonHistogramIcon);
    // The caps lie outside the gradient's axis, so they take its end colours.
    EXPECT_TRUE(pixelNear(image.at(0.185, 0.6), blue, 8));
    EXPECT_TRUE(pixelNear(image.at(0.815, 0.6), kGreen, 8));
    EXPECT_TRUE(pixelNear(image.at(0.27, 0.5025), blue, 8));  // on the left hump's flank
    // Mid-axis the band is a third of the way from Blue to Green.
    const gfx::Color mid(blue.red() * 2 / 3 + kGreen.red() / 3,
                         blue.green() * 2 / 3 + kGreen.green() / 3,
                         blue.blue() * 2 / 3 + kGreen.blue() / 3, 1);
    EXPECT_TRUE(pixelNear(image.at(0.5, 0.6), mid, 12));
    // The red apex above both humps, the baseline below.
    EXPECT_TRUE(pixelNear(image.at(0.5, 0.225), kRed, 8));
    EXPECT_TRUE(pixelNear(image.at(0.5, 0.725), kWhite, 8));
    // Above the humps and between band and baseline nothing is painted.
    EXPECT_EQ(image.at(0.357, 0.2).a, 0);
    EXPECT_EQ(image.at(0.25, 0.665).a, 0);
}

TEST_F(ExposureAidIconsTest, ClippingTilesFillTheGroupRectangle) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect group;
    };
    const Case cases[] = {
        {{0, 0, 40, 40}, {9, 9, 22, 22}},
        {{0, 0, 41, 41}, {9, 9, 23, 23}},
        // The bottom fraction 0.77496 rounds 15.4992 down: 11 wide, 10 high.
        {{0, 0, 20, 20}, {5, 5, 11, 10}},
    };
    for (const Case& c : cases) {
        for (const FrameRoutine& draw : {FrameRoutine(drawControlStripHighlightShadowIcon),
                                         FrameRoutine(drawPreviewButtonHighlightShadowIcon)}) {
            SCOPED_TRACE(::testing::PrintToString(c.frame));
            auto rec = record(draw, c.frame);
            const auto ops = paints(*rec);
            ASSERT_EQ(ops.size(), 4u);
            const gfx::Rect& g = c.group;
            // The lower tile reaches the group's bottom, the upper one its top; both span its
            // width.
            expectRectNear(
                ops[0].path.bounds(),
                {g.minX(), g.minY() + 0.36366 * g.height(), g.width(), 0.63634 * g.height()}, 1e-3);
            expectRectNear(ops[2].path.bounds(),
                           {g.minX(), g.minY(), g.width(), 0.63634 * g.height()}, 1e-3);
            EXPECT_EQ(ops[0].path.elements(), ops[1].path.elements());
            // Blue (0.1, 0.3, 1, 0.5) and Red (1, 0.2, 0.1, 1) with their 0.6 shadow tones.
            EXPECT_EQ(ops[0].op, Op::fill);
            expectColor(ops[0].fillColor, 0.06, 0.18, 0.6, 0.7);
            EXPECT_EQ(ops[1].op, Op::stroke);
            EXPECT_EQ(ops[1].strokeColor, kBlue);
            EXPECT_DOUBLE_EQ(ops[1].lineWidth, 2);
            EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::miter);
            EXPECT_EQ(ops[1].path.lineCapStyle, gfx::LineCap::butt);
            EXPECT_EQ(ops[2].op, Op::fill);
            expectColor(ops[2].fillColor, 0.6, 0.12, 0.06, 1);
            EXPECT_EQ(ops[3].op, Op::stroke);
            EXPECT_EQ(ops[3].strokeColor, kRed);
            EXPECT_DOUBLE_EQ(ops[3].lineWidth, 2);
            // No state saved, no layers, no blend modes.
            EXPECT_TRUE(rec->operations(Op::save).empty());
            EXPECT_TRUE(rec->operations(Op::beginTransparencyLayer).empty());
            EXPECT_TRUE(rec->operations(Op::setBlendMode).empty());
        }
    }
}

TEST_F(ExposureAidIconsTest, UpperTileHidesTheLowerWhereTheyOverlap) {
    gfx::ColorCatalog::shared().set("Blue", gfx::Color(0, 0, 1, 1));
    const Rendering image = render(drawPreviewButtonHighlightShadowIcon);
    // G is (9, 9, 22 × 22); its centre lies in both tiles, the upper (red) one painted last.
    auto g = [&](double fx, double fy) { return image.at(9 + 22 * fx, 9 + 22 * fy); };
    EXPECT_TRUE(pixelNear(g(0.5, 0.5), gfx::Color(0.6, 0.12, 0.06, 1), 8));
    EXPECT_TRUE(pixelNear(g(0.5, 0.85), gfx::Color(0, 0, 0.6, 1), 8));
    EXPECT_EQ(g(0.1, 0.1).a, 0);
}

TEST_F(ExposureAidIconsTest, NoContextOrAMissingColourDrawsNothing) {
    struct Case {
        const char* name;
        FrameRoutine draw;
        std::vector<std::string> needs;
    };
    const Case cases[] = {
        {"strip histogram", drawControlStripHistogramIcon, {"GreyBright", "Red", "Green", "Blue"}},
        {"preview histogram", drawPreviewButtonHistogramIcon, {"Red", "Green", "Blue"}},
        {"strip clipping", drawControlStripHighlightShadowIcon, {"Red", "Blue"}},
        {"preview clipping", drawPreviewButtonHighlightShadowIcon, {"Red", "Blue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw({0, 0, 40, 40});  // no current context: nothing happens
        for (const char* name : {"GreyBright", "Red", "Green", "Blue"}) {
            auto rec = recordWithout(name, [&] { c.draw({0, 0, 40, 40}); });
            const bool needed = std::find(c.needs.begin(), c.needs.end(), name) != c.needs.end();
            EXPECT_EQ(rec->operations().empty(), needed) << "without " << name;
        }
    }
}

TEST_F(ExposureAidIconsTest, WritesEveryIconAtThreeTimes) {
    gfx::ColorCatalog::shared().reset();  // the catalogue's own colours
    const auto icons = artwork::exposureAidIcons();
    ASSERT_EQ(icons.size(), 4u);
    for (const auto& icon : icons) EXPECT_EQ(icon.designSize, (gfx::Size{40, 40}));
    writeIconImages("exposure-aid-icons", icons, kSheetGround);
}

}  // namespace
}  // namespace exposure_aid_icons_tests
