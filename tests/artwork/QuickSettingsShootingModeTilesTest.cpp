/*
 * Checks the shooting-mode tiles, from the single-shot and burst pictures to the timers, by
 * recording their drawing and sampling rendered bitmaps. Glyphs live on a 44-unit design square
 * that is scaled by 0.9 and shifted onto the tile, so recorded paths are compared in design units
 * and pixel positions are converted first. One table-driven test fixes what a glyph paints, in
 * which order and colour; the tests around it cover what such a list cannot show, such as erasing
 * inside a layer, even-odd filling, open paths and missing fonts. The font catalogue is shared, so
 * the fixture restores it after each test.
 */
#include "artwork/QuickSettingsShootingModeTiles.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/resources/Localization.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace quick_settings_shooting_mode_tiles_tests {
namespace {

using namespace icon_test;

const gfx::Color kLightGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kWhite(1, 1, 1, 1);
const gfx::Rect kTile{0, 0, 56, 56};

class QuickSettingsShootingModeTiles : public CatalogColoursTest {
protected:
    QuickSettingsShootingModeTiles() : CatalogColoursTest({{"Orange", gfx::Color(1, 0.6, 0, 1)}}) {}
    // One test removes the bold font from the shared catalogue. Without the reset, the timer tiles
    // that draw their digits as text would stay empty in later tests.
    void TearDown() override {
        gfx::FontCatalog::shared().reset();
        CatalogColoursTest::TearDown();
    }
};

using Routine = void (*)(bool, const gfx::Rect&, double);

// The key names the caption string and labels failure traces. The four timer tiles share the key
// SECONDS, since they have the same caption and differ in their digits.
struct Tile {
    const char* key;
    Routine draw;
};

const std::vector<Tile> kTiles = {
    {"SINGLE", drawQuickSettingsShotModeSingleIcon},
    {"BURST", drawQuickSettingsShotModeBurstIcon},
    {"LIVE PHOTO", drawQuickSettingsShotModeLivePhotoIcon},
    {"SECONDS", drawQuickSettingsShotModeTimerThreeSecondsIcon},
    {"SECONDS", drawQuickSettingsShotModeTimerFiveSecondsIcon},
    {"SECONDS", drawQuickSettingsShotModeTimerTenSecondsIcon},
    {"SECONDS", drawQuickSettingsShotModeTimerThirtySecondsIcon},
    {"BRACKET", drawQuickSettingsShotModeBracketIcon},
    {"DUAL PHOTO", drawQuickSettingsShotModeDualPhotoIcon},
    {"DEPTH", drawQuickSettingsShotModeDepthIcon},
};

TEST_F(QuickSettingsShootingModeTiles, GlyphsStayWithinTheirDesignAndCaptionsReadTheirKeys) {
    for (const Tile& tile : kTiles) {
        for (bool showLabel : {false, true}) {
            SCOPED_TRACE(std::string(tile.key) + (showLabel ? " with caption" : ""));
            auto rec = record([&] { tile.draw(showLabel, kTile, 8); });
            for (const auto& op : paints(*rec)) {
                // These bounds are in design units, before the transform, so the limits 0 and 44
                // hold with and without the caption. The lift appears in ctm.ty, which is 2.7
                // instead of 8.6.
                const gfx::Rect b = op.path.bounds();
                EXPECT_GE(b.minX(), 0);
                EXPECT_GE(b.minY(), 0);
                EXPECT_LE(b.maxX(), 44);
                EXPECT_LE(b.maxY(), 44);
                EXPECT_DOUBLE_EQ(op.ctm.ty, showLabel ? 2.7 : 8.6);
            }
            const auto texts = rec->operations(Op::text);
            if (showLabel) {
                ASSERT_FALSE(texts.empty());
                // Takes the last text because some timer tiles draw their digits as text too,
                // before the caption. For the same reason nothing is asserted about texts when the
                // caption is off.
                EXPECT_EQ(texts.back().text, resources::localizedString(tile.key));
            }
        }
    }
}

TEST_F(QuickSettingsShootingModeTiles, TimerDialIsCentredOnTheGlyphAndOpenAtHalfPastTen) {
    for (bool showLabel : {false, true}) {
        auto rec = record([&] { drawQuickSettingsShotModeTimerThreeSecondsIcon(showLabel, kTile, 8); });
        const auto dial = rec->operations(Op::stroke).at(0);
        // A circle of radius 15 about (22, 22): on the tile about (28.4, 28.4), or (28.4, 22.5).
        const gfx::Rect ring = dial.devicePath.bounds();
        // The radius of 15 becomes 15 * 0.9 = 13.5 on the tile, so the right edge lies at 41.9 in
        // both runs, while the bottom moves from 41.9 up to 36 with the caption.
        EXPECT_NEAR(ring.maxX(), 28.4 + 13.5, 0.01);
        EXPECT_NEAR(ring.maxY(), (showLabel ? 22.5 : 28.4) + 13.5, 0.01);
        const auto& e = dial.path.elements();
        // The path starts with the tick, from (22, 10.5) up to the top of the circle at (22, 7),
        // and goes round from there. It ends at 22 - 15 / sqrt(2), about 11.39, on both axes, an
        // eighth of a turn short of closing.
        expectPointNear(e[0].points[0], {22, 10.5});
        expectPointNear(e[1].points[0], {22, 7});
        expectPointNear(e.back().endPoint(), {22 - 15 / std::sqrt(2.0), 22 - 15 / std::sqrt(2.0)}, 1e-9);
        EXPECT_EQ(e.size(), 6u);  // a move, the tick and four curves
        EXPECT_EQ(dial.path.lineCapStyle, gfx::LineCap::round);
    }
}

TEST_F(QuickSettingsShootingModeTiles, SecondsShareTheirRectangleAndTheTwoSecondTileNeedsNoFont) {
    for (Routine draw : {drawQuickSettingsShotModeTimerFiveSecondsIcon, drawQuickSettingsShotModeTimerTenSecondsIcon,
                         drawQuickSettingsShotModeTimerThirtySecondsIcon}) {
        auto rec = record([&] { draw(false, kTile, 8); });
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        // One rectangle serves the three tiles. Its middle is at x 2 + 20 = 22, the centre of the
        // dial, so digits of different widths can share it.
        EXPECT_EQ(texts[0].rect, (gfx::Rect{2, 12.6, 40, 20}));
        EXPECT_TRUE(texts[0].smoothFonts);
        EXPECT_FALSE(rec->shouldSmoothFonts());
    }
    // Without its font the ten-second tile draws nothing, not even the dial. The other tile's
    // digits are a filled path and not text, so it must still draw in full.
    gfx::FontCatalog::shared().remove("SofiaSans-Regular_Bold");
    EXPECT_TRUE(record([] { drawQuickSettingsShotModeTimerTenSecondsIcon(false, kTile, 8); })->operations().empty());
    auto quick = record([] { drawQuickSettingsShotModeTimerThreeSecondsIcon(false, kTile, 8); });
    ASSERT_EQ(quick->operations(Op::fill).size(), 1u);
    EXPECT_TRUE(quick->operations(Op::text).empty());
    // The digits "02": the 0 from 13.9 to 21.17, the 2 to 29.74, from 15.75 down to 28.78.
    expectRectNear(quick->operations(Op::fill)[0].path.bounds(), {13.9, 15.75, 29.74 - 13.9, 28.78 - 15.75}, 1e-6);
}

TEST_F(QuickSettingsShootingModeTiles, DigitsKeepTheZerosCounterOpen) {
    const gfx::Bitmap image =
        renderIcon({56, 56}, 8, [](const gfx::Rect& f) { drawQuickSettingsShotModeTimerThreeSecondsIcon(false, f, 8); });
    // Converts a design point to its place on the uncaptioned tile, so the samples below can be
    // read in the glyph's own units.
    auto at = [&](double x, double y) { return image.pixelAtPoint({8.6 + 0.9 * x, 8.6 + 0.9 * y}); };
    EXPECT_TRUE(pixelNear(at(14.8, 22), kWhite, 3));   // the 0's left wall
    // No ground was given to the renderer, so an open counter reads as fully transparent. If the
    // 0's inner outline were filled in, this point would be white.
    EXPECT_EQ(at(17.5, 22).a, 0);                      // its counter
    EXPECT_TRUE(pixelNear(at(26, 27.75), kWhite, 3));  // the 2's base bar
    EXPECT_TRUE(pixelNear(at(26, 16.6), kWhite, 3));   // the top of its bowl
}

TEST_F(QuickSettingsShootingModeTiles, LivePhotoDotsShrinkTowardsTheDiagonals) {
    auto rec = record([] { drawQuickSettingsShotModeLivePhotoIcon(false, kTile, 8); });
    const auto fill = rec->operations(Op::fill).at(0);
    EXPECT_TRUE(fill.path.usesEvenOddFillRule);
    EXPECT_EQ(fill.fillColor, kLightGrey);
    const auto dots = subpaths(fill.path);
    ASSERT_EQ(dots.size(), 36u);
    // Dot diameters at 0, 10, 20, 30 and 40 degrees from the nearest axis. Five entries are enough
    // because the dots stand 10 degrees apart, so the folded angle is at most 40.
    const double byAngle[] = {1.98, 1.95, 1.86, 1.71, 1.53};
    for (std::size_t i = 0; i < 36; ++i) {
        SCOPED_TRACE(i);
        // Folds the dot's angle into one quarter, and the min below mirrors it about the diagonal.
        // Dot 7 is at 70 degrees, and min(70, 20) / 10 = 2 gives 1.86; dot 13 is at 130, which
        // folds to 40 and gives 1.53.
        const int inQuarter = static_cast<int>(i * 10 % 90);
        const gfx::Rect b = dots[i].bounds();
        EXPECT_NEAR(b.width(), byAngle[std::min(inQuarter, 90 - inQuarter) / 10], 1e-6);
        const double a = i * 10 * std::numbers::pi / 180;
        EXPECT_NEAR(b.midX(), 22 + 16 * std::cos(a), 1e-9);
        EXPECT_NEAR(b.midY(), 22 + 16 * std::sin(a), 1e-9);
    }
    // Every dot is filled: none overlaps its neighbour.
    const gfx::Bitmap image =
        renderIcon({56, 56}, 8, [](const gfx::Rect& f) { drawQuickSettingsShotModeLivePhotoIcon(false, f, 8); });
    // Under the even-odd rule an overlap would turn into a hole. Neighbouring centres are 2 * 16 *
    // sin(5 degrees), about 2.79, apart, which is more than the largest diameter of 1.98.
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * std::numbers::pi / 180;
        EXPECT_TRUE(pixelNear(image.pixelAtPoint({8.6 + 0.9 * (22 + 16 * std::cos(a)), 8.6 + 0.9 * (22 + 16 * std::sin(a))}),
                              kLightGrey, 3))
            << i;
    }
}

TEST_F(QuickSettingsShootingModeTiles, BracketErasesOnlyInsideItsLayer) {
    // The ground differs from the glyph's colours, so the samples can tell erased paint from a
    // hole punched through to nothing: the erasing circle must remove the square's line and leave
    // the ground intact.
    const gfx::Color ground(0.1, 0.5, 0.2, 1);
    const gfx::Bitmap image =
        renderIcon({56, 56}, 8, [](const gfx::Rect& f) { drawQuickSettingsShotModeBracketIcon(false, f, 8); }, ground);
    auto at = [&](double x, double y) { return image.pixelAtPoint({8.6 + 0.9 * x, 8.6 + 0.9 * y}); };
    EXPECT_TRUE(pixelNear(at(41, 22), kWhite, 3));     // the right square's outer side
    // The erasing circle has radius 15 about (22, 22). This point is sqrt(121 + 81), about 14.2,
    // from the centre and is erased, while (41, 22) above is 19 away and survives.
    EXPECT_TRUE(pixelNear(at(33, 13), ground, 3));     // its top edge inside the erasing circle
    EXPECT_TRUE(pixelNear(at(13, 22), kLightGrey, 3)); // the middle square, drawn after the layer
    EXPECT_TRUE(pixelNear(at(22, 22), kWhite, 3));     // the inner square
    auto rec = record([] { drawQuickSettingsShotModeBracketIcon(false, kTile, 8); });
    const auto erase = rec->operations(Op::fill).at(0);
    // With destinationOut, the circle's coverage removes what is already in the layer and its own
    // colour does not appear. At layer depth 0 the same fill would cut into the ground.
    EXPECT_EQ(erase.blendMode, gfx::BlendMode::destinationOut);
    EXPECT_EQ(erase.layerDepth, 1);
    // The inner square is filled after the layer has ended. Inside the layer it would still be
    // drawn over the erased area, but the depth shows that the layer was closed in time.
    EXPECT_EQ(rec->operations(Op::fill).at(1).layerDepth, 0);
}

TEST_F(QuickSettingsShootingModeTiles, DualPhotoSplitsThePictureAtTheDivider) {
    auto rec = record([] { drawQuickSettingsShotModeDualPhotoIcon(false, kTile, 8); });
    const auto fills = rec->operations(Op::fill);
    // The fills come in the order divider, sun, person, head, left half-frame, right half-frame;
    // the indexes below rely on it.
    ASSERT_EQ(fills.size(), 6u);
    expectRectNear(fills[0].path.bounds(), {21, 4, 2, 36});
    expectRectNear(fills[2].path.bounds(), {7, 15, 11, 19}, 1e-9);  // the person, caps to 34
    expectRectNear(fills[4].path.bounds(), {2, 6, 16, 32}, 1e-9);          // left half-frame
    EXPECT_EQ(fills[4].fillColor, kLightGrey);
    // The halves mirror each other about x 22: the left one ends at 18 and the right one starts at
    // 26, each 3 units from the divider that spans 21 to 23.
    expectRectNear(fills[5].path.bounds(), {26, 6, 16, 32}, 1e-9);         // right half-frame
    EXPECT_EQ(fills[5].fillColor, kWhite);
    // The left ground line is open: its right end at x 18 is square.
    const auto ground = rec->operations(Op::stroke).at(0);
    // Closing the path would add a segment back to its start and change how the line ends; the
    // butt cap makes it stop exactly at the half-frame's edge.
    EXPECT_NE(ground.path.elements().back().type, gfx::PathElementType::closeSubpath);
    EXPECT_EQ(ground.path.lineCapStyle, gfx::LineCap::butt);
}

TEST_F(QuickSettingsShootingModeTiles, EachGlyphPaintsItsElementsInOrderAndColour) {
    // In design units: every element of a glyph, its kind, box, colour and width, in paint order.
    const gfx::Color faintGrey = kLightGrey.withAlphaComponent(0.4);
    // Used by both the single and the burst picture, so a change to the frame has to be made in
    // both drawings.
    const PaintedShape photoFrame{Op::stroke, gfx::Rect{3, 7, 38, 30}, kLightGrey, 2};
    // Shared by the single and the dual picture. The boxes agree there but the colours need not:
    // the sun is white in the first and light grey in the second.
    const gfx::Rect person{7, 15, 11, 19}, head{10.5, 10, 4, 4}, sun{27, 11, 10, 10};
    struct Case {
        const char* name;
        Routine draw;
        std::vector<PaintedShape> shapes;
    };
    // Strokes carry a line width as a fourth value, fills do not. The live-photo fill box follows
    // from its dots: 22 - 16 - 1.98 / 2 = 5.01, and 32 + 1.98 = 33.98 across. Ten seconds lists
    // just the dial because its digits are text, which is checked after the loop.
    const Case cases[] = {
        {"single", drawQuickSettingsShotModeSingleIcon,
         {photoFrame,
          {Op::fill, sun, kWhite},
          {Op::stroke, gfx::Rect{7, 25, 30, 5}, kLightGrey, 2},  // ground line with the mountain
          {Op::fill, person, kWhite},
          {Op::fill, head, kWhite}}},
        {"burst", drawQuickSettingsShotModeBurstIcon,
         {photoFrame,
          {Op::stroke, gfx::Rect{7, 15, 12, 15}, faintGrey, 2},   // the first echo, furthest back
          {Op::stroke, gfx::Rect{13, 15, 12, 15}, kLightGrey, 2}, // the second echo
          {Op::stroke, gfx::Rect{19, 15, 17, 15}, kWhite, 2},     // the runner
          {Op::fill, gfx::Rect{31.5, 12.5, 4, 4}, kWhite}}},
        {"live photo", drawQuickSettingsShotModeLivePhotoIcon,
         {{Op::stroke, gfx::Rect{17, 17, 10, 10}, kWhite, 3},
          {Op::stroke, gfx::Rect{11, 11, 22, 22}, kWhite, 2},
          {Op::fill, gfx::Rect{5.01, 5.01, 33.98, 33.98}, kLightGrey}}},
        {"two seconds", drawQuickSettingsShotModeTimerThreeSecondsIcon,
         {{Op::stroke, gfx::Rect{7, 7, 30, 30}, kLightGrey, 2},
          {Op::fill, gfx::Rect{13.9, 15.75, 15.84, 13.03}, kWhite}}},
        {"ten seconds", drawQuickSettingsShotModeTimerTenSecondsIcon,
         {{Op::stroke, gfx::Rect{7, 7, 30, 30}, kLightGrey, 2}}},
        {"bracket", drawQuickSettingsShotModeBracketIcon,
         {{Op::stroke, gfx::Rect{3, 13, 18, 18}, faintGrey, 2},
          {Op::stroke, gfx::Rect{23, 13, 18, 18}, kWhite, 2},
          {Op::fill, gfx::Rect{7, 7, 30, 30}, kWhite},  // the erasing circle
          {Op::stroke, gfx::Rect{13, 13, 18, 18}, kLightGrey, 2},
          {Op::fill, gfx::Rect{16, 16, 12, 12}, kWhite}}},
        {"dual photo", drawQuickSettingsShotModeDualPhotoIcon,
         {{Op::fill, gfx::Rect{21, 4, 2, 36}, kWhite},
          {Op::stroke, gfx::Rect{7, 30, 11, 0}, kLightGrey, 2},
          {Op::stroke, gfx::Rect{27, 25, 10, 5}, kLightGrey, 2},
          {Op::fill, sun, kLightGrey},
          {Op::fill, person, kWhite},
          {Op::fill, head, kWhite},
          {Op::fill, gfx::Rect{2, 6, 16, 32}, kLightGrey},
          {Op::fill, gfx::Rect{26, 6, 16, 32}, kWhite}}},
        {"depth", drawQuickSettingsShotModeDepthIcon,
         {{Op::stroke, gfx::Rect{9, 7, 26, 22.5}, kLightGrey, 2},   // the hidden edges
          {Op::stroke, gfx::Rect{9, 14.5, 26, 22.5}, kWhite, 2},    // the visible edges
          {Op::stroke, gfx::Rect{8.58, 6.5, 26.84, 31}, kWhite, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPaintedShapes(*record([&] { c.draw(false, kTile, 8); }), c.shapes);
    }
    // The seconds: white, bold 16 with the kern -0.6.
    const auto texts = record([] { drawQuickSettingsShotModeTimerTenSecondsIcon(false, kTile, 8); })
                           ->operations(Op::text);
    // Guards the index below. With the caption off, the digits are the one text the tile draws.
    ASSERT_EQ(texts.size(), 1u);
    const gfx::TextAttributes seconds = texts[0].attributedText.attributesAt(0);
    EXPECT_EQ(seconds.foregroundColor, kWhite);
    EXPECT_EQ(seconds.kern, -0.6);
    ASSERT_TRUE(seconds.font);
    EXPECT_EQ(seconds.font->name(), "SofiaSans-Regular_Bold");
    EXPECT_EQ(seconds.font->pointSize(), 16);
}

TEST_F(QuickSettingsShootingModeTiles, NothingIsDrawnWithoutOrangeAContextOrRoom) {
    for (const Tile& tile : kTiles) {
        SCOPED_TRACE(tile.key);
        EXPECT_TRUE(recordWithout("Orange", [&] { tile.draw(false, kTile, 8); })->operations().empty());
        // A frame of zero size leaves no room, so even the caption, which is asked for here, must
        // not be drawn.
        EXPECT_TRUE(record([&] { tile.draw(true, {0, 0, 0, 0}, 8); })->operations().empty());
        // There is no recording around this call, so it runs without a context and has to return
        // normally.
        tile.draw(true, kTile, 8);
    }
}

TEST_F(QuickSettingsShootingModeTiles, WritesTheTilesAt3x) {
    // Calls the base teardown directly, past the fixture's override, which runs it again after the
    // test along with the font reset. The font catalogue is untouched at this point.
    CatalogColoursTest::TearDown();
    writeIconImages("quick-settings-shooting-mode-tiles", artwork::quickSettingsShootingModeTiles(), kSheetGround);
}

}  // namespace
}  // namespace quick_settings_shooting_mode_tiles_tests
