#include "artwork/MetadataGlyphs.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace metadata_glyphs_tests {
namespace {

using namespace icon_test;

const gfx::Color kOrange(1, 0.5, 0, 1);
const gfx::Rect kFrame{0, 0, 32, 32};

// The six glyphs in "Orange", with the arguments of the metadata viewer.
struct Glyph {
    const char* name;
    FrameRoutine draw;
};

const std::vector<Glyph>& orangeGlyphs() {
    static const std::vector<Glyph> glyphs = {
        {"aperture", [](const gfx::Rect& f) { drawApertureIcon(f, 1.5); }},
        {"duration", [](const gfx::Rect& f) { drawDurationIcon(f, 1.5, 1.0); }},
        {"iso", [](const gfx::Rect& f) { drawIsoIcon(f, 1.5); }},
        {"focalLength", [](const gfx::Rect& f) { drawFocalLengthIcon(f, 1.5); }},
        {"whiteBalance", [](const gfx::Rect& f) { drawWhiteBalanceIcon(f, 1.5); }},
        {"flash", [](const gfx::Rect& f) { drawFlashIcon(f, 1.0); }},
    };
    return glyphs;
}

class MetadataGlyphs : public CatalogColoursTest {
protected:
    MetadataGlyphs() : CatalogColoursTest({{"Orange", kOrange}}) {}

    // A glyph in the 32 × 32 frame at 4x, read in frame units through its transform.
    static Rendering render(const FrameRoutine& draw) {
        return {renderIcon({32, 32}, 4, draw), {1.44, 1.44}, 0.9};
    }
};

TEST_F(MetadataGlyphs, ShrinkThenMoveByTheWidthAndLeaveTheTransform) {
    struct Case {
        gfx::Rect frame;
        double offset;  // where the frame's origin lands, on both axes
    };
    const Case cases[] = {
        {{0, 0, 32, 32}, 1.44},
        {{0, 0, 48, 32}, 2.16},   // moved down by 0.9 × 0.05 × 48, not by 1.44
        {{0, 0, 64, 64}, 2.88},
    };
    for (const Glyph& glyph : orangeGlyphs()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(glyph.name) + " in " + testing::PrintToString(c.frame));
            auto rec = record(glyph.draw, c.frame);
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 3u);
            EXPECT_EQ(ops[0].op, Op::scale);
            EXPECT_EQ(ops[0].x, 0.9);
            EXPECT_EQ(ops[0].y, 0.9);
            EXPECT_EQ(ops[1].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[1].x, 0.05 * c.frame.width());
            EXPECT_DOUBLE_EQ(ops[1].y, 0.05 * c.frame.width());
            // Neither saved nor restored: the transform stays in force afterwards.
            EXPECT_TRUE(rec->operations(Op::save).empty());
            EXPECT_TRUE(rec->operations(Op::restore).empty());
            const gfx::AffineTransform after = rec->ctm();
            EXPECT_DOUBLE_EQ(after.a, 0.9);
            EXPECT_DOUBLE_EQ(after.d, 0.9);
            EXPECT_NEAR(after.tx, c.offset, 1e-12);
            EXPECT_NEAR(after.ty, c.offset, 1e-12);
        }
    }
}

TEST_F(MetadataGlyphs, ApertureRingLandsWhereTheTransformPutsIt) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect ring;        // in frame units
        gfx::Rect deviceRing;  // after the transform
    };
    const Case cases[] = {
        {{0, 0, 32, 32}, {4, 4, 24, 24}, {5.04, 5.04, 21.6, 21.6}},
        // A frame away from the origin is scaled with the picture, towards the origin.
        {{10, 20, 32, 32}, {14, 24, 24, 24}, {14.04, 23.04, 21.6, 21.6}},
        // The snapped box at an odd size: 0.125 × 30 = 3.75 rounds to 4, 26.25 to 26.
        {{0, 0, 30, 30}, {4, 4, 22, 22}, {4.95, 4.95, 19.8, 19.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record([&] { drawApertureIcon(c.frame, 1.5); });
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 1u);
        EXPECT_EQ(strokes[0].path.bounds(), c.ring);
        expectEdgesNear(strokes[0].devicePath.bounds(), c.deviceRing, 1e-9);
        // The line width applies in the scaled space: 1.5 strokes 1.35 wide.
        EXPECT_EQ(strokes[0].lineWidth, 1.5);
        EXPECT_DOUBLE_EQ(strokes[0].lineWidth * strokes[0].ctm.a, 1.35);
    }
}

TEST_F(MetadataGlyphs, SecondGlyphInOneContextIsScaledAgain) {
    auto rec = record([&] {
        drawFlashIcon(kFrame, 1);
        drawIsoIcon(kFrame, 1.5);
    });
    const gfx::AffineTransform after = rec->ctm();
    EXPECT_NEAR(after.a, 0.81, 1e-12);
    EXPECT_NEAR(after.d, 0.81, 1e-12);
    EXPECT_NEAR(after.tx, 1.44 + 0.9 * 1.44, 1e-12);
}

TEST_F(MetadataGlyphs, LayersArePaintedInOrderWithTheirPaints) {
    struct Paint {
        Op op;
        double alpha;      // of "Orange" (fills) or 1 (strokes)
        bool evenOdd;      // fills
        double lineWidth;  // strokes
        gfx::LineJoin join;
    };
    constexpr auto miter = gfx::LineJoin::miter, round = gfx::LineJoin::round;
    struct Case {
        std::size_t glyph;
        std::vector<Paint> paints;
    };
    const Case cases[] = {
        {0, {{Op::stroke, 1, false, 1.5, miter}, {Op::fill, 0.6, true, 0, miter}}},
        {1,
         {{Op::stroke, 1, false, 1.5, round},   // crown
          {Op::stroke, 1, false, 1.5, round},   // button stem
          {Op::stroke, 1, false, 1.5, round},   // button cap
          {Op::stroke, 1, false, 1.5, miter},   // dial
          {Op::fill, 0.2, true, 0, miter},      // swept band
          {Op::stroke, 1, false, 1.5, round},   // hand
          {Op::fill, 1, false, 0, miter},       // hub
          {Op::stroke, 1, false, 1.0, miter}}},  // its outline, at the second width
        {2,
         {{Op::fill, 0.8, true, 0, miter},
          {Op::fill, 0.6, true, 0, miter},
          {Op::fill, 0.4, true, 0, miter},
          {Op::stroke, 1, false, 1.5, miter},   // divider
          {Op::stroke, 1, false, 1.5, miter}}},  // panel
        {3,
         {{Op::fill, 0.2, true, 0, miter},
          {Op::stroke, 1, false, 1.5, round},
          {Op::stroke, 1, false, 1.5, round}}},
        {4,
         {{Op::stroke, 1, false, 1.5, round},
          {Op::stroke, 1, false, 1.5, round},
          {Op::fill, 0.6, false, 0, miter}}},   // disc and column as one shape
        {5, {{Op::fill, 1, false, 0, miter}, {Op::stroke, 1, false, 1.0, round}}},
    };
    for (const Case& c : cases) {
        const Glyph& glyph = orangeGlyphs()[c.glyph];
        SCOPED_TRACE(glyph.name);
        auto rec = record(glyph.draw, kFrame);
        const auto painted = paints(*rec);
        ASSERT_EQ(painted.size(), c.paints.size());
        for (std::size_t i = 0; i < painted.size(); ++i) {
            SCOPED_TRACE("layer " + std::to_string(i));
            const Paint& want = c.paints[i];
            const auto& got = painted[i];
            EXPECT_EQ(got.op, want.op);
            if (want.op == Op::fill) {
                EXPECT_EQ(got.fillColor, kOrange.withAlphaComponent(want.alpha));
                EXPECT_EQ(got.path.usesEvenOddFillRule, want.evenOdd);
            } else {
                EXPECT_EQ(got.strokeColor, kOrange);
                EXPECT_EQ(got.lineWidth, want.lineWidth);
                EXPECT_EQ(got.path.lineJoinStyle, want.join);
            }
        }
    }
}

TEST_F(MetadataGlyphs, BoxesAreSnappedOrOnHalfPoints) {
    struct Case {
        std::size_t glyph;
        std::size_t layer;  // index among the painting operations
        gfx::Rect frame;
        gfx::Rect box;      // in frame units
    };
    const Case cases[] = {
        {1, 3, kFrame, {4.5, 4.5, 23, 23}},               // dial, half points
        {1, 3, {0, 0, 40, 40}, {5.5, 5.5, 29, 29}},
        {1, 6, kFrame, {14, 14, 4, 4}},                   // hub, snapped
        {1, 6, {0, 0, 36, 36}, {16, 16, 4, 4}},           // 15.75 → 16, 20.25 → 20
        {2, 4, kFrame, {4.5, 4.5, 23, 23}},               // ISO panel
        {2, 4, {0, 0, 64, 64}, {8.5, 8.5, 47, 47}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(orangeGlyphs()[c.glyph].name) + " " +
                     testing::PrintToString(c.frame));
        auto rec = record([&] { orangeGlyphs()[c.glyph].draw(c.frame); });
        const auto painted = paints(*rec);
        ASSERT_GT(painted.size(), c.layer);
        EXPECT_EQ(painted[c.layer].path.bounds(), c.box);
    }
}

TEST_F(MetadataGlyphs, IsoPanelKeepsItsCornerRadiusAtEverySize) {
    // At 64 the panel is 8.5 ... 55.5; a radius of 4.5 puts the corner's arc through
    // 13 − 4.5·cos 45° = 9.82, so 9.6 lies outside it and 10.0 inside.
    auto rec = record([&] { drawIsoIcon({0, 0, 64, 64}, 1.5); });
    const gfx::Path panel = paints(*rec).at(4).path;
    EXPECT_FALSE(panel.contains({9.6, 9.6}));
    EXPECT_TRUE(panel.contains({10.0, 10.0}));
    EXPECT_FALSE(panel.contains({54.4, 54.4}));
    EXPECT_TRUE(panel.contains({54.0, 54.0}));
}

TEST_F(MetadataGlyphs, OutlinesHaveTheirBoxesAndSymmetries) {
    struct Case {
        std::size_t glyph;
        std::size_t layer;
        gfx::Rect box;
    };
    const Case cases[] = {
        {1, 0, {16, 2.5, 0, 1.5}},        // crown
        {1, 4, {16, 7, 9, 18}},           // swept band: right half of radius 9
        {1, 5, {16, 16, 0, 8.5}},         // hand, down to 24.5
        {2, 0, {15, 7, 2, 18}},           // dots beside the divider
        {2, 2, {7, 7, 2, 18}},            // left column
        {2, 3, {19.5, 5, 0, 22}},         // divider
        {3, 0, {9.5, 7, 14, 18}},         // field of view, bulging to 23.5
        {3, 1, {6.5, 4.5, 15, 23}},       // the arms
        {3, 2, {23.5, 6.5, 2, 19}},       // the arc, bulging to 25.5
        {4, 0, {10, 4.5, 12, 23}},        // thermometer
        {4, 1, {22, 8.5, 0, 6}},          // tick
        {4, 2, {12, 8, 8, 17.5}},         // mercury
        {5, 0, {12.5, 4.5, 7, 23}},       // bolt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(orangeGlyphs()[c.glyph].name) + " layer " +
                     std::to_string(c.layer));
        auto rec = record([&] { orangeGlyphs()[c.glyph].draw(kFrame); });
        expectEdgesNear(paints(*rec).at(c.layer).path.bounds(), c.box, 0.01);
    }

    // Aperture: a half turn about the centre maps the iris onto itself, and focal length is
    // mirrored about the horizontal centre line.
    auto aperture = record([&] { drawApertureIcon(kFrame, 1.5); });
    const gfx::Path iris = paints(*aperture).at(1).path;
    auto focal = record([&] { drawFocalLengthIcon(kFrame, 1.5); });
    const gfx::Path wedge = paints(*focal).at(0).path;
    auto flash = record([&] { drawFlashIcon(kFrame, 1); });
    const gfx::Path bolt = paints(*flash).at(0).path;
    int differences = 0;
    for (double y = 3.1; y < 29; y += 0.37) {
        for (double x = 3.1; x < 29; x += 0.37) {
            differences += iris.contains({x, y}) != iris.contains({32 - x, 32 - y});
            differences += wedge.contains({x, y}) != wedge.contains({x, 32 - y});
            differences += bolt.contains({x, y}) != bolt.contains({32 - x, 32 - y});
        }
    }
    // Tiny asymmetries from fractions rounded to five decimals may flip a point on an edge.
    EXPECT_LE(differences, 4);
}

TEST_F(MetadataGlyphs, IrisHasAnOpeningAndSlotsThatStopShortOfTheRim) {
    auto rec = record([&] { drawApertureIcon(kFrame, 1.5); });
    const gfx::Path iris = paints(*rec).at(1).path;
    auto at = [](double degrees, double radius) {
        const double a = degrees * M_PI / 180;
        return gfx::Point{16 + radius * std::cos(a), 16 + radius * std::sin(a)};
    };
    EXPECT_FALSE(iris.contains({16, 16}));
    // The opening: top and bottom sides at 8.7 and 23.3, slanting ones 7.07 from the centre.
    EXPECT_FALSE(iris.contains({16, 8.8}));
    EXPECT_TRUE(iris.contains({16, 8.55}));
    EXPECT_FALSE(iris.contains({16, 23.2}));
    EXPECT_FALSE(iris.contains(at(30, 7.0)));
    EXPECT_TRUE(iris.contains(at(30, 7.2)));
    // Near the rim the disc is whole all round; further in, the slots cut it six times.
    int cuts = 0;
    bool inside = iris.contains(at(0, 8.6));
    for (int d = 1; d <= 720; ++d) {
        EXPECT_TRUE(iris.contains(at(d / 2.0, 9.7))) << d / 2.0;
        const bool now = iris.contains(at(d / 2.0, 8.6));
        cuts += inside && !now;
        inside = now;
    }
    EXPECT_EQ(cuts, 6);
}

// The thermometer's tube, its rounded top and the bulb's lowest point, the tick, and the bolt's
// six corners, in frame units of the 32-point frame.
TEST_F(MetadataGlyphs, ThermometerTickAndBoltPassThroughTheirPoints) {
    const double u = 32;
    auto wb = record([&] { drawWhiteBalanceIcon(kFrame, 1.5); });
    const auto wbPaints = paints(*wb);
    ASSERT_EQ(wbPaints.size(), 3u);
    expectPointsInOrder(wbPaints[0].path, {{0.59375 * u, 0.50946 * u}, {0.59375 * u, 0.23438 * u}, {0.5 * u, 0.14062 * u},
                                           {0.40625 * u, 0.23438 * u}, {0.40625 * u, 0.50946 * u}, {0.5 * u, 0.85938 * u},
                                           {0.59375 * u, 0.50946 * u}});
    expectPointsInOrder(wbPaints[1].path, {{0.6875 * u, 0.26562 * u}, {0.6875 * u, 0.45312 * u}});
    // The disc of the mercury: radius 0.125 about (0.5, 0.67188).
    const auto disc = subpaths(wbPaints[2].path).at(0).bounds();
    expectEdgesNear(disc, {0.375 * u, 0.54688 * u, 0.25 * u, 0.25 * u}, 1e-3);

    auto flash = record([&] { drawFlashIcon(kFrame, 1); });
    const gfx::Path bolt = paints(*flash).at(0).path;
    ASSERT_EQ(bolt.elements().size(), 7u);  // six corners and the close
    expectPointsInOrder(bolt, {{0.39062 * u, 0.51562 * u}, {0.54688 * u, 0.14062 * u}, {0.48438 * u, 0.48438 * u},
                               {0.60938 * u, 0.48438 * u}, {0.45312 * u, 0.85938 * u}, {0.51562 * u, 0.51562 * u}});
}

TEST_F(MetadataGlyphs, MercuryFillsAsOneShape) {
    const Rendering image = render([](const gfx::Rect& f) { drawWhiteBalanceIcon(f, 1.5); });
    auto probe = [&](double x, double y) { return image.at(x, y); };
    // Where the column enters the disc, the column above it, the disc, and the clear tube beside
    // the column.
    for (gfx::Point p : {gfx::Point{16, 18}, gfx::Point{16, 19.5}, gfx::Point{16, 12},
                         gfx::Point{14, 22}}) {
        const gfx::RGBA8 px = probe(p.x, p.y);
        EXPECT_NEAR(px.a, 153, 3) << p.x << ", " << p.y;  // "Orange" at 0.6
    }
    EXPECT_EQ(probe(14, 12).a, 0);
    EXPECT_EQ(probe(16, 6.5).a, 0);  // the column stops at 8, under the tube's top
}

TEST_F(MetadataGlyphs, MarksHaveRoundEnds) {
    const Rendering image = render([](const gfx::Rect& f) { drawDurationIcon(f, 1.5, 1.0); });
    auto probe = [&](double x, double y) { return image.at(x, y).a; };
    // The hand ends at 24.5 and the crown starts at 2.5: a round end reaches on by half the
    // width (0.75 in frame units) on the mark's line, but not across its corners.
    EXPECT_GT(probe(16, 24.5 + 0.45), 200);
    EXPECT_LT(probe(15.4, 24.5 + 0.6), 60);
    EXPECT_GT(probe(16, 2.5 - 0.45), 200);
    EXPECT_LT(probe(15.4, 2.5 - 0.6), 60);
}

TEST_F(MetadataGlyphs, MissingOrangeOrContextDrawsNothing) {
    for (const Glyph& glyph : orangeGlyphs()) {
        SCOPED_TRACE(glyph.name);
        auto rec = recordWithout("Orange", [&] { glyph.draw(kFrame); });
        // Not even the transform: the routine gives up before it.
        EXPECT_TRUE(rec->operations().empty());
    }
    for (const Glyph& glyph : orangeGlyphs()) glyph.draw(kFrame);
    drawVideoPlayButton(kFrame);
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(MetadataGlyphs, PlayGlyphIsADiscWithATriangleCutOut) {
    const gfx::Rect button{-1, -1, 74, 74};
    auto rec = record(drawVideoPlayButton, button);
    const auto& ops = rec->operations();
    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].fillColor, gfx::Color(0, 0, 0, 0.8));
    EXPECT_TRUE(fills[0].path.usesEvenOddFillRule);
    EXPECT_TRUE(rec->operations(Op::stroke).empty());
    for (const auto& op : ops) EXPECT_TRUE(op.ctm.isIdentity());
    // The disc reaches to within 0.03 of the 72-point image's edges.
    expectEdgesNear(fills[0].path.bounds(), {0, 0, 72, 72}, 0.03);
    EXPECT_EQ(fills[0].path.subpathCount(), 2u);

    // In its design frame the triangle spans x 24 to 56 and y 16 to 56.
    auto design = record(drawVideoPlayButton, {0, 0, 72, 72});
    const gfx::Path cut = design->operations(Op::fill).at(0).path;
    EXPECT_FALSE(cut.contains({24.2, 36}));
    EXPECT_TRUE(cut.contains({23.8, 36}));
    EXPECT_FALSE(cut.contains({55.8, 36}));
    EXPECT_TRUE(cut.contains({56.2, 36}));
    // The rounded top corner: its arc's centre lies 1.8 right of the left side.
    EXPECT_FALSE(cut.contains({25.8, 16.3}));
    EXPECT_TRUE(cut.contains({25.8, 15.7}));

    // Rendered as the photo page renders it: only the triangle and the corners stay clear.
    const gfx::Bitmap image =
        renderIcon({72, 72}, 2, [&](const gfx::Rect&) { drawVideoPlayButton(button); });
    for (gfx::Point p : {gfx::Point{0.6, 36}, gfx::Point{36, 71.4}, gfx::Point{20, 36},
                         gfx::Point{60, 36}, gfx::Point{36, 10}}) {
        const gfx::RGBA8 px = image.pixelAtPoint(p);
        EXPECT_NEAR(px.a, 204, 2) << p.x << ", " << p.y;
        EXPECT_EQ(px.r, 0);
    }
    for (gfx::Point p : {gfx::Point{36, 36}, gfx::Point{26, 20}, gfx::Point{0.2, 0.2},
                         gfx::Point{71.8, 71.8}})
        EXPECT_EQ(image.pixelAtPoint(p).a, 0) << p.x << ", " << p.y;
}

TEST_F(MetadataGlyphs, WritesTheGlyphsAt3x) {
    writeIconImages("metadata-glyphs", artwork::metadataGlyphIcons(), std::nullopt);
    EXPECT_EQ(artwork::metadataGlyphIcons().size(), 7u);
}

}  // namespace
}  // namespace metadata_glyphs_tests
