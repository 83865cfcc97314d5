/*
 * Checks the eight routines that draw the file format badges, which take no frame and paint at
 * fixed coordinates in a 64 × 64 space. Recorded operations are compared for order, geometry,
 * colour and text attributes, while rendered bitmaps show what is left visible after overlap. The
 * routines depend on two pieces of shared state, the "Orange" that the fixture supplies and the
 * font catalogue, and tests that remove fonts rely on teardown to put them back.
 */
#include "artwork/NotchFileFormatBadges.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include "artwork/FontFeatures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace notch_file_format_badges_tests {
namespace {

using namespace icon_test;

const gfx::Color kOrange(1, 0.6, 0.1, 1);
const gfx::Color kBadgeDark(0.2, 0.12, 0.02, 1);

class NotchFileFormatBadges : public CatalogColoursTest {
protected:
    // The colour registered as "Orange" is the one the checks expect back, so they hold whatever
    // value the real catalogue has.
    NotchFileFormatBadges() : CatalogColoursTest({{"Orange", kOrange}}) {}
    void TearDown() override {
        // Tests here remove fonts from the shared catalogue. Without this reset the removal would
        // carry over into later tests of the same process, whose badges would then draw nothing.
        gfx::FontCatalog::shared().reset();
        CatalogColoursTest::TearDown();
    }
};

struct Badge {
    const char* name;
    void (*draw)();
};

// The name is both the trace label and the exact text the badge must draw. Two-band badges stay
// out of this list because their names differ from their texts: "JPG HI" draws "high" and "JPG".
const std::vector<Badge> kOneWord = {
    {"JPG", drawNotchFileFormatJPGIcon}, {"TIFF", drawNotchFileFormatTIFFIcon}, {"PNG", drawNotchFileFormatPNGIcon},
    {"RAW", drawNotchFileFormatRAWIcon}, {"HEIF", drawNotchFileFormatHEIFIcon},
};

TEST_F(NotchFileFormatBadges, OneWordBadgesShareTheBoxAndTheTextRectangle) {
    for (const Badge& badge : kOneWord) {
        SCOPED_TRACE(badge.name);
        auto rec = record(badge.draw);
        const auto p = paints(*rec);
        ASSERT_EQ(p.size(), 2u);
        // Stroked in "Orange" first, then filled with the dark, on the same box.
        EXPECT_EQ(p[0].op, Op::stroke);
        EXPECT_EQ(p[0].strokeColor, kOrange);
        EXPECT_EQ(p[0].lineWidth, 1);
        EXPECT_EQ(p[1].op, Op::fill);
        expectColor(p[1].fillColor, 0.2, 0.12, 0.02, 1);
        // The stroke of width 1 is centred on the path, so at the left edge it covers x 15 to 16.
        // The fill on the same path then hides the inner half and leaves a rim from 15 to 15.5.
        EXPECT_EQ(p[0].path, p[1].path);
        expectRectNear(p[0].path.bounds(), {15.5, 24, 33, 16});
        EXPECT_NEAR(cornerRadius(p[0].path), 4, 1e-9);
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, badge.name);
        EXPECT_EQ(texts[0].rect, (gfx::Rect{0, 24.5, 64, 20}));
        EXPECT_TRUE(texts[0].smoothFonts);
        // No transform, no saved state: smoothing stays on afterwards.
        EXPECT_TRUE(rec->ctm().isIdentity());
        EXPECT_TRUE(rec->shouldSmoothFonts());
        EXPECT_TRUE(rec->operations(Op::save).empty());
    }
}

TEST_F(NotchFileFormatBadges, TwoBandBadgesRoundTheirBandOnTheOuterSide) {
    struct Case {
        const char* name;
        void (*draw)();
        gfx::Rect band;
        bool bandOnTop;
        std::vector<std::pair<std::string, gfx::Rect>> texts;  // prefix first
    };
    const Case cases[] = {
        {"JPG HI", drawNotchFileFormatJPGHIIcon, {15.5, 18.5, 33, 15.5}, true,
         {{"high", {16, 31, 32, 12}}, {"JPG", {0, 18.5, 64, 20}}}},
        {"HEIF HI", drawNotchFileFormatHEIFHIIcon, {15.5, 18.5, 33, 15.5}, true,
         {{"high", {16, 31, 32, 12}}, {"HEIF", {0, 19, 64, 20}}}},
        {"ProRAW", drawNotchFileFormatPRORAWIcon, {15.5, 28, 33, 15.5}, false,
         {{"pro", {16, 15.8, 32, 12}}, {"RAW", {0, 28, 64, 20}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = record(c.draw);
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_EQ(fills[0].fillColor, kOrange);
        expectRectNear(fills[0].path.bounds(), {15, 18, 34, 26});
        expectColor(fills[1].fillColor, 0.2, 0.12, 0.02, 1);
        expectRectNear(fills[1].path.bounds(), c.band);
        // The outer corners are rounded by 4.5, the inner ones square.
        const gfx::Path& band = fills[1].path;
        // The probes lie 0.3 inside the band's edges. For "JPG HI" the outer one is (15.8, 18.8),
        // 5.9 away from the corner's centre (20, 23) and so beyond its radius of 4.5; the inner
        // one is (15.8, 33.7), which a square corner contains.
        const double outerY = c.bandOnTop ? c.band.minY() + 0.3 : c.band.maxY() - 0.3;
        const double innerY = c.bandOnTop ? c.band.maxY() - 0.3 : c.band.minY() + 0.3;
        EXPECT_FALSE(band.contains({c.band.minX() + 0.3, outerY}));
        EXPECT_TRUE(band.contains({c.band.minX() + 0.3, innerY}));
        EXPECT_TRUE(band.contains({c.band.maxX() - 0.3, innerY}));
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(texts[i].text, c.texts[i].first);
            EXPECT_EQ(texts[i].rect, c.texts[i].second);
        }
        EXPECT_TRUE(rec->shouldSmoothFonts());
    }
}

// Every word is centred in Sofia Sans Medium 13 in "Orange" with a kern of 0.2; every prefix in
// Sofia Sans Bold 12 as small capitals in the badge dark, without kern.
TEST_F(NotchFileFormatBadges, WordsAndPrefixesCarryTheirFontColourAndKern) {
    const std::vector<Badge> all = {
        {"JPG", drawNotchFileFormatJPGIcon},   {"TIFF", drawNotchFileFormatTIFFIcon},
        {"PNG", drawNotchFileFormatPNGIcon},   {"RAW", drawNotchFileFormatRAWIcon},
        {"HEIF", drawNotchFileFormatHEIFIcon}, {"JPG HI", drawNotchFileFormatJPGHIIcon},
        {"HEIF HI", drawNotchFileFormatHEIFHIIcon}, {"ProRAW", drawNotchFileFormatPRORAWIcon},
    };
    const gfx::Font smallCaps = artwork::withSmallCaps(*gfx::Font::named("SofiaSans-Regular_Bold", 12));
    for (const Badge& badge : all) {
        SCOPED_TRACE(badge.name);
        auto rec = record(badge.draw);
        const auto texts = rec->operations(Op::text);
        ASSERT_FALSE(texts.empty());
        for (const auto& text : texts) {
            SCOPED_TRACE(text.text);
            // Prefixes are recognised by their text, so a new one must be added here or it would
            // be held to the rules for words.
            const bool prefix = text.text == "high" || text.text == "pro";
            const auto a = text.attributedText.attributesAt(0);
            ASSERT_TRUE(a.font && a.foregroundColor && a.alignment);
            EXPECT_EQ(*a.alignment, gfx::TextAlignment::center);
            if (prefix) {
                EXPECT_EQ(a.font->name(), "SofiaSans-Regular_Bold");
                EXPECT_EQ(a.font->pointSize(), 12);
                EXPECT_EQ(a.font->features(), smallCaps.features());
                expectColor(*a.foregroundColor, 0.2, 0.12, 0.02, 1);
                // A missing kern and a kern of 0 both count as none here, whereas a word must
                // carry its 0.2 explicitly.
                EXPECT_EQ(a.kern.value_or(0), 0);
            } else {
                EXPECT_EQ(a.font->name(), "SofiaSans-Regular_Medium");
                EXPECT_EQ(a.font->pointSize(), 13);
                EXPECT_TRUE(a.font->features().empty());
                EXPECT_EQ(*a.foregroundColor, kOrange);
                EXPECT_EQ(a.kern, std::optional<double>(0.2));
            }
        }
    }
}

TEST_F(NotchFileFormatBadges, RimShowsHalfAPointOutsideTheDarkBox) {
    const gfx::Bitmap image = renderIcon({64, 64}, 8, [](const gfx::Rect&) { drawNotchFileFormatRAWIcon(); });
    // The box's left edge at x 15.5: orange just outside, dark just inside.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({15.2, 32}), kOrange, 3));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({15.8, 32}), kBadgeDark, 3));
    EXPECT_EQ(image.pixelAtPoint({14.8, 32}).a, 0);
    // The prefix of a two-band badge is dark on the orange band.
    const gfx::Bitmap pro = renderIcon({64, 64}, 4, [](const gfx::Rect&) { drawNotchFileFormatPRORAWIcon(); });
    int dark = 0;
    // Samples one row through the letters in quarter-point steps. The tolerance is wide because
    // the edges of letters blend into the orange.
    for (double x = 20; x < 44; x += 0.25)
        dark += pixelNear(pro.pixelAtPoint({x, 23}), kBadgeDark, 40) ? 1 : 0;
    EXPECT_GT(dark, 4);
    EXPECT_TRUE(pixelNear(pro.pixelAtPoint({17, 20}), kOrange, 3));
}

TEST_F(NotchFileFormatBadges, ProRAWPrefixIsInSmallCapitals) {
    // Small capitals stand no taller than the lower case: the prefix's ink rises less far above
    // its baseline than "pro" in capitals would.
    const gfx::Bitmap image = renderIcon({64, 64}, 4, [](const gfx::Rect&) { drawNotchFileFormatPRORAWIcon(); });
    // This start value lies below the scanned rows. If no dark pixel is found, top stays 100 and
    // the last check fails.
    double top = 100;
    // The scan ends at y 28, where the dark band begins, so the band cannot be taken for letters.
    for (double y = 15; y < 28; y += 0.25)
        for (double x = 16; x < 48; x += 0.25)
            if (pixelNear(image.pixelAtPoint({x, y}), kBadgeDark, 60)) top = std::min(top, y);
    const double capHeight = gfx::Font::named("SofiaSans-Regular_Bold", 12)->capHeight();
    // The prefix's text rectangle starts at y 15.8, and adding the ascender gives the baseline.
    // Full capitals would start at baseline − capHeight; the ink must start more than 1.5 below
    // that, yet more than 4 above the baseline.
    const double baseline = 15.8 + gfx::Font::named("SofiaSans-Regular_Bold", 12)->ascender();
    EXPECT_GT(top, baseline - capHeight + 1.5) << baseline << " " << capHeight;
    EXPECT_LT(top, baseline - 4);
}

TEST_F(NotchFileFormatBadges, NothingIsDrawnWithoutAContextOrangeOrFont) {
    std::vector<Badge> all = kOneWord;
    all.insert(all.end(), {{"JPG HI", drawNotchFileFormatJPGHIIcon},
                           {"HEIF HI", drawNotchFileFormatHEIFHIIcon},
                           {"ProRAW", drawNotchFileFormatPRORAWIcon}});
    for (const Badge& badge : all) {
        SCOPED_TRACE(badge.name);
        EXPECT_TRUE(recordWithout("Orange", badge.draw)->operations().empty());
        // Called outside a recording, with no context to draw into; the call just has to return
        // normally.
        badge.draw();
    }
    // Removals add up, so their order matters. With the bold font gone the two-band badge must
    // leave out even its bands, while the one-word badge still draws; removing the medium font
    // then stops that one too.
    gfx::FontCatalog::shared().remove("SofiaSans-Regular_Bold");
    EXPECT_TRUE(record(drawNotchFileFormatHEIFHIIcon)->operations().empty());
    EXPECT_FALSE(record(drawNotchFileFormatHEIFIcon)->operations().empty());
    gfx::FontCatalog::shared().remove("SofiaSans-Regular_Medium");
    EXPECT_TRUE(record(drawNotchFileFormatHEIFIcon)->operations().empty());
}

TEST_F(NotchFileFormatBadges, WritesTheBadgesAt3x) {
    // The fixture's teardown runs again when the test ends, so the base version is called twice
    // here and has to tolerate that.
    CatalogColoursTest::TearDown();  // the catalogue's own "Orange"
    writeIconImages("notch-file-format-badges", artwork::notchFileFormatBadges(), kSheetGround);
}

}  // namespace
}  // namespace notch_file_format_badges_tests
