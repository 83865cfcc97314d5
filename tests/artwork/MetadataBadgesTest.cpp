/*
 * Runs the metadata badge routines and checks what they draw, in two ways. Most tests capture the
 * drawing calls with record and compare their order, geometry, colours and text. Where the result
 * depends on blending, fill rules or the interface style, renderIcon produces a bitmap and single
 * pixels are probed. Expected boxes that follow their text are computed from a width measured here
 * with the same font. The tests share the font catalog and the current interface style, so
 * whatever a test changes there has to be put back before the next one.
 */
#include "artwork/LivePhotoMetadataBadge.h"
#include "artwork/MetadataBadges.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace metadata_badges_tests {
namespace {

using namespace icon_test;

// Installs pure red, green and blue as the catalog colours, so that overlapping dots screen to
// exact yellow and white and each fill can be told apart.
class MetadataBadges : public CatalogColoursTest {
protected:
    MetadataBadges()
        : CatalogColoursTest({{"Red", gfx::Color(1, 0, 0, 1)}, {"Green", gfx::Color(0, 1, 0, 1)},
                              {"Blue", gfx::Color(0, 0, 1, 1)}}) {}
    // Tests switch the style and one removes a font from the shared catalog. Undoing it here
    // rather than in the test bodies also covers a test that a failed ASSERT leaves early.
    void TearDown() override {
        gfx::FontCatalog::shared().reset();
        gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light);
        CatalogColoursTest::TearDown();
    }
};

// The width of a text in the badge font, without kern.
double badgeTextWidth(const std::string& text) {
    // No kern is set although the white-balance and colour-space badges draw with a kern of -0.5:
    // their boxes are expected at the unkerned width, and adding kern here would shift every
    // rectangle derived from it.
    gfx::TextAttributes a;
    a.font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 14);
    return gfx::AttributedString(text, a).size().width;
}

TEST_F(MetadataBadges, WhiteBalanceOutlineFollowsTheTextAndOnlyMWBIsFilled) {
    const gfx::Color label = gfx::Color::label();
    // "mwb" shows that the match is case-sensitive, and the empty text that the outline and one
    // text operation are still expected.
    for (const std::string text : {"MWB", "AWB", "mwb", "", "AAC 48 kHz"}) {
        SCOPED_TRACE(text);
        auto rec = record([&] { drawExifAssetWhiteBalanceBadge(text); });
        const double w = badgeTextWidth(text);
        const auto p = paints(*rec);
        ASSERT_EQ(p.size(), text == "MWB" ? 2u : 1u);
        // The fill has to come first, so that the outline is painted over it.
        if (text == "MWB") {
            EXPECT_EQ(p[0].op, Op::fill);
            EXPECT_EQ(p[0].fillColor, label.withAlphaComponent(0.2).resolved());
        }
        const auto& outline = p.back();
        EXPECT_EQ(outline.op, Op::stroke);
        EXPECT_EQ(outline.lineWidth, 0.5);
        EXPECT_EQ(outline.strokeColor, label.withAlphaComponent(0.5).resolved());
        // The outline is the text width plus 6.4. A text 30 wide gives a box from 0.8 to 37.2. The
        // text rectangle below has the same width but is 0.4 less tall.
        expectRectNear(outline.path.bounds(), {0.8, 0.8, w + 6.4, 16.4}, 1e-9);
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        expectRectNear(texts[0].rect, {0.8, 0.8, w + 6.4, 16}, 1e-9);
    }
}

TEST_F(MetadataBadges, ColorSpaceBadgeKeepsItsRightEdgeAndScreensItsDots) {
    for (const std::string text : {"sRGB", "P3", "Display P3 X"}) {
        SCOPED_TRACE(text);
        const double w = badgeTextWidth(text);
        // The badge grows to the left from a fixed right edge. A text 30 wide gives 110.8 - 54 =
        // 56.8, and each further point of text moves this edge one point left.
        const double left = 110.8 - (w + 24);
        auto rec = record([&] { drawExifAssetColorSpaceBadge(text); });
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 3u);
        // Listed in painting order: red on top, green at the lower left, blue at the lower right.
        // The order matters because the fills are matched to these by index.
        const gfx::Rect dots[] = {{left + 7, 4.5, 6, 6}, {left + 5, 8, 6, 6}, {left + 9, 8, 6, 6}};
        const gfx::Color colours[] = {gfx::Color(1, 0, 0, 1), gfx::Color(0, 1, 0, 1), gfx::Color(0, 0, 1, 1)};
        for (int i = 0; i < 3; ++i) {
            expectRectNear(fills[i].path.bounds(), dots[i], 1e-9);
            EXPECT_EQ(fills[i].fillColor, colours[i]);
            EXPECT_EQ(fills[i].blendMode, gfx::BlendMode::screen);
        }
        const auto outline = rec->operations(Op::stroke).at(0);
        // The screen mode must be gone by the time the outline is stroked, or the outline would
        // blend with what lies under it.
        EXPECT_EQ(outline.blendMode, gfx::BlendMode::normal);
        EXPECT_NEAR(outline.path.bounds().maxX(), 109.2, 1e-9);
        // The text rectangle ends on the outline's right edge whatever the width, since left + 14
        // + w + 8.4 = 109.2.
        expectRectNear(rec->operations(Op::text).at(0).rect, {left + 14, 0.8, w + 8.4, 16}, 1e-9);
    }
    // With a text 40 wide the outline starts at 46.8 and the dots cover 51.8 to 61.8.
    const double w = badgeTextWidth("sRGB");
    auto rec = record([] { drawExifAssetColorSpaceBadge("sRGB"); });
    // The real width of "sRGB" depends on the font, so the edge is shifted to where a 40 wide text
    // would put it: (86.8 - w) - (40 - w) = 46.8.
    EXPECT_NEAR(rec->operations(Op::stroke).at(0).path.bounds().minX() - (40 - w), 46.8, 1e-9);
}

TEST_F(MetadataBadges, ColorSpaceDotsLightenWhereTheyOverlap) {
    // Rendered at 8 pixels to the point, so that the small overlaps between dots 6 wide are large
    // enough to probe away from their soft edges.
    const gfx::Bitmap image = renderIcon({110, 18}, 8, [](const gfx::Rect&) { drawExifAssetColorSpaceBadge("sRGB"); });
    const double left = 110.8 - (badgeTextWidth("sRGB") + 24);
    // Red alone, red over green (screened to yellow), all three (white).
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({left + 10, 5.5}), gfx::Color(1, 0, 0, 1), 3));
    // The centres are red (left + 10, 7.5), green (left + 8, 11) and blue (left + 12, 11), each of
    // radius 3. This point is 2.5 from red, 2 from green and over 4 from blue.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({left + 8, 9}), gfx::Color(1, 1, 0, 1), 3));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({left + 10, 9.5}), gfx::Color(1, 1, 1, 1), 3));
    // Blue alone: 1.8 from its centre and 5.6 from green's.
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({left + 13.5, 12}), gfx::Color(0, 0, 1, 1), 3));
}

// "A LONG NAME" must leave both the box and the text rectangle as they are for "DNG"; nothing here
// is measured from the text.
TEST_F(MetadataBadges, FixedBoxesDoNotFollowTheirText) {
    for (const std::string text : {"DNG", "LIVE", "A LONG NAME"}) {
        auto rec = record([&] { drawExifAssetFileTypeBadge(text); });
        expectRectNear(rec->operations(Op::fill).at(0).path.bounds(), {0, 0, 40, 20});
        EXPECT_EQ(rec->operations(Op::text).at(0).rect, (gfx::Rect{0, 2, 40, 16}));
        auto hdr = record([&] { drawExifAssetHDRBadge(text); });
        expectRectNear(hdr->operations(Op::stroke).at(0).path.bounds(), {0.8, 0.8, 34.4, 16.4});
        EXPECT_EQ(hdr->operations(Op::text).at(0).rect, (gfx::Rect{0.8, 1.8, 34.4, 16}));
    }
}

TEST_F(MetadataBadges, VideoCameraIsPlacedByItsFrame) {
    struct Case {
        gfx::Rect frame;
        gfx::Rect body;
    };
    // The first frame is the one the dispatcher uses for badge 4. The second differs in origin and
    // proportions, so the camera body has to move and change shape while the 40 by 20 box stays
    // put.
    const Case cases[] = {{{5, -5, 60, 30}, {10, 4, 13, 12}}, {{0, 0, 56, 56}, {5, 16, 12, 24}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.frame));
        auto rec = record([&] { drawExifAssetVideoBadge(c.frame); });
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(fills.size(), 3u);
        expectRectNear(fills[0].path.bounds(), {0, 0, 40, 20});
        expectRectNear(fills[1].path.bounds(), c.body);
    }
    auto rec = record([] { drawExifAssetVideoBadge({5, -5, 60, 30}); });
    // The lens starts 0.6 right of the body, which ends at 10 + 13 = 23, and shares its vertical
    // centre at y 10.
    const gfx::Rect lens = rec->operations(Op::fill).at(2).path.bounds();
    EXPECT_NEAR(lens.minX(), 23.6, 0.05);
    EXPECT_NEAR(lens.maxX(), 29.6, 0.05);
    EXPECT_NEAR(lens.minY(), 4.6, 0.05);
    EXPECT_NEAR(lens.maxY(), 15.4, 0.05);
}

TEST_F(MetadataBadges, DepthMapPillFollowsTheTextWhileTheTextRectangleStays) {
    gfx::TextAttributes a;
    a.font = gfx::Font::monospacedDigitSystemFont(16, gfx::FontWeight::regular);
    for (const std::string text : {"DEPTH MAP", "PORTRAIT MATTE", ""}) {
        SCOPED_TRACE(text);
        const double w = gfx::AttributedString(text, a).size().width;
        auto rec = record([&] { drawExifAssetDepthMapLabel(text); });
        // The pill is the text width plus 16, centred on x 120.15. A text 84 wide gives (240.3 -
        // 100) / 2 = 70.15 for its left edge.
        expectRectNear(rec->operations(Op::fill).at(0).path.bounds(), {(240.3 - (w + 16)) / 2, 4, w + 16, 24}, 1e-9);
        EXPECT_EQ(rec->operations(Op::stroke).at(0).lineWidth, 1);
        EXPECT_EQ(rec->operations(Op::text).at(0).rect, (gfx::Rect{0, 6.4, 240, 22}));
    }
}

TEST_F(MetadataBadges, FlashShowsTheSymbolOnlyForOn) {
    // Near misses in case and a trailing space: the comparison with "On" is exact.
    for (const std::string text : {"Off", "", "on", "ON", "On "}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(record([&] { drawExifAssetFlashBadge(text); })->operations(Op::text).empty());
    }
    auto rec = record([] { drawExifAssetFlashBadge("On"); });
    const auto texts = rec->operations(Op::text);
    ASSERT_EQ(texts.size(), 1u);
    // The UTF-8 bytes of U+FFFC, the object replacement character that stands for an attachment in
    // attributed text.
    EXPECT_EQ(texts[0].text, "\xEF\xBF\xBC");  // the attachment, not the word
    EXPECT_EQ(texts[0].rect, (gfx::Rect{0.8, 0, 34.4, 18}));
    // The symbol centred across the badge, in a grey that stands out from the card: light grey in
    // the dark appearance, dark grey in the light one (light grey there all but vanished).
    const struct {
        gfx::InterfaceStyle style;
        gfx::Color grey;
    } styles[] = {{gfx::InterfaceStyle::dark, gfx::Color(0.8, 0.8, 0.8, 1)}, {gfx::InterfaceStyle::light, gfx::Color::fromWhite(0.33)}};
    for (const auto& each : styles) {
        SCOPED_TRACE(each.style == gfx::InterfaceStyle::dark ? "dark" : "light");
        gfx::Color::setCurrentStyle(each.style);
        const gfx::Bitmap image = renderIcon({36, 18}, 4, [](const gfx::Rect&) { drawExifAssetFlashBadge("On"); });
        // Back to light straight after rendering; the expected greys are fixed colours and do not
        // depend on the style.
        gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light);
        int grey = 0;
        double minX = 36, maxX = 0;
        // A step of 0.25 visits each pixel once at scale 4. Only fully opaque pixels count, so
        // that softened edges affect neither the colour check nor the extent.
        for (double y = 0; y < 18; y += 0.25)
            for (double x = 0; x < 36; x += 0.25)
                if (image.pixelAtPoint({x, y}).a == 255) {
                    ++grey;
                    EXPECT_TRUE(pixelNear(image.pixelAtPoint({x, y}), each.grey, 3));
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        // This count also guards the next check: with no opaque pixel, minX stays 36 and maxX 0,
        // whose mean is exactly 18 and would pass as centred.
        EXPECT_GT(grey, 100);
        EXPECT_NEAR((minX + maxX) / 2, 18, 1);
    }
}

TEST_F(MetadataBadges, SystemColoursResolveInTheStyleInForce) {
    gfx::Color::setCurrentStyle(gfx::InterfaceStyle::dark);
    const gfx::Bitmap dark = renderIcon({40, 20}, 2, [](const gfx::Rect&) { drawExifAssetFileTypeBadge("DNG"); });
    gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light);
    const gfx::Bitmap light = renderIcon({40, 20}, 2, [](const gfx::Rect&) { drawExifAssetFileTypeBadge("DNG"); });
    const gfx::Color box = gfx::Color::secondaryLabel();
    // The style is light again by now, so each expectation names its style instead of relying on
    // the current one. The probe at x 3 lies in the box, left of the centred text.
    EXPECT_TRUE(pixelNear(light.pixelAtPoint({3, 10}), box.resolved(gfx::InterfaceStyle::light), 3));
    EXPECT_TRUE(pixelNear(dark.pixelAtPoint({3, 10}), box.resolved(gfx::InterfaceStyle::dark), 3));
}

TEST_F(MetadataBadges, DepthMapsButtonImageIsThreeNestedRectangles) {
    const gfx::Bitmap image = renderIcon({40, 28}, 4, [](const gfx::Rect&) { drawExifDepthMapsButtonIcon(); });
    // The probes step inwards through the rectangles: 0.3 × 255 = 76.5, then 0.5 + 0.5 × 0.3 =
    // 0.65, which is 165.75 of 255.
    EXPECT_NEAR(image.pixelAtPoint({5, 14}).a, 77, 2);   // white at 0.3
    EXPECT_NEAR(image.pixelAtPoint({9, 14}).a, 166, 2);  // 0.5 over 0.3
    EXPECT_EQ(image.pixelAtPoint({20, 14}), (gfx::RGBA8{255, 255, 255, 255}));
    EXPECT_EQ(image.pixelAtPoint({2, 14}).a, 0);
}

TEST_F(MetadataBadges, LivePhotoBadgeRingsAndDotsFillByTheEvenOddRule) {
    const gfx::Bitmap image = renderIcon({40, 20}, 10, [](const gfx::Rect&) { drawExifAssetLivePhotoBadge(); });
    auto filled = [&](double x, double y) { return image.pixelAtPoint({x, y}).a > 128; };
    // Going down from the centre at (26, 10), clear and filled alternate at distances 0, 2.8, 5,
    // 6.5, 8 and 9.4, the last being the circle of dots.
    EXPECT_FALSE(filled(26, 10));
    EXPECT_TRUE(filled(26, 12.8));
    EXPECT_FALSE(filled(26, 15));
    EXPECT_TRUE(filled(26, 16.5));
    EXPECT_FALSE(filled(26, 18));
    EXPECT_TRUE(filled(26, 19.4));
    const double r = 9.38;
    // Angles run clockwise from 12 o'clock: 5 degrees falls in a gap between dots, 10 degrees on a
    // dot.
    EXPECT_FALSE(filled(26 + r * std::sin(5 * M_PI / 180), 10 - r * std::cos(5 * M_PI / 180)));
    EXPECT_TRUE(filled(26 + r * std::sin(10 * M_PI / 180), 10 - r * std::cos(10 * M_PI / 180)));

    auto rec = record([] { drawExifAssetLivePhotoBadge(); });
    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(fills[0].path.usesEvenOddFillRule);
    // Rings and dots are subpaths of a single fill, which is why the even-odd rule matters: a
    // point enclosed by two outlines stays clear.
    EXPECT_EQ(subpaths(fills[0].path).size(), 40u);
    // The dots touch the top and bottom edges; the 3 o'clock dot ends at x 36.
    expectRectNear(fills[0].path.bounds(), {16, 0, 20, 20}, 0.05);
    EXPECT_TRUE(rec->operations(Op::stroke).empty());
    // It sets its colour and fills: no other state of the context changes.
    for (const auto& op : rec->operations())
        EXPECT_TRUE(op.op == Op::setFillColor || op.op == Op::fill) << static_cast<int>(op.op);
}

// Each text badge sets its text centred in its own font and colour; only the white-balance and
// colour-space texts are kerned. The boxes and outlines take their own colours and widths.
TEST_F(MetadataBadges, EachBadgeTakesItsFontColourAndKern) {
    const gfx::Font badgeFont = *gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 14);
    const gfx::Font bold12 = gfx::Font::systemFont(12, gfx::FontWeight::bold);
    struct Case {
        const char* name;
        std::function<void()> draw;
        gfx::Font font;
        gfx::Color colour;
        // An empty value means that the attribute is absent, which is not the same as a kern of
        // zero.
        std::optional<double> kern;
    };
    const Case cases[] = {
        {"file type", [] { drawExifAssetFileTypeBadge("DNG"); }, badgeFont, gfx::Color::systemBackground(), std::nullopt},
        {"white balance", [] { drawExifAssetWhiteBalanceBadge("AWB"); }, badgeFont, gfx::Color::label(), -0.5},
        {"colour space", [] { drawExifAssetColorSpaceBadge("P3"); }, badgeFont, gfx::Color::label(), -0.5},
        {"depth map", [] { drawExifAssetDepthMapLabel("DEPTH MAP"); },
         gfx::Font::monospacedDigitSystemFont(16, gfx::FontWeight::regular), gfx::Color::secondaryLabel(), std::nullopt},
        {"flash", [] { drawExifAssetFlashBadge("On"); }, bold12, gfx::Color::label(), std::nullopt},
        {"HDR", [] { drawExifAssetHDRBadge("HDR"); }, bold12, gfx::Color::label(), std::nullopt},
    };
    // Both styles are tried so that a colour that matches in only one of them is caught.
    for (const auto style : {gfx::InterfaceStyle::light, gfx::InterfaceStyle::dark}) {
        gfx::Color::setCurrentStyle(style);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (style == gfx::InterfaceStyle::dark ? " dark" : " light"));
            const auto texts = record(c.draw)->operations(Op::text);
            ASSERT_EQ(texts.size(), 1u);
            const gfx::TextAttributes a = texts[0].attributedText.attributesAt(0);
            EXPECT_EQ(a.alignment, gfx::TextAlignment::center);
            EXPECT_EQ(a.font, c.font);
            ASSERT_TRUE(a.foregroundColor);
            EXPECT_EQ(a.foregroundColor->resolved(style), c.colour.resolved(style));
            EXPECT_EQ(a.kern, c.kern);
        }
    }
    // The colours below are resolved once, without naming a style, so the style must be settled
    // before them.
    gfx::Color::setCurrentStyle(gfx::InterfaceStyle::light);
    // The boxes: the file type's and the video's in the secondary label colour; the pill filled in
    // the tertiary background at 0.9 and outlined 1 wide in the secondary label colour; the HDR
    // outline 1 wide in the label colour at 0.5; the video camera in the tertiary background at 0.9.
    const gfx::Color secondary = gfx::Color::secondaryLabel().resolved();
    const gfx::Color glyph = gfx::Color::tertiarySystemBackground().withAlphaComponent(0.9).resolved();
    EXPECT_EQ(record([] { drawExifAssetFileTypeBadge("DNG"); })->operations(Op::fill).at(0).fillColor, secondary);
    const auto video = record([] { drawExifAssetVideoBadge({5, -5, 60, 30}); })->operations(Op::fill);
    ASSERT_EQ(video.size(), 3u);
    EXPECT_EQ(video[0].fillColor, secondary);
    EXPECT_EQ(video[1].fillColor, glyph);
    EXPECT_EQ(video[2].fillColor, glyph);
    const auto pill = record([] { drawExifAssetDepthMapLabel("DEPTH MAP"); });
    EXPECT_EQ(pill->operations(Op::fill).at(0).fillColor, glyph);
    EXPECT_EQ(pill->operations(Op::stroke).at(0).strokeColor, secondary);
    const auto hdr = record([] { drawExifAssetHDRBadge("HDR"); })->operations(Op::stroke).at(0);
    EXPECT_EQ(hdr.lineWidth, 1);
    EXPECT_EQ(hdr.strokeColor, gfx::Color::label().withAlphaComponent(0.5).resolved());
    expectRectNear(hdr.path.bounds(), {0.8, 0.8, 34.4, 16.4});
}

TEST_F(MetadataBadges, DispatchDrawsTheBadgeOfEachNumber) {
    struct Case {
        int number;
        std::optional<std::string> text;
        std::function<void()> expected;
    };
    const Case cases[] = {
        {1, "DNG", [] { drawExifAssetFileTypeBadge("DNG"); }},
        {2, "MWB", [] { drawExifAssetWhiteBalanceBadge("MWB"); }},
        {3, "P3", [] { drawExifAssetColorSpaceBadge("P3"); }},
        {4, std::nullopt, [] { drawExifAssetVideoBadge({5, -5, 60, 30}); }},
        {5, "DEPTH MAP", [] { drawExifAssetDepthMapLabel("DEPTH MAP"); }},
        {6, "On", [] { drawExifAssetFlashBadge("On"); }},
        {7, "HDR", [] { drawExifAssetHDRBadge("HDR"); }},
        {8, std::nullopt, drawExifAssetLivePhotoBadge},
        // A number set without a text draws an empty text.
        {1, std::nullopt, [] { drawExifAssetFileTypeBadge(""); }},
        {2, std::nullopt, [] { drawExifAssetWhiteBalanceBadge(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto got = record([&] { drawExifAssetLayerIcon(c.number, c.text); });
        // Two empty recordings would compare as equal, so the badge must first be shown to draw
        // something.
        EXPECT_FALSE(got->operations().empty());
        expectSameDrawing(*got, *record(c.expected));
    }
    // Numbers on either side of the range 1 to 8 draw nothing, even with a text supplied.
    for (int number : {0, 9, -1, 800})
        EXPECT_TRUE(record([&] { drawExifAssetLayerIcon(number, "DNG"); })->operations().empty()) << number;
}

TEST_F(MetadataBadges, NothingIsDrawnWithoutTheFontAColourOrAContext) {
    {
        // The block limits how long "Green" is missing, so that the checks after it concern the
        // font alone.
        WithoutCatalogColor noGreen("Green");
        EXPECT_TRUE(record([] { drawExifAssetColorSpaceBadge("sRGB"); })->operations().empty());
    }
    gfx::FontCatalog::shared().remove("SofiaSansSemiCondensed-Regular_Bold");
    for (auto draw : {drawExifAssetFileTypeBadge, drawExifAssetWhiteBalanceBadge, drawExifAssetColorSpaceBadge})
        EXPECT_TRUE(record([&] { draw("DNG"); })->operations().empty());
    // These calls are made outside record, with no context to draw in. There is nothing to
    // compare; the test passes if they return.
    drawExifAssetFileTypeBadge("DNG");
    drawExifAssetLivePhotoBadge();
    drawExifAssetFlashBadge("On");
}

TEST_F(MetadataBadges, WritesTheBadgesAt3x) {
    // Calls the base teardown ahead of time. The fixture's own TearDown still runs afterwards and
    // calls it again, so it has to tolerate being run twice.
    CatalogColoursTest::TearDown();
    std::vector<artwork::IconEntry> all = artwork::metadataBadges();
    for (auto& e : artwork::livePhotoMetadataBadges()) all.push_back(e);
    // Over a light ground, as the metadata panel shows them in the light style.
    writeIconImages("metadata-badges", all, gfx::Color(0.95, 0.95, 0.97, 1));
}

}  // namespace
}  // namespace metadata_badges_tests
