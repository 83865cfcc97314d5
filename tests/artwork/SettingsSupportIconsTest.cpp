/*
 * Pins down five settings icons (lifebuoy, "NEW" box, manual, moon, "48" page) by drawing them and
 * comparing the result with exact numbers. A routine runs inside record, which yields its
 * operations for comparison, or inside renderIcon, which yields pixels where overlap, fill rule or
 * clipping decides the outcome. The fixture supplies the two catalogue colours the routines need
 * by name. It also resets the shared font catalogue after a test, because one test removes fonts
 * from it.
 */
#include "artwork/SettingsSupportIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/FontCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace settings_support_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

// The tints and the ground differ clearly from one another, so a swapped colour, or ground showing
// where paint belongs, fails a comparison.
const Color kTint(0.9, 0.5, 0.1, 1);
const Color kTintDark(1, 0.9, 0.7, 1);
const Color kGround(0, 0, 1, 1);

class SettingsSupportIconsTest : public CatalogColoursTest {
protected:
    SettingsSupportIconsTest() : CatalogColoursTest({{"Tint", kTint}, {"Tint Dark", kTintDark}}) {}
    void TearDown() override {
        // The font catalogue is shared, so a removal left behind by a test that stops early would
        // reach the tests after it. The base class's TearDown has to be called by hand, since this
        // override replaces it.
        gfx::FontCatalog::shared().reset();
        CatalogColoursTest::TearDown();
    }
};

// The order matters: other tests fetch the user manual routine as kRoutines[2]. That routine also
// takes a line width, so a lambda fixes it at 1 to fit Draw.
const std::vector<std::pair<std::string, Draw>> kRoutines{
    {"support", drawSettingsSupportIcon},
    {"what's new", drawSettingsWhatsNewIcon},
    {"user manual", [](const Rect& r) { drawSettingsUserManualIcon(r, 1); }},
    {"dark mode", drawSettingsDarkModeIcon},
    {"48", drawSettingsMaxResolution48Icon},
};

// The text operations of a recording.
std::vector<Operation> texts(const gfx::RecordingContext& rec) { return rec.operations(Op::text); }

TEST_F(SettingsSupportIconsTest, LifebuoyRingBandsAndRim) {
    // B is (5, 5, 22, 22): the ring's outer circle has radius 10.5, each band a diagonal of 2 by 2.
    const Rect ring{5.5, 5.5, 21, 21};
    const auto rec = record(drawSettingsSupportIcon, {0, 0, 32, 32});
    // The rim comes last, over the bands. A band's box stays within the ring: the upper right one
    // has its nearest corner (21, 11) at 7.1 from the centre (16, 16) and its farthest (23, 9) at
    // 9.9, between the radii 6.5 and 10.5.
    expectPaintedShapes(*rec, {{Op::fill, ring, kTintDark},
                               {Op::stroke, Rect{21, 9, 2, 2}, kTint, 1},
                               {Op::stroke, Rect{21, 21, 2, 2}, kTint, 1},
                               {Op::stroke, Rect{9, 21, 2, 2}, kTint, 1},
                               {Op::stroke, Rect{9, 9, 2, 2}, kTint, 1},
                               {Op::stroke, ring, kTint, 1}});
    // The inner circle (radius 6.5) comes first, from its top.
    const auto painted = paintedShapes(*rec);
    expectPointNear(painted[0].path.elements().front().points[0], {16, 9.5}, 1e-3);

    // The circles run opposite ways, so the inner disc stays empty under the non-zero rule.
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsSupportIcon, kGround), {0, 0}, 1};
    // The three probes lie 0, 8 and 10.4 from the centre: in the hole, between the radii 6.5 and
    // 10.5, and on the rim, whose 1-point line covers 10 to 11.
    EXPECT_TRUE(pixelNear(image.at(16, 16), kGround, 10));
    EXPECT_TRUE(pixelNear(image.at(16, 8), kTintDark, 10));
    EXPECT_TRUE(pixelNear(image.at(16, 5.6), kTint, 40));
}

TEST_F(SettingsSupportIconsTest, WhatsNewBoxFollowsTheFrameButItsLabelDoesNot) {
    // A 64-point frame brings out the difference: the box is centred on x 32, while the label's
    // rectangle, 32 wide from x 0, is centred on x 16.
    const auto rec = record(drawSettingsWhatsNewIcon, {0, 0, 64, 64});
    expectPaintedShapes(*rec, {{Op::fill, Rect{3.5, 16.5, 57, 32}, kTintDark},
                               {Op::stroke, Rect{3.5, 16.5, 57, 32}, kTint, 1}});
    const auto labels = texts(*rec);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "NEW");
    expectRectNear(labels[0].rect, {0, 11, 32, 20});
    // Font smoothing is turned on before the label and stays on.
    EXPECT_TRUE(labels[0].smoothFonts);
    EXPECT_TRUE(rec->shouldSmoothFonts());
}

TEST_F(SettingsSupportIconsTest, UserManualBookSpineAndLetter) {
    struct Case {
        Rect frame;
        double lineWidth;
        Rect book;
        double spineX, spineTop, spineBottom;
    };
    const Case cases[] = {
        // The spine's ends follow the frame: on the book's edges at 32 points, a point beyond them
        // at 64.
        {{0, 0, 32, 32}, 1, {5.5, 5.5, 21, 21}, 9.5, 5.5, 26.5},
        {{0, 0, 64, 64}, 1, {11.5, 11.5, 41, 41}, 15.5, 10.5, 53.5},
        {{0, 0, 64, 64}, 2, {11.5, 11.5, 41, 41}, 15.5, 10.5, 53.5},
    };
    for (const Case& c : cases) {
        // Frame width plus line width gives 33, 65 and 66, which tells the three cases apart in a
        // failure message.
        SCOPED_TRACE(c.frame.width() + c.lineWidth);
        const auto rec = record([&] { drawSettingsUserManualIcon(c.frame, c.lineWidth); });
        // A box of zero width stands for the vertical spine. It lies 4 right of the book's edge
        // (5.5 + 4 = 9.5, 11.5 + 4 = 15.5) and stays 1 wide even where the book's outline is 2.
        expectPaintedShapes(*rec, {{Op::fill, c.book, kTintDark},
                                   {Op::stroke, c.book, kTint, c.lineWidth},
                                   {Op::stroke, Rect{c.spineX, c.spineTop, 0, c.spineBottom - c.spineTop}, kTint, 1}});
        EXPECT_NEAR(cornerRadius(paintedShapes(*rec)[0].path), 4, 1e-9);
        EXPECT_EQ(paintedShapes(*rec)[2].path.lineJoinStyle, gfx::LineJoin::round);
        const auto labels = texts(*rec);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, "i");
        // The letter's rectangle is the same in all three cases, although at 64 points the book
        // has moved to 11.5 and grown to 41.
        expectRectNear(labels[0].rect, {4.6, 9.5, 26, 20});
        EXPECT_FALSE(rec->shouldSmoothFonts());
    }
}

TEST_F(SettingsSupportIconsTest, DarkModeMoonInAnUnsquareFrame) {
    // O is (10, 5, 44, 22); the moon's box is inset by 0.2 of O's height on all four sides.
    const auto rec = record(drawSettingsDarkModeIcon, {0, 0, 64, 32});
    // The inset is 0.2 × 22 = 4.4, so the moon's box starts at x 10 + 4.4 = 14.4 and is 44 - 8.8 =
    // 35.2 wide. Taking O's width for the horizontal inset would give 8.8 instead.
    expectPaintedShapes(*rec, {{Op::fill, Rect{11, 6, 42, 20}, kTintDark},
                               {Op::stroke, Rect{11, 6, 42, 20}, kTint, 1},
                               {Op::fill, Rect{14.4, 9.4, 35.2, 13.2}, kTint}});
    const auto clips = rec->operations(Op::clip);
    ASSERT_EQ(clips.size(), 1u);
    // Even-odd keeps the points that lie in exactly one of the two ovals. The fill that follows
    // covers the moon's box, so what gets painted is the moon less the cut; the cut's part beyond
    // the moon stays bare because the fill does not reach it.
    EXPECT_TRUE(clips[0].path.usesEvenOddFillRule);
    EXPECT_EQ(clips[0].path.subpathCount(), 2u);
    // The cut (the moon's box inset by 1, moved 3 right and 3 up), then the moon's box.
    const auto ovals = subpaths(clips[0].path);
    ASSERT_EQ(ovals.size(), 2u);
    expectRectNear(ovals[0].bounds(), {18.4, 7.4, 33.2, 11.2}, 1e-3);
    expectRectNear(ovals[1].bounds(), {14.4, 9.4, 35.2, 13.2}, 1e-3);
    // Depth 1 puts the clip inside a saved state, and depth 0 at the end shows that state was
    // restored. Otherwise the clip would go on limiting whatever the caller draws next.
    EXPECT_EQ(clips[0].depth, 1);
    EXPECT_EQ(rec->gStateDepth(), 0);
    EXPECT_EQ(rec->fillColor(), kTintDark);  // "Tint" was set inside the saved state only
}

TEST_F(SettingsSupportIconsTest, DarkModeCrescentAndItsClipEndsWithTheCall) {
    // 32 points: the moon's box A is (9.4, 9.4, 13.2, 13.2), the cut K (13.4, 7.4, 11.2, 11.2).
    const Color green(0, 1, 0, 1);
    const Rendering image{renderIcon({32, 32}, 3,
                                     [&](const Rect& r) {
                                         drawSettingsDarkModeIcon(r);
                                         // Painted after the call: the clip must be gone.
                                         auto ctx = gfx::currentContext();
                                         // This square lies outside both ovals, so a clip left in
                                         // force would hide it and the pixel at (1, 1) would still
                                         // be ground.
                                         ctx->setFillColor(green);
                                         ctx->fillRect({0, 0, 3, 3});
                                     },
                                     kGround),
                          {0, 0}, 1};
    // A is centred on (16, 16) with radius 6.6, K on (19, 13) with radius 5.6. The point (12, 19)
    // is 5 from A's centre and 9.2 from K's, so it is painted; (18, 14) and (16, 16) are 1.4 and
    // 4.2 from K's centre, so both are cut away.
    EXPECT_TRUE(pixelNear(image.at(12, 19), kTint, 10));      // the crescent, lower left of A
    EXPECT_TRUE(pixelNear(image.at(18, 14), kTintDark, 10));  // inside K: the disc shows
    EXPECT_TRUE(pixelNear(image.at(16, 16), kTintDark, 10));
    EXPECT_TRUE(pixelNear(image.at(1, 1), green, 2));
}

TEST_F(SettingsSupportIconsTest, FortyEightBadgeReachesPastThePage) {
    const auto rec = record(drawSettingsMaxResolution48Icon, {0, 0, 64, 64});
    const auto painted = paintedShapes(*rec);
    ASSERT_EQ(painted.size(), 5u);
    // The page in the tints, then the badge (31.5, 28.5, 29, 23), filled and outlined in "Tint Dark".
    EXPECT_EQ(painted[0].fillColor, kTintDark);
    EXPECT_EQ(painted[2].strokeColor, kTint);
    // The page ends at x 11.5 + 36 = 47.5 and the badge at 31.5 + 29 = 60.5, which is 13 points
    // further right.
    expectRectNear(painted[2].path.bounds(), {11.5, 7.5, 36, 49}, 1e-3);
    // An entry with nullopt leaves the box unchecked and still compares kind, colour and line
    // width.
    expectPaintedShapes(*rec, {{Op::fill, std::nullopt, kTintDark},
                               {Op::stroke, std::nullopt, kTintDark, 1},
                               {Op::stroke, std::nullopt, kTint, 1},
                               {Op::fill, Rect{31.5, 28.5, 29, 23}, kTintDark},
                               {Op::stroke, Rect{31.5, 28.5, 29, 23}, kTintDark, 1}});
    EXPECT_NEAR(cornerRadius(painted[3].path), 2.5, 1e-9);
    const auto labels = texts(*rec);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "48");
    expectRectNear(labels[0].rect, {31.5, 28.1, 29, 23});
}

TEST_F(SettingsSupportIconsTest, LabelsCarryTheirFontsColoursAndOutlines) {
    // "NEW": the system font at 9 points, medium; "i": Georgia bold at 12, filled and outlined in
    // "Tint" (stroke width -1) with a kern of 0.2; "48": Sofia Sans bold at 10. All centred.
    struct Case {
        Draw draw;
        const char* text;
        gfx::Font font;
        std::optional<double> strokeWidth, kern;
    };
    const Case cases[] = {
        {drawSettingsWhatsNewIcon, "NEW", gfx::Font::systemFont(9, gfx::FontWeight::medium), std::nullopt,
         std::nullopt},
        {kRoutines[2].second, "i", *gfx::Font::named("Georgia-Bold", 12), -1.0, 0.2},
        {drawSettingsMaxResolution48Icon, "48", *gfx::Font::named("SofiaSans-Regular_Bold", 10), std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // texts returns a vector of its own, so the recording may go away at the end of this
        // statement.
        const auto labels = texts(*record(c.draw, {0, 0, 32, 32}));
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].text, c.text);
        const gfx::TextAttributes a = labels[0].attributedText.attributesAt(0);
        EXPECT_EQ(a.font, c.font);
        ASSERT_TRUE(a.foregroundColor);
        EXPECT_EQ(a.foregroundColor->resolved(), kTint);
        EXPECT_EQ(a.alignment, gfx::TextAlignment::center);
        // An empty optional matches only a missing attribute: a stroke width or kern set to 0 on
        // "NEW" or "48" would fail here.
        EXPECT_EQ(a.strokeWidth, c.strokeWidth);
        EXPECT_EQ(a.kern, c.kern);
        if (c.strokeWidth) {
            ASSERT_TRUE(a.strokeColor);
            EXPECT_EQ(a.strokeColor->resolved(), kTint);
        }
    }
}

TEST_F(SettingsSupportIconsTest, NothingIsDrawnWithoutAColourAFontAContextOrRoom) {
    for (const auto& [name, draw] : kRoutines) {
        SCOPED_TRACE(name);
        // Both colours have to be found before the first operation. With either one missing the
        // recording must be empty, not half an icon in the other colour.
        for (const char* colour : {"Tint", "Tint Dark"})
            EXPECT_TRUE(recordWithout(colour, [&] { draw({0, 0, 32, 32}); })->operations().empty());
        EXPECT_TRUE(record(draw, {0, 0, 32, -1})->operations().empty());
        // Called outside record, so there is no context to draw into; the routine has to return
        // without using one.
        draw({0, 0, 32, 32});
    }
    // Confirms that the bare calls above ran without a context, since record leaves none behind.
    EXPECT_EQ(gfx::currentContext(), nullptr);

    struct FontCase {
        const char* font;
        Draw draw;
    };
    const FontCase fonts[] = {{"Georgia-Bold", kRoutines[2].second},
                              {"SofiaSans-Regular_Bold", drawSettingsMaxResolution48Icon}};
    for (const FontCase& f : fonts) {
        SCOPED_TRACE(f.font);
        ASSERT_TRUE(gfx::FontCatalog::shared().remove(f.font));
        EXPECT_TRUE(record(f.draw, {0, 0, 32, 32})->operations().empty());
        gfx::FontCatalog::shared().reset();
        // With the font back the same call draws again, which shows that the missing font caused
        // the empty recording.
        EXPECT_FALSE(record(f.draw, {0, 0, 32, 32})->operations().empty());
    }
}

TEST_F(SettingsSupportIconsTest, WritesEachIconAt3x) {
    writeIconImages("settings-support-icons", artwork::settingsSupportIcons(), kSheetGround);
}

}  // namespace
}  // namespace settings_support_icons_tests
