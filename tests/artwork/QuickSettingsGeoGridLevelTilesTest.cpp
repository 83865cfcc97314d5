/*
 * Checks the location, grid and level tiles, whose glyphs are designed on a 44-unit square and
 * placed on the tile by a scale of 0.9 and an offset. Recorded paths are compared in design units,
 * so the expected boxes stay the same whether or not the caption lifts the glyph, while bitmap
 * samples go through onTile to find the matching tile point. The off tiles get an extra pixel
 * test, because the gap cut beside their slash shows in the rendered result and not in the path
 * bounds.
 */
#include "artwork/QuickSettingsGeoGridLevelTiles.h"

#include "platform/gfx/Context.h"
#include "platform/resources/Localization.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quick_settings_geo_grid_level_tiles_tests {
namespace {

using namespace icon_test;

const gfx::Color kLightGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kWhite(1, 1, 1, 1);
const gfx::Rect kTile{0, 0, 56, 56};

class QuickSettingsGeoGridLevelTiles : public CatalogColoursTest {
protected:
    // The tiles draw nothing when "Orange" is missing, so the fixture supplies it even for tests
    // that leave the caption off.
    QuickSettingsGeoGridLevelTiles() : CatalogColoursTest({{"Orange", gfx::Color(1, 0.6, 0, 1)}}) {}
};

using Routine = void (*)(bool, const gfx::Rect&, double);

// The key is both the localization key of the caption and the label in failure traces. The off
// flag marks the tiles crossed by a slash, which OffTilesKeepAClearGapBesideTheSlash picks out.
struct Tile {
    const char* key;
    Routine draw;
    bool off;
};

const std::vector<Tile> kTiles = {
    {"GEO ON", drawQuickSettingsGeoLocationOnIcon, false},
    {"GEO OFF", drawQuickSettingsGeoLocationOffIcon, true},
    {"GRID OFF", drawQuickSettingsGridOffIcon, true},
    {"THIRDS", drawQuickSettingsGridThirdsIcon, false},
    {"GOLDEN", drawQuickSettingsGridGoldenSimpleIcon, false},
    {"QUADRANT", drawQuickSettingsGridQuadrantIcon, false},
    {"SQUARE", drawQuickSettingsGridSquareIcon, false},
    {"LEVEL OFF", drawQuickSettingsLevelOffIcon, true},
    {"LEVEL", drawQuickSettingsLevelStandardIcon, false},
    {"PITCH", drawQuickSettingsLevelPitchIcon, false},
};

// A point of the 44-unit design as the tile shows it.
gfx::Point onTile(double x, double y, bool showLabel) {
    // The design centre (22, 22) lands at 8.6 + 0.9 * 22 = 28.4 on both axes. With the caption, y
    // becomes 2.7 + 19.8 = 22.5, so the glyph moves up by 5.9 tile units and x stays put.
    return {8.6 + 0.9 * x, (showLabel ? 2.7 : 8.6) + 0.9 * y};
}

TEST_F(QuickSettingsGeoGridLevelTiles, GlyphsAreScaledAndLiftedAndCaptionedByTheirKey) {
    for (const Tile& tile : kTiles) {
        for (bool showLabel : {false, true}) {
            SCOPED_TRACE(std::string(tile.key) + (showLabel ? " with caption" : ""));
            auto rec = record([&] { tile.draw(showLabel, kTile, 8); });
            const auto p = paints(*rec);
            // Guards the access to p[0], whose transform stands for the glyph's placement in the
            // checks that follow.
            ASSERT_FALSE(p.empty());
            const gfx::AffineTransform t = p[0].ctm;
            EXPECT_DOUBLE_EQ(t.a, 0.9);
            EXPECT_DOUBLE_EQ(t.tx, 8.6);
            EXPECT_DOUBLE_EQ(t.ty, showLabel ? 2.7 : 8.6);
            // Every glyph stays clear of the caption band (0, 42, 56, 9) when it is shown.
            for (const auto& op : p) EXPECT_LT(op.devicePath.bounds().maxY(), showLabel ? 37.9 : 44.3);
            const auto texts = rec->operations(Op::text);
            // These glyphs contain no text of their own, so the caption is the sole text and the
            // count is zero without it.
            ASSERT_EQ(texts.size(), showLabel ? 1u : 0u);
            if (showLabel) {
                EXPECT_EQ(texts[0].text, resources::localizedString(tile.key));
            }
            EXPECT_TRUE(rec->ctm().isIdentity());
        }
    }
}

TEST_F(QuickSettingsGeoGridLevelTiles, FrameRingAndGridLinesSitOnTheirDesignPoints) {
    struct Case {
        const char* name;
        Routine draw;
        // Index among the strokes alone. The level tile fills its dot between the ring and the
        // ticks, yet its ticks are still stroke 1.
        std::size_t stroke;
        gfx::Rect bounds;  // design units
        gfx::Color colour;
    };
    const Case cases[] = {
        {"ring", drawQuickSettingsGridThirdsIcon, 0, {7, 7, 30, 30}, kLightGrey},
        {"thirds", drawQuickSettingsGridThirdsIcon, 1, {7, 7, 30, 30}, kWhite},
        {"quadrant", drawQuickSettingsGridQuadrantIcon, 1, {7, 7, 30, 30}, kWhite},
        {"square", drawQuickSettingsGridSquareIcon, 1, {13, 13, 18, 18}, kWhite},
        {"level ring", drawQuickSettingsLevelStandardIcon, 0, {16, 16, 12, 12}, kLightGrey},
        {"level ticks", drawQuickSettingsLevelStandardIcon, 1, {7, 7, 30, 30}, kWhite},
        {"pitch bars", drawQuickSettingsLevelPitchIcon, 1, {5, 22, 34, 0}, kWhite},
        {"pitch scale", drawQuickSettingsLevelPitchIcon, 2, {7, 12, 30, 20}, kLightGrey},
        {"geo arrow", drawQuickSettingsGeoLocationOnIcon, 1, {13.5, 14.5, 16, 16}, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record([&] { c.draw(false, kTile, 8); });
        const auto strokes = rec->operations(Op::stroke);
        // Makes sure the index exists before it is used, so a missing stroke fails the test
        // instead of reading past the end.
        ASSERT_GT(strokes.size(), c.stroke);
        expectRectNear(strokes[c.stroke].path.bounds(), c.bounds, 1e-9);
        EXPECT_EQ(strokes[c.stroke].strokeColor, c.colour);
    }
    // The thirds and golden grids differ only in where their lines stand.
    auto golden = record([] { drawQuickSettingsGridGoldenSimpleIcon(false, kTile, 8); });
    const gfx::Path lines = golden->operations(Op::stroke).at(1).path;
    // The first two subpaths are the vertical lines: zero width, running the frame's full height
    // from 7 to 37. They stand at 18 and 26, which is 11 and 19 units into the 30-unit frame and
    // so symmetrical about 22.
    EXPECT_EQ(subpaths(lines).size(), 4u);
    EXPECT_EQ(subpaths(lines)[0].bounds(), (gfx::Rect{18, 7, 0, 30}));
    EXPECT_EQ(subpaths(lines)[1].bounds(), (gfx::Rect{26, 7, 0, 30}));
    EXPECT_EQ(lines.lineJoinStyle, gfx::LineJoin::round);
}

TEST_F(QuickSettingsGeoGridLevelTiles, LevelMarksDrawTheirPartsInOrderAndColour) {
    // Each round-ended line is a subpath of its path, in drawing order; a list of their bounds.
    auto lines = [](const gfx::Path& path) {
        std::vector<gfx::Rect> out;
        for (const gfx::Path& line : subpaths(path)) out.push_back(line.bounds());
        return out;
    };
    // Top, right, bottom, left, each 5 long. Their outer ends lie on the 7 to 37 square, for
    // example 32 + 5 = 37 for the right one. The standard and the off tile share this list; only
    // the colour differs.
    const std::vector<gfx::Rect> ticks = {{22, 7, 0, 5}, {32, 22, 5, 0}, {22, 32, 0, 5}, {7, 22, 5, 0}};
    {
        SCOPED_TRACE("standard: grey ring, white dot, white ticks top, right, bottom, left");
        auto rec = record([] { drawQuickSettingsLevelStandardIcon(false, kTile, 8); });
        const auto p = paints(*rec);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0].op, Op::stroke);
        EXPECT_EQ(p[0].strokeColor, kLightGrey);
        EXPECT_EQ(p[1].op, Op::fill);
        EXPECT_EQ(p[1].fillColor, kWhite);
        // A dot 6 across centred on (22, 22), inside the ring that spans 16 to 28.
        expectRectNear(p[1].path.bounds(), {19, 19, 6, 6}, 1e-9);
        EXPECT_EQ(p[2].strokeColor, kWhite);
        EXPECT_EQ(lines(p[2].path), ticks);
    }
    {
        SCOPED_TRACE("off: grey ticks first, the grey ring cut, no dot, the slash last");
        auto rec = record([] { drawQuickSettingsLevelOffIcon(false, kTile, 8); });
        const auto p = paints(*rec);
        // The grey parts have to come before the slash, since the white line must lie on top of
        // them. The slash runs from (9, 9) to (35, 35).
        ASSERT_EQ(p.size(), 3u);
        EXPECT_EQ(p[0].strokeColor, kLightGrey);
        EXPECT_EQ(lines(p[0].path), ticks);
        EXPECT_EQ(p[1].strokeColor, kLightGrey);
        expectRectNear(p[1].path.bounds(), {16, 16, 12, 12}, 1e-9);
        EXPECT_EQ(p[1].depth, 2);  // inside the tile's saved state and the cut band's
        EXPECT_EQ(p[2].strokeColor, kWhite);
        EXPECT_EQ(lines(p[2].path), (std::vector<gfx::Rect>{{9, 9, 26, 26}}));
        EXPECT_TRUE(rec->operations(Op::fill).empty());
    }
    {
        SCOPED_TRACE("pitch: white side bars right then left, grey scale ticks left side first, top down");
        auto rec = record([] { drawQuickSettingsLevelPitchIcon(false, kTile, 8); });
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 3u);
        EXPECT_EQ(lines(strokes[1].path), (std::vector<gfx::Rect>{{32, 22, 7, 0}, {5, 22, 7, 0}}));
        std::vector<gfx::Rect> scale;
        // Builds the eight expected ticks in drawing order, the column at x 7 first and then the
        // one at 34. The rows are 5 apart but skip 22, the height at which the white side bars
        // stand.
        for (double x : {7.0, 34.0})
            for (double y : {12.0, 17.0, 27.0, 32.0}) scale.push_back({x, y, 3, 0});
        EXPECT_EQ(lines(strokes[2].path), scale);
        EXPECT_EQ(strokes[2].path.lineJoinStyle, gfx::LineJoin::round);
    }
}

TEST_F(QuickSettingsGeoGridLevelTiles, OffTilesKeepAClearGapBesideTheSlash) {
    // An opaque ground gives the cut gap a known colour, so a leftover trace of grey in it would
    // be noticed.
    const gfx::Color ground(0.1, 0.1, 0.1, 1);
    for (const Tile& tile : kTiles) {
        if (!tile.off) continue;
        SCOPED_TRACE(tile.key);
        const gfx::Bitmap image = renderIcon({56, 56}, 8, [&](const gfx::Rect& f) { tile.draw(false, f, 8); }, ground);
        // Along the slash, on both sides of it: white within 1 unit of the line, the ground from
        // 1.4 to 3.8 units away (the band is 4 wide on each side), grey again where shapes cross
        // beyond it.
        int greyBeyond = 0;
        // Stays one unit inside the slash's ends at 9 and 35, so the rounded ends do not affect
        // the samples.
        for (double s = 10; s <= 34; s += 0.5) {
            const gfx::Point onLine = onTile(s, s, false);
            EXPECT_TRUE(pixelNear(image.pixelAtPoint(onLine), kWhite, 8)) << s;
            for (double d : {1.4, 2.5, 3.6}) {
                for (double side : {-1.0, 1.0}) {
                    // Moving by (off, -off) goes at right angles to the diagonal, and dividing by
                    // the root of 2 makes the distance equal to d. For s 22, d 2.5 and side 1, off
                    // is about 1.77 and the sample lies at about (23.77, 20.23).
                    const double off = side * d / std::sqrt(2.0);
                    const gfx::Point p = onTile(s + off, s - off, false);
                    EXPECT_TRUE(pixelNear(image.pixelAtPoint(p), ground, 8)) << s << " " << side * d;
                }
            }
            // Samples 4.6 units out, just beyond the cut band. The glyph's shapes cross this line
            // at some places only, so hits are counted and one is enough; a cut that wiped out the
            // whole glyph would give none.
            for (double side : {-1.0, 1.0}) {
                const double off = side * 4.6 / std::sqrt(2.0);
                greyBeyond += pixelNear(image.pixelAtPoint(onTile(s + off, s - off, false)), kLightGrey, 12) ? 1 : 0;
            }
        }
        EXPECT_GT(greyBeyond, 0);
    }
}

TEST_F(QuickSettingsGeoGridLevelTiles, LocationDeniedPictureHasTheGlyphAtItsBasePosition) {
    // Rendered without a ground colour, so a part that has been cut away reads as alpha 0.
    const gfx::Bitmap image = renderIcon({56, 56}, 4, [](const gfx::Rect& f) { drawQuickSettingsGeoLocationOffIcon(false, f, 8); });
    // The ring's top-right corner piece (outside the cut band) and the arrow's tip stay grey;
    // the design centre (22, 22) lands at (28.4, 28.4), on the slash.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint(onTile(22, 7, false)), kLightGrey, 3));
    // The arrow's tip is 12.8 / sqrt(2), about 9 units, from the slash and so well outside the
    // cut. The point (20, 22) checked last is about 1.4 units away and falls inside it.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint(onTile(28.8, 16, false)), kLightGrey, 6));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({28.4, 28.4}), kWhite, 3));
    // The arrow's middle, inside the band, is gone.
    EXPECT_EQ(image.pixelAtPoint(onTile(20, 22, false)).a, 0);
}

TEST_F(QuickSettingsGeoGridLevelTiles, NothingIsDrawnWithoutOrangeAContextOrRoom) {
    for (const Tile& tile : kTiles) {
        SCOPED_TRACE(tile.key);
        EXPECT_TRUE(recordWithout("Orange", [&] { tile.draw(false, kTile, 8); })->operations().empty());
        // A negative width counts as having no room, so the routine must return before it draws.
        EXPECT_TRUE(record([&] { tile.draw(false, {0, 0, -56, 56}, 8); })->operations().empty());
        // Made with no recording around it, to show that a call without a context returns
        // normally.
        tile.draw(true, kTile, 8);
    }
}

TEST_F(QuickSettingsGeoGridLevelTiles, WritesTheTilesAt3x) {
    // This fixture has no teardown of its own, so the framework calls the same base teardown once
    // more after the test.
    CatalogColoursTest::TearDown();
    writeIconImages("quick-settings-geo-grid-level-tiles", artwork::quickSettingsGeoGridLevelTiles(), kSheetGround);
}

}  // namespace
}  // namespace quick_settings_geo_grid_level_tiles_tests
