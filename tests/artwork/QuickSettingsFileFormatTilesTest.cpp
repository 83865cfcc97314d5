/*
 * Checks the file-format tile drawings by recording them and inspecting the strokes, fills, texts
 * and clips, and by sampling pixels of rendered bitmaps. Case tables pair a drawing routine with
 * the geometry, words or fonts it should yield, and a loop records the drawing and compares it in
 * paint order. Positions are tested both in path coordinates, which ignore the transform, and in
 * device coordinates, where the lift that makes room for the caption shows up. Fonts and strings
 * come from shared objects, so the fixture has to put back what a test changes before the next one
 * runs.
 */
#include "artwork/QuickSettingsFileFormatTiles.h"
#include "artwork/QuickSettingsTileLayout.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/resources/Localization.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/DeviceUnderTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quick_settings_file_format_tiles_tests {
namespace {

using namespace icon_test;

const gfx::Color kOrange(1, 0.55, 0, 1);
const gfx::Color kWhite(1, 1, 1, 1);
const gfx::Rect kTile{0, 0, 56, 56};

class QuickSettingsFileFormatTiles : public CatalogColoursTest {
protected:
    QuickSettingsFileFormatTiles() : CatalogColoursTest({{"Orange", kOrange}}) {}
    // Tests here remove a font and overwrite the FORMAT string in shared objects, so both are
    // reset after each test. Without that, a later test could find the bold font gone or measure
    // the wrong caption.
    void TearDown() override {
        gfx::FontCatalog::shared().reset();
        resources::Localization::shared().reset();
        CatalogColoursTest::TearDown();
    }
};

using Routine = void (*)(bool, const gfx::Rect&, double);

// Pairs a routine with the name shown in failure traces. The routine takes whether to show the
// caption, the frame, and a further number that these tests pass as 8 or 12.
struct Tile {
    const char* name;
    Routine draw;
};

const std::vector<Tile> kTiles = {
    {"JPG", drawQuickSettingsFileFormatJPGIcon},     {"RAW", drawQuickSettingsFileFormatRAWIcon},
    {"TIFF", drawQuickSettingsFileFormatTIFFIcon},   {"HEIF", drawQuickSettingsFileFormatHEIFIcon},
    {"PNG", drawQuickSettingsFileFormatPNGIcon},     {"JPG HI", drawQuickSettingsFileFormatJPGHIIcon},
    {"HEIF HI", drawQuickSettingsFileFormatHEIFHIIcon}, {"ProRAW", drawQuickSettingsFileFormatPRORAWIcon},
};

// Pure arithmetic on the frame, so no fixture is needed. For both frame heights the band ends 5
// units above the height: 42 + 9 = 51 for 56, and 79 + 16 = 95 for 100.
TEST(QuickSettingsTileLayout, CaptionBandFollowsTheFrameHeightAndMinX) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect band;
    };
    const Case cases[] = {
        {{0, 0, 56, 56}, {0, 42, 56, 9}},
        {{0, 0, 56, 100}, {0, 79, 56, 16}},
        // The frame's minY is not added; its minX is.
        {{7, 30, 60, 56}, {7, 42, 60, 9}},
    };
    for (const Case& c : cases) EXPECT_EQ(artwork::quickSettingsCaptionBand(c.frame), c.band);
}

TEST_F(QuickSettingsFileFormatTiles, OneWordTilesStrokeWhiteThenFillDarkAndLiftWithTheCaption) {
    struct Case {
        Routine draw;
        std::string word;
        gfx::Rect textFrame;
    };
    // The JPG text frame starts at y 20 and the other four at 20.6, so the frame is listed per
    // word instead of being shared.
    const Case cases[] = {
        {drawQuickSettingsFileFormatJPGIcon, "JPG", {0, 20, 56, 20}},
        {drawQuickSettingsFileFormatRAWIcon, "RAW", {0, 20.6, 56, 20}},
        {drawQuickSettingsFileFormatTIFFIcon, "TIFF", {0, 20.6, 56, 20}},
        {drawQuickSettingsFileFormatHEIFIcon, "HEIF", {0, 20.6, 56, 20}},
        {drawQuickSettingsFileFormatPNGIcon, "PNG", {0, 20.6, 56, 20}},
    };
    for (const Case& c : cases) {
        for (bool showLabel : {false, true}) {
            SCOPED_TRACE(c.word + (showLabel ? " with caption" : ""));
            auto rec = record([&] { c.draw(showLabel, kTile, 8); });
            const auto p = paints(*rec);
            // Stops the test if the count differs, because the checks below index both paints. The
            // order matters as well: the dark fill has to follow the white stroke to cover the
            // stroke's inner half.
            ASSERT_EQ(p.size(), 2u);
            EXPECT_EQ(p[0].op, Op::stroke);
            EXPECT_EQ(p[0].strokeColor, kWhite);
            EXPECT_EQ(p[1].op, Op::fill);
            // The dark fill is 0.4 times the grey (0.69, 0.722, 0.753): 0.4 * 0.69 = 0.276, 0.4 *
            // 0.722 = 0.2888 and 0.4 * 0.753 = 0.3012.
            expectColor(p[1].fillColor, 0.276, 0.2888, 0.3012, 1);
            expectRectNear(p[0].path.bounds(), {11.5, 20, 33, 16});
            // The lift is a transform, not a different path. The box keeps y 20 in its own
            // coordinates in both runs, but lands at 20 - 5.5 = 14.5 on the device when the
            // caption shows.
            const double lift = showLabel ? -5.5 : 0;
            expectRectNear(p[0].devicePath.bounds(), {11.5, 20 + lift, 33, 16});
            const auto texts = rec->operations(Op::text);
            // The word is drawn before the caption, so texts[0] is the word in both runs.
            ASSERT_EQ(texts.size(), showLabel ? 2u : 1u);
            EXPECT_EQ(texts[0].text, c.word);
            EXPECT_EQ(texts[0].rect, c.textFrame);
            EXPECT_EQ(texts[0].ctm.ty, lift);
            EXPECT_TRUE(texts[0].smoothFonts);
            // The glyph's state is restored: no transform or smoothing is left behind.
            EXPECT_TRUE(rec->ctm().isIdentity());
            EXPECT_FALSE(rec->shouldSmoothFonts());
        }
    }
}

// The white box is the same for the three tiles, while the band and the words move. The prefix is
// drawn first in each case, even on the two "high" tiles, where it stands below the format word.
TEST_F(QuickSettingsFileFormatTiles, TwoLineTilesPutTheirBandAndWordsInPlace) {
    struct Case {
        const char* name;
        Routine draw;
        gfx::Rect band;
        bool roundedOnTop;
        gfx::Rect prefixFrame, formatFrame;
        std::string prefix, format;
    };
    const Case cases[] = {
        {"ProRAW", drawQuickSettingsFileFormatPRORAWIcon, {11.5, 25, 33, 15.5}, false, {0, 12.8, 56, 12},
         {0, 25, 56, 20}, "pro", "RAW"},
        {"HEIF HI", drawQuickSettingsFileFormatHEIFHIIcon, {11.5, 15.5, 33, 15}, true, {0, 28.2, 56, 12},
         {0, 16, 56, 20}, "high", "HEIF"},
        {"JPG HI", drawQuickSettingsFileFormatJPGHIIcon, {11.5, 15.5, 33, 15}, true, {0, 28.2, 56, 12},
         {0, 15, 56, 20}, "high", "JPG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record([&] { c.draw(false, kTile, 8); });
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].fillColor, kWhite);
        expectRectNear(fills[0].path.bounds(), {11, 15, 34, 26});
        // The band is inset 0.5 from the white box on three sides, which leaves a white rim. The
        // ProRAW band ends at 25 + 15.5 = 40.5 against the box's 41; the other two start at 15.5
        // against 15.
        expectRectNear(fills[1].path.bounds(), c.band);
        const gfx::Path& band = fills[1].path;
        // Probes the band's two left corners 0.3 in from the edges. A rounded corner leaves that
        // point outside the path, a square one keeps it inside. For ProRAW the rounded probe is
        // (11.8, 40.2) and the square one (11.8, 25.3).
        const double outer = c.roundedOnTop ? c.band.minY() + 0.3 : c.band.maxY() - 0.3;
        const double inner = c.roundedOnTop ? c.band.maxY() - 0.3 : c.band.minY() + 0.3;
        EXPECT_FALSE(band.contains({c.band.minX() + 0.3, outer}));
        EXPECT_TRUE(band.contains({c.band.minX() + 0.3, inner}));
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.prefix);
        EXPECT_EQ(texts[0].rect, c.prefixFrame);
        EXPECT_EQ(texts[1].text, c.format);
        EXPECT_EQ(texts[1].rect, c.formatFrame);
    }
}

TEST_F(QuickSettingsFileFormatTiles, WordsPrefixesAndCaptionTakeTheirFontsAndColours) {
    const gfx::Color dark = gfx::Color(0.69, 0.722, 0.753, 1);
    // The format word: medium 13, white, kern 0, centred. The prefix: bold 12 with lower-case small
    // capitals, in the dark fill, centred, no kern. The caption: "Orange", centred.
    auto expectWord = [](const gfx::TextAttributes& a) {
        // A failed ASSERT inside the lambda leaves just the lambda. It keeps the null font from
        // being dereferenced below, but the calling test carries on.
        ASSERT_TRUE(a.font);
        EXPECT_EQ(a.font->name(), "SofiaSans-Regular_Medium");
        EXPECT_EQ(a.font->pointSize(), 13);
        EXPECT_TRUE(a.font->features().empty());
        EXPECT_EQ(a.foregroundColor, kWhite);
        // The word sets a kern of zero explicitly, whereas the prefix further down must leave its
        // kern unset; the two are different states of the attribute.
        EXPECT_EQ(a.kern, 0.0);
        EXPECT_EQ(a.alignment, gfx::TextAlignment::center);
    };
    // Pins the system version while the test runs, because the caption font depends on it: the
    // next test expects a different font for 15.4 than for 16.0 and 17.4.
    DeviceUnderTest device(false, device::SystemVersion{17, 0});
    {
        SCOPED_TRACE("one word");
        auto rec = record([] { drawQuickSettingsFileFormatTIFFIcon(true, kTile, 8); });
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        expectWord(texts[0].attributedText.attributesAt(0));
        const gfx::TextAttributes caption = texts[1].attributedText.attributesAt(0);
        // The expected caption is looked up by its key instead of being spelled out, so the check
        // does not depend on the wording of the string.
        EXPECT_EQ(texts[1].text, resources::localizedString("FORMAT", "File format label."));
        EXPECT_EQ(caption.foregroundColor, kOrange);
        EXPECT_EQ(caption.alignment, gfx::TextAlignment::center);
    }
    for (Routine draw : {drawQuickSettingsFileFormatPRORAWIcon, drawQuickSettingsFileFormatJPGHIIcon}) {
        SCOPED_TRACE("two lines");
        auto rec = record([&] { draw(false, kTile, 8); });
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        const gfx::TextAttributes prefix = texts[0].attributedText.attributesAt(0);
        ASSERT_TRUE(prefix.font);
        EXPECT_EQ(prefix.font->name(), "SofiaSans-Regular_Bold");
        EXPECT_EQ(prefix.font->pointSize(), 12);
        EXPECT_EQ(prefix.font->features(), (std::vector<gfx::FontFeature>{{37, 1}}));
        ASSERT_TRUE(prefix.foregroundColor);
        expectColor(*prefix.foregroundColor, 0.4 * dark.red(), 0.4 * dark.green(), 0.4 * dark.blue(), 1);
        EXPECT_FALSE(prefix.kern);
        EXPECT_EQ(prefix.alignment, gfx::TextAlignment::center);
        expectWord(texts[1].attributedText.attributesAt(0));
        EXPECT_TRUE(texts[0].smoothFonts);
    }
}

// The cases vary the version to change the font, and the frame to change the band. The frame {4,
// 9, 56, 100} gives the band {4, 79, 56, 16}: its minX is carried over, its minY is not.
TEST_F(QuickSettingsFileFormatTiles, CaptionIsCentredInItsBandAndClippedToIt) {
    const std::string caption = resources::localizedString("FORMAT");
    struct Case {
        const char* name;
        device::SystemVersion version;
        gfx::Font font;
        gfx::Rect frame;
    };
    const Case cases[] = {
        {"16", {16, 0}, gfx::Font::systemFont(10, gfx::FontWeight::medium, gfx::FontWidth::condensed), kTile},
        {"15", {15, 4}, gfx::Font::systemFont(8, gfx::FontWeight::semibold), kTile},
        {"taller frame", {17, 4}, gfx::Font::systemFont(10, gfx::FontWeight::medium, gfx::FontWidth::condensed),
         {4, 9, 56, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceUnderTest device(false, c.version);
        auto rec = record([&] { drawQuickSettingsFileFormatRAWIcon(true, c.frame, 8); });
        const gfx::Rect band = artwork::quickSettingsCaptionBand(c.frame);
        const auto clips = rec->operations(Op::clipRect);
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].rect, band);
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[1].text, caption);
        gfx::TextAttributes a;
        a.font = c.font;
        a.alignment = gfx::TextAlignment::center;
        // Measures the caption in the expected font at the band's width, then centres that height
        // in the band. A text 5 high in the band at 42 would start at 42 + (9 - 5) * 0.5 = 44; one
        // taller than 9 would start above the band and rely on the clip.
        const double t = gfx::AttributedString(caption, a).boundingRect(band.width()).height();
        expectRectNear(texts[1].rect, {band.minX(), band.minY() + (band.height() - t) * 0.5, band.width(), t}, 1e-9);
        // The lift applies to the glyph alone, so the caption must be drawn after that transform
        // has been undone.
        EXPECT_TRUE(texts[1].ctm.isIdentity());
        // The glyph does not move with the frame.
        expectRectNear(rec->operations(Op::stroke).at(0).devicePath.bounds(), {11.5, 14.5, 33, 16});
    }
}

TEST_F(QuickSettingsFileFormatTiles, WideCaptionWrapsAndOnlyItsMiddleShows) {
    // Replaces the string for this test; the fixture's teardown resets it.
    resources::Localization::shared().set("FORMAT", "A CAPTION FAR TOO WIDE FOR ANY TILE");
    const gfx::Bitmap image = renderIcon({56, 56}, 4, [](const gfx::Rect& f) { drawQuickSettingsFileFormatPNGIcon(true, f, 8); });
    // Counts samples with some coverage, a quarter unit apart, which is one pixel at scale 4. The
    // lifted box ends at 14.5 + 16 = 30.5, so paint in the band from 42 to 51 can come from the
    // caption alone. The lower count starts at 51.1, just past the clip edge.
    int inBand = 0, belowBand = 0;
    for (double x = 0; x < 56; x += 0.25) {
        for (double y = 42; y < 51; y += 0.25) inBand += image.pixelAtPoint({x, y}).a > 0;
        for (double y = 51.1; y < 56; y += 0.25) belowBand += image.pixelAtPoint({x, y}).a > 0;
    }
    EXPECT_GT(inBand, 50);
    EXPECT_EQ(belowBand, 0);
}

TEST_F(QuickSettingsFileFormatTiles, RAWPlusAndCameraProfileBadgesDrawTheRAWPicture) {
    // The camera-profile pages render RAW and ProRAW without caption; the tile pictures do not
    // depend on the frame beyond the caption.
    auto a = record([] { drawQuickSettingsFileFormatRAWIcon(false, kTile, 8); });
    // Changes the frame's origin and size and the last argument together. With the caption off,
    // none of them may alter the recorded drawing.
    auto b = record([] { drawQuickSettingsFileFormatRAWIcon(false, {3, 3, 80, 80}, 12); });
    expectSameDrawing(*a, *b);
}

// The stroke is centred on the box edge at x 11.5 and the fill starts at that edge, so its outer
// half stays white. Hence white at 11.2, dark at 11.8 and nothing at 10.8.
TEST_F(QuickSettingsFileFormatTiles, WhiteRimShowsOutsideTheDarkBox) {
    const gfx::Bitmap image = renderIcon({56, 56}, 8, [](const gfx::Rect& f) { drawQuickSettingsFileFormatTIFFIcon(false, f, 8); });
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({11.2, 28}), kWhite, 3));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({11.8, 28}), gfx::Color(0.276, 0.2888, 0.3012, 1), 3));
    EXPECT_EQ(image.pixelAtPoint({10.8, 28}).a, 0);
}

TEST_F(QuickSettingsFileFormatTiles, NothingIsDrawnWithoutOrangeAFontAContextOrRoom) {
    for (const Tile& tile : kTiles) {
        SCOPED_TRACE(tile.name);
        // The colour is required even with the caption off, although the glyph itself is painted
        // in white and dark grey.
        EXPECT_TRUE(recordWithout("Orange", [&] { tile.draw(false, kTile, 8); })->operations().empty());
        EXPECT_TRUE(record([&] { tile.draw(true, {0, 0, 56, 0}, 8); })->operations().empty());
        // Called outside a recording, so there is no context to draw into; the check is that the
        // call returns normally.
        tile.draw(true, kTile, 8);
    }
    // The prefix of the ProRAW tile needs the bold font, and without it the whole tile stays
    // empty, not just that word. RAW has no prefix and still draws.
    gfx::FontCatalog::shared().remove("SofiaSans-Regular_Bold");
    EXPECT_TRUE(record([] { drawQuickSettingsFileFormatPRORAWIcon(true, kTile, 8); })->operations().empty());
    EXPECT_FALSE(record([] { drawQuickSettingsFileFormatRAWIcon(true, kTile, 8); })->operations().empty());
}

TEST_F(QuickSettingsFileFormatTiles, WritesTheTilesAt3x) {
    // The base teardown runs here and again when the test ends, so it has to tolerate a second
    // call. The test makes no assertions of its own; it writes the pictures out.
    CatalogColoursTest::TearDown();
    writeIconImages("quick-settings-file-format-tiles", artwork::quickSettingsFileFormatTiles(), kSheetGround);
}

}  // namespace
}  // namespace quick_settings_file_format_tiles_tests
