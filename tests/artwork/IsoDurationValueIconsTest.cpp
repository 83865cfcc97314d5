#include "artwork/IsoDurationValueIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace iso_duration_value_icons_tests {
namespace {

using namespace icon_test;
using Draw = std::function<void(const gfx::Rect&, double)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
const gfx::Color kBlueGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kGround(0, 0, 1, 1);
const gfx::Rect kBox{0, 0, 40, 40};

class IsoDurationValueIconsTest : public CatalogColoursTest {
protected:
    IsoDurationValueIconsTest() : CatalogColoursTest({{"GreyBright", kGrey}}) {}
};

bool sameRGB(const gfx::Color& a, const gfx::Color& b) {
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

struct Variant {
    const char* name;
    Draw iso;
    Draw duration;
    gfx::Color line;
};
const Variant kVariants[] = {
    {"strip", drawControlStripIsoIcon, drawControlStripDurationIcon, kGrey},
    {"preview", drawPreviewButtonIsoIcon, drawPreviewButtonDurationIcon, kBlueGrey},
};

TEST_F(IsoDurationValueIconsTest, DotRampInTheBox) {
    for (const auto& v : kVariants) {
        SCOPED_TRACE(v.name);
        auto rec = record([&] { v.iso(kBox, 2); });
        // G is (8, 8, 24, 24); the outline is (2, 2, 20, 20) inside it, corner radius 4.
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 1u);
        expectRectNear(strokes[0].path.bounds(), {10, 10, 20, 20}, 1e-6);
        EXPECT_DOUBLE_EQ(cornerRadius(strokes[0].path), 4);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 2);
        EXPECT_EQ(strokes[0].strokeColor, v.line);

        // Four columns, right to left, with 4, 3, 2 and 1 dots, fading.
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 4u);
        const double centres[] = {26, 22, 18, 14};
        const double alphas[] = {1, 0.8, 0.6, 0.4};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const gfx::Path& column = fills[i].path;
            EXPECT_EQ(column.subpathCount(), 4 - i);
            EXPECT_FALSE(column.usesEvenOddFillRule);
            const gfx::Rect b = column.bounds();
            EXPECT_NEAR(b.midX(), centres[i], 1e-3);
            EXPECT_NEAR(b.width(), 2, 1e-3);  // radius one twenty-fourth of G
            EXPECT_NEAR(b.maxY(), 27, 1e-3);  // every column stands on the bottom row
            EXPECT_NEAR(b.minY(), centres[3 - i] - 1, 1e-3);
            EXPECT_TRUE(sameRGB(fills[i].fillColor, v.line));
            EXPECT_DOUBLE_EQ(fills[i].fillColor.alpha(), alphas[i]);
        }
        // The top dot of the right column starts at its leftmost point; its first curve runs to
        // its top with controls (0.70833, 0.22699) and (0.72683, 0.20833) of G.
        const auto& els = fills[0].path.elements();
        ASSERT_GE(els.size(), 6u);
        EXPECT_EQ(els[0].type, gfx::PathElementType::moveTo);
        EXPECT_NEAR(els[0].points[0].x, 8 + 24 * 0.70833, 1e-9);
        EXPECT_NEAR(els[0].points[0].y, 14, 1e-9);
        ASSERT_EQ(els[1].type, gfx::PathElementType::curveTo);
        EXPECT_NEAR(els[1].points[0].x, 8 + 24 * 0.70833, 1e-9);
        EXPECT_NEAR(els[1].points[0].y, 8 + 24 * 0.22699, 1e-9);
        EXPECT_NEAR(els[1].points[1].x, 8 + 24 * 0.72683, 1e-9);
        EXPECT_NEAR(els[1].points[1].y, 8 + 24 * 0.20833, 1e-9);
        EXPECT_NEAR(els[1].points[2].x, 26, 1e-9);
        EXPECT_NEAR(els[1].points[2].y, 8 + 24 * 0.20833, 1e-9);
        EXPECT_EQ(els[5].type, gfx::PathElementType::closeSubpath);
    }
}

TEST_F(IsoDurationValueIconsTest, DurationDialInTheBox) {
    for (const auto& v : kVariants) {
        SCOPED_TRACE(v.name);
        auto rec = record([&] { v.duration(kBox, 2); });
        const auto strokes = rec->operations(Op::stroke);
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(strokes.size(), 3u);
        ASSERT_EQ(fills.size(), 1u);

        const auto& ring = strokes[0];
        expectRectNear(ring.path.bounds(), {10, 10, 20, 20}, 1e-6);
        EXPECT_DOUBLE_EQ(ring.lineWidth, 2);
        EXPECT_EQ(ring.strokeColor, v.line);

        // The faint arc: centre (20, 20), radius 5.5, from twelve o'clock round the right side.
        const auto& arc = strokes[1];
        expectRectNear(arc.path.bounds(), {20, 14.5, 5.5, 11}, 1e-6);
        EXPECT_EQ(arc.path.elements().front().type, gfx::PathElementType::moveTo);
        EXPECT_NEAR(arc.path.elements().front().points[0].x, 20, 1e-9);
        EXPECT_NEAR(arc.path.elements().front().points[0].y, 14.5, 1e-9);
        EXPECT_DOUBLE_EQ(arc.lineWidth, 3);
        EXPECT_EQ(arc.path.lineCapStyle, gfx::LineCap::butt);
        EXPECT_TRUE(sameRGB(arc.strokeColor, v.line));
        EXPECT_DOUBLE_EQ(arc.strokeColor.alpha(), 0.2);

        expectRectNear(fills[0].path.bounds(), {18, 18, 4, 4}, 1e-6);
        EXPECT_EQ(fills[0].fillColor, v.line);

        // The hand: out from the tip to the centre and back, closed, round joins.
        const auto& hand = strokes[2];
        const auto& els = hand.path.elements();
        ASSERT_EQ(els.size(), 4u);
        const double tip = 8 + 24 * 0.79167;
        EXPECT_EQ(els[0].points[0], (gfx::Point{20, tip}));
        EXPECT_EQ(els[1].points[0], (gfx::Point{20, 20}));
        EXPECT_EQ(els[2].points[0], (gfx::Point{20, tip}));
        EXPECT_EQ(els[3].type, gfx::PathElementType::closeSubpath);
        EXPECT_DOUBLE_EQ(hand.lineWidth, 2);
        EXPECT_EQ(hand.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(hand.strokeColor, v.line);
    }
}

TEST_F(IsoDurationValueIconsTest, LineWidthReachesOnlyTheStrokesThatTakeIt) {
    auto ramp = record([] { drawPreviewButtonIsoIcon(kBox, 5); });
    EXPECT_DOUBLE_EQ(ramp->operations(Op::stroke)[0].lineWidth, 5);
    EXPECT_DOUBLE_EQ(cornerRadius(ramp->operations(Op::stroke)[0].path), 4);
    auto dial = record([] { drawPreviewButtonDurationIcon(kBox, 5); });
    const auto strokes = dial->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_DOUBLE_EQ(strokes[0].lineWidth, 5);
    EXPECT_DOUBLE_EQ(strokes[1].lineWidth, 3);
    EXPECT_DOUBLE_EQ(strokes[2].lineWidth, 5);
}

TEST_F(IsoDurationValueIconsTest, PreTransformFollowsTheWidthAndStaysInForce) {
    struct Case {
        const char* name;
        gfx::Rect frame;
        double offset;
    };
    const Case cases[] = {
        {"box", kBox, 2.8},
        {"tall frame", {0, 0, 40, 60}, 2.8},  // shifted 2.8 down too, not 4.2
        {"wide owner", {16, 0, 40, 40}, 2.8},
        {"wide frame", {0, 0, 50, 40}, 3.5},
    };
    for (const auto& c : cases) {
        for (const auto& v : kVariants) {
            for (const Draw& draw : {v.iso, v.duration}) {
                SCOPED_TRACE(std::string(c.name) + " " + v.name);
                auto rec = record([&] { draw(c.frame, 2); });
                const gfx::AffineTransform t = rec->ctm();
                EXPECT_NEAR(t.a, 0.86, 1e-12);
                EXPECT_NEAR(t.d, 0.86, 1e-12);
                EXPECT_NEAR(t.tx, c.offset, 1e-12);
                EXPECT_NEAR(t.ty, c.offset, 1e-12);
                EXPECT_EQ(rec->gStateDepth(), 0);
                EXPECT_TRUE(rec->operations(Op::save).empty());
            }
        }
    }
}

TEST_F(IsoDurationValueIconsTest, AStretchedGroupStretchesEverythingButTheArc) {
    // G of a 40 x 60 frame is (8, 12, 24, 36).
    const gfx::Rect tall{0, 0, 40, 60};
    auto ramp = record([&] { drawPreviewButtonIsoIcon(tall, 2); });
    expectRectNear(ramp->operations(Op::stroke)[0].path.bounds(), {10, 15, 20, 30}, 1e-6);
    const gfx::Rect bottomDot = ramp->operations(Op::fill)[3].path.bounds();
    EXPECT_NEAR(bottomDot.width(), 2, 1e-3);
    EXPECT_NEAR(bottomDot.height(), 3, 1e-3);  // an upright ellipse

    auto dial = record([&] { drawPreviewButtonDurationIcon(tall, 2); });
    const auto strokes = dial->operations(Op::stroke);
    expectRectNear(strokes[0].path.bounds(), {10, 15, 20, 30}, 1e-6);
    // The arc box is 11 wide and 17 high; the arc keeps the width's radius and stays round.
    expectRectNear(strokes[1].path.bounds(), {20, 24.5, 5.5, 11}, 1e-6);
    expectRectNear(dial->operations(Op::fill)[0].path.bounds(), {18, 27, 4, 6}, 1e-6);

    // A frame off the whole-point grid: snapped edges keep its fraction, the arc box adds a half.
    auto shifted = record([] { drawPreviewButtonDurationIcon({0.25, 0.25, 40, 40}, 2); });
    expectRectNear(shifted->operations(Op::stroke)[0].path.bounds(), {10.25, 10.25, 20, 20}, 1e-6);
    expectRectNear(shifted->operations(Op::stroke)[1].path.bounds(), {20.25, 14.75, 5.5, 11}, 1e-6);
}

TEST_F(IsoDurationValueIconsTest, AlphaVariantsReplaceTheLineColoursAlpha) {
    const gfx::Color halfGrey(0.6, 0.62, 0.64, 0.5);
    gfx::ColorCatalog::shared().set("GreyBright", halfGrey);
    auto ramp = record([] { drawControlStripIsoIcon(kBox, 2); });
    const auto fills = ramp->operations(Op::fill);
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_DOUBLE_EQ(fills[0].fillColor.alpha(), 0.5);
    EXPECT_DOUBLE_EQ(fills[1].fillColor.alpha(), 0.8);
    EXPECT_DOUBLE_EQ(fills[2].fillColor.alpha(), 0.6);
    EXPECT_DOUBLE_EQ(fills[3].fillColor.alpha(), 0.4);
    auto dial = record([] { drawControlStripDurationIcon(kBox, 2); });
    EXPECT_DOUBLE_EQ(dial->operations(Op::stroke)[1].strokeColor.alpha(), 0.2);
}

TEST_F(IsoDurationValueIconsTest, MissingContextOrColourDrawsNothing) {
    for (const auto& v : kVariants) {
        for (const Draw& draw : {v.iso, v.duration}) {
            SCOPED_TRACE(v.name);
            ASSERT_EQ(gfx::currentContext(), nullptr);
            draw(kBox, 2);  // no context: returns quietly
            auto rec = recordWithout("GreyBright", [&] { draw(kBox, 2); });
            // The strip needs "GreyBright"; the preview colour is made from components.
            EXPECT_EQ(rec->operations().empty(), std::string(v.name) == "strip");
        }
    }
}

// Renders at 3x over a blue ground and reads the pixel under a point of the icon's own
// coordinates (the pre-transform maps p to 2.8 + 0.86 p).
Rendering render(const Draw& draw) {
    return {renderIcon({40, 40}, 3, [&](const gfx::Rect& f) { draw(f, 2); }, kGround),
            {2.8, 2.8}, 0.86};
}

TEST_F(IsoDurationValueIconsTest, DialPixels) {
    const Rendering r = render(drawPreviewButtonDurationIcon);
    const int full = static_cast<int>(std::lround(0.69 * 255));
    EXPECT_NEAR(r.at(10, 20).r, full, 4);        // ring
    EXPECT_NEAR(r.at(20, 24).r, full, 4);        // hand
    EXPECT_NEAR(r.at(20, 27.6).r, full, 12);     // the hand's tip is round: beyond its end point
    EXPECT_NEAR(r.at(25.5, 20).r, full / 5, 4);  // faint arc on the right at alpha 0.2
    EXPECT_NEAR(r.at(21, 14.6).r, full / 5, 4);  // it starts at twelve o'clock, flat
    EXPECT_EQ(r.at(19, 14.6).r, 0);
    EXPECT_EQ(r.at(14.5, 20).r, 0);        // and leaves the left half bare
    EXPECT_EQ(r.at(20.5, 17).r, 0);        // between arc and hub
    EXPECT_NEAR(r.at(20, 20).r, full, 4);  // hub
}

TEST_F(IsoDurationValueIconsTest, RampPixelsFadeFromRightToLeft) {
    const Rendering r = render(drawPreviewButtonIsoIcon);
    const double full = 0.69 * 255;
    const double alphas[] = {0.4, 0.6, 0.8, 1};
    const double centres[] = {14, 18, 22, 26};
    for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE(column);
        EXPECT_NEAR(r.at(centres[column], 26).r, full * alphas[column], 6);  // bottom row
        // Places above the staircase stay empty.
        for (int row = 0; row + column < 3; ++row)
            EXPECT_EQ(r.at(centres[column], centres[row]).r, 0);
    }
    EXPECT_NEAR(r.at(26, 14).r, full, 6);  // the full right column reaches the top row
    EXPECT_NEAR(r.at(10, 20).r, full, 6);  // outline
}

TEST_F(IsoDurationValueIconsTest, WritesEveryIconAt3x) {
    gfx::ColorCatalog::shared().reset();  // drawn in the catalogue's own colours
    const auto icons = artwork::isoDurationValueIcons();
    EXPECT_EQ(icons.size(), 4u);
    writeIconImages("iso-duration-value-icons", icons, kSheetGround);
}

}  // namespace
}  // namespace iso_duration_value_icons_tests
