/*
 * Compares what the quick-settings badge routines record with figures from their layout, and reads
 * a few pixels back from a rendering. A path is checked either in design units, before the
 * transform, or as a device path, after it; landed() converts the first into the second for a
 * 64-point frame. Expected colours are taken from the named colours at run time, with the dark
 * shade derived from "Orange", so the tests hold no colour values of their own. Fixed profiles
 * select the phone and tablet forms of the grabber.
 */
#include "artwork/QuickSettingsBadgeIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/AppearanceScopes.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quick_settings_badge_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Font;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};

// The result is dereferenced unchecked, so the name must be one that the catalogue holds.
// Resolving gives a plain colour that can be compared with recorded ones.
Color named(const char* name) { return Color::named(name)->resolved(); }

// A text attribute's colour as it appears (clear when there is none).
Color resolved(const std::optional<Color>& colour) { return colour.value_or(Color::clear()).resolved(); }

// "Orange" blended 80 % toward opaque black.
Color darkShade() {
    // Black adds nothing to red, green and blue, and 0.8 to alpha, so an opaque orange stays
    // opaque: 0.2 + 0.8 = 1.
    const Color orange = named("Orange");
    return Color(orange.red() * 0.2, orange.green() * 0.2, orange.blue() * 0.2, orange.alpha() * 0.2 + 0.8);
}

// The design point as it lands for a 64-point frame: 0.95·p + 3.04.
Point landed(Point p) { return {0.95 * p.x + 3.04, 0.95 * p.y + 3.04}; }

// The badges' fonts: the system font through the rounded alternates (stylistic sets six and
// three, the rounded design).
Font roundedSystemFont(double size, gfx::FontWeight weight) {
    return Font::systemFont(size, weight).addingFeatures({{35, 12}, {35, 6}}).withDesign(gfx::FontDesign::rounded);
}

struct Named {
    const char* name;
    void (*draw)(const Rect&);
};

TEST(QuickSettingsBadgeIcons, SingleLineBadgeInTheDesignSpace) {
    const Color orange = named("Orange");
    // The text shown can differ from the routine's name: JPEG shows "JPG". The two RAW rows share
    // a text, and so give the same trace label on failure.
    const struct {
        void (*draw)(const Rect&);
        const char* text;
    } badges[] = {{drawControlCenterQuickSettingsTIFFIcon, "TIFF"}, {drawControlCenterQuickSettingsPNGIcon, "PNG"},
                  {drawControlCenterQuickSettingsJPEGIcon, "JPG"},  {drawControlCenterQuickSettingsRAWIcon, "RAW"},
                  {drawControlCenterQuickSettingsRAWPLUSIcon, "RAW"}, {drawControlCenterQuickSettingsHEIFIcon, "HEIF"}};
    for (const auto& badge : badges) {
        SCOPED_TRACE(badge.text);
        const auto rec = record(badge.draw, kFrame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[0].x, 0.95);
        EXPECT_EQ(ops[1].op, Op::translate);
        // The translation comes after the scale and is scaled by it: 0.95 · 3.2 = 3.04, the offset
        // in landed().
        EXPECT_DOUBLE_EQ(ops[1].x, 3.2);
        EXPECT_DOUBLE_EQ(ops[1].y, 3.2);

        // Stroked 2 wide in orange, then filled with the dark shade over the rim's inner half.
        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].op, Op::stroke);
        EXPECT_EQ(shapes[0].lineWidth, 2);
        EXPECT_EQ(shapes[0].strokeColor, orange);
        EXPECT_EQ(shapes[1].op, Op::fill);
        EXPECT_EQ(shapes[1].fillColor, darkShade());
        EXPECT_NEAR(cornerRadius(shapes[1].path), 4, 1e-9);
        // The corners land at (17.765, 25.84) and (49.115, 41.04), so the 33 by 16 body measures
        // 31.35 by 15.2 on the device.
        const Point topLeft = landed({15.5, 24}), bottomRight = landed({48.5, 40});
        expectEdgesNear(shapes[1].devicePath.bounds(),
                        {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}, 1e-9);

        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, badge.text);
        expectRectNear(texts[0].rect, {0, 24.7, 64, 20}, 1e-12);
        const gfx::TextAttributes a = texts[0].attributedText.attributesAt(0);
        EXPECT_EQ(a.font, roundedSystemFont(12, gfx::FontWeight::regular));
        EXPECT_EQ(resolved(a.foregroundColor), orange);
        EXPECT_EQ(resolved(a.strokeColor), orange);
        EXPECT_EQ(a.strokeWidth, -0.6);
        EXPECT_EQ(a.alignment, gfx::TextAlignment::center);
        EXPECT_TRUE(rec->shouldSmoothFonts());
    }
    // RAW and RAW+ draw the same badge.
    expectSameDrawing(*record(drawControlCenterQuickSettingsRAWIcon, kFrame),
                      *record(drawControlCenterQuickSettingsRAWPLUSIcon, kFrame));
}

TEST(QuickSettingsBadgeIcons, ScaleComesFromTheWidthAloneAndTheOriginIsNotUsed) {
    // At 128 points the scale is 1.95 and the translation 6.4 units is scaled with it.
    const auto big = paints(*record(drawControlCenterQuickSettingsPNGIcon, {0, 0, 128, 128}));
    // Worked out, the corner is at (42.705, 59.28). Scale and offset both fit the 64-point case:
    // 128 / 64 − 0.05 = 1.95 and 0.05 · 128 = 6.4.
    expectPointNear({big[1].devicePath.bounds().minX(), big[1].devicePath.bounds().minY()},
                    {1.95 * (15.5 + 6.4), 1.95 * (24 + 6.4)}, 1e-9);
    // A wide, low frame: the badge's scale follows the width and pushes it past the bottom.
    const auto wide = paints(*record(drawControlCenterQuickSettingsPNGIcon, {0, 0, 128, 32}));
    // The body's bottom is at 40 units, and 40 · 1.95 = 78 is past 32 before the translation is
    // even added.
    EXPECT_GT(wide[1].devicePath.bounds().maxY(), 32);
    // A frame origin does not move the badge.
    expectSameDrawing(*record(drawControlCenterQuickSettingsHEIFHIIcon, {20, 30, 64, 64}),
                      *record(drawControlCenterQuickSettingsHEIFHIIcon, kFrame));
}

TEST(QuickSettingsBadgeIcons, TwoLineBadgesPutTheirWordsOnBandAndStrip) {
    const Color orange = named("Orange");
    // bandY is the top of the dark band, which is 15 high. At 19 it ends at 34 and leaves the
    // orange strip for the second word below it; at 28 it ends at 43 and leaves the strip above,
    // where "PRO" goes.
    struct Case {
        const char* name;
        void (*draw)(const Rect&);
        double bandY;
        bool bandRoundedOnTop;
        const char* formatWord;
        double formatTop;
        const char* secondWord;
        double secondTop;
    };
    const Case cases[] = {
        {"JPG HI", drawControlCenterQuickSettingsJPEGHIIcon, 19, true, "JPG", 19.2, "HIGH", 33.2},
        {"HEIF HI", drawControlCenterQuickSettingsHEIFHIIcon, 19, true, "HEIF", 19.2, "HIGH", 33.2},
        {"ProRAW+", drawControlCenterQuickSettingsProRAWplusIcon, 28, false, "RAW", 28.5, "PRO", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rec = record(c.draw, kFrame);
        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), 2u);
        expectRectNear(shapes[0].path.bounds(), {15, 18, 34, 26}, 1e-9);
        EXPECT_NEAR(cornerRadius(shapes[0].path), 5, 1e-9);
        EXPECT_EQ(shapes[0].fillColor, orange);
        // One unit of orange stays visible round the band at the sides and the near end: 16 to 48
        // within 15 to 49, and 19 against 18 or 43 against 44.
        expectRectNear(shapes[1].path.bounds(), {16, c.bandY, 32, 15}, 1e-9);
        EXPECT_EQ(shapes[1].fillColor, darkShade());
        // The rounded corners: the band's path starts right of its top-left corner only when the
        // top is rounded.
        EXPECT_EQ(cornerRadius(shapes[1].path) > 0, c.bandRoundedOnTop);

        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, c.formatWord);
        expectRectNear(texts[0].rect, {0, c.formatTop, 64, 20}, 1e-12);
        EXPECT_EQ(resolved(texts[0].attributedText.attributesAt(0).foregroundColor), orange);
        EXPECT_EQ(texts[0].attributedText.attributesAt(0).font, roundedSystemFont(12, gfx::FontWeight::regular));
        // Unlike the single-line badges, the format word carries no stroke attribute at all, which
        // is different from a width of zero.
        EXPECT_EQ(texts[0].attributedText.attributesAt(0).strokeWidth, std::nullopt);
        EXPECT_EQ(texts[1].text, c.secondWord);
        expectRectNear(texts[1].rect, {16, c.secondTop, 32, 12}, 1e-12);
        EXPECT_EQ(resolved(texts[1].attributedText.attributesAt(0).foregroundColor), darkShade());
        EXPECT_EQ(texts[1].attributedText.attributesAt(0).font, roundedSystemFont(9, gfx::FontWeight::bold));
    }
}

TEST(QuickSettingsBadgeIcons, GrabberIsLevelOnAPhoneAndUprightElsewhere) {
    const Color grey = named("Grey");
    {
        const ProfileScope phone("phone-notched");
        const auto rec = record(drawControlCenterQuickSettingsIcon, kFrame);
        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].fillColor, grey.withAlphaComponent(0.5));
        expectRectNear(shapes[0].path.bounds(), {18, 30.9, 28, 2.2}, 1e-9);
        EXPECT_EQ(rec->operations(Op::translate).size(), 0u);
    }
    {
        const ProfileScope tablet("tablet");
        // A frame 32 high: k = 0.25, the bar scaled by 0.5 after moving by a quarter of the frame.
        const auto rec = record(drawControlCenterQuickSettingsIcon, {0, 0, 40, 32});
        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].fillColor, grey);
        expectRectNear(shapes[0].path.bounds(), {20 - 1.1, 18, 2.2, 26}, 1e-9);
        // The move is 40 / 4 = 10 and 32 / 4 = 8 and is not itself halved, because it comes before
        // the scale. The bar lands from x 19.45 to 20.55 and from y 17 to 30.
        expectEdgesNear(shapes[0].devicePath.bounds(), {10 + 0.5 * 18.9, 8 + 9, 1.1, 13}, 1e-9);
    }
}

TEST(QuickSettingsBadgeIcons, MaxResolutionTextsInSmallCapitals) {
    const Color white = named("White");
    // Also dereferenced unchecked: the font has to be available when this test runs.
    const Font font = Font::named("SofiaSansSemiCondensed-Regular_SemiBold", 16)->addingFeatures({{37, 1}});
    const struct {
        void (*draw)(const Rect&);
        const char* text;
    } cases[] = {{drawControlCenterMaxResolution12Icon, "12\u00A0mp"}, {drawControlCenterMaxResolution48Icon, "48\u00A0mp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The frame's origin is not used: centred across the width from the context's origin.
        const auto rec = record(c.draw, {30, 40, 80, 50});
        EXPECT_TRUE(paints(*rec).empty());
        const auto texts = rec->operations(Op::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.text);
        // The top is set from the font's line height, not from the rectangle's fixed height of 20:
        // a line height of 18 would give (50 − 18) / 2 = 16.
        expectRectNear(texts[0].rect, {0, (50 - font.lineHeight()) / 2, 80, 20}, 1e-9);
        const gfx::TextAttributes a = texts[0].attributedText.attributesAt(0);
        EXPECT_EQ(a.font, font);
        EXPECT_EQ(resolved(a.foregroundColor), white);
        EXPECT_EQ(a.kern, 0.0);
        EXPECT_EQ(a.alignment, gfx::TextAlignment::center);
        EXPECT_TRUE(rec->shouldSmoothFonts());
    }
}

TEST(QuickSettingsBadgeIcons, BadgeRimAndBodyInPixels) {
    const Rendering image{renderIcon({64, 64}, 4, drawControlCenterQuickSettingsTIFFIcon), {3.04, 3.04}, 0.95};
    // Outside the path the orange rim 1 unit wide; inside, the dark body (corners aside).
    EXPECT_TRUE(pixelNear(image.at(15, 32), named("Orange"), 3));
    EXPECT_TRUE(pixelNear(image.at(16.2, 32), darkShade(), 3));
    EXPECT_EQ(image.at(14.2, 32).a, 0);
}

TEST(QuickSettingsBadgeIcons, NothingIsDrawnWithoutContextRoomColourOrFont) {
    const Named routines[] = {
        {"TIFF", drawControlCenterQuickSettingsTIFFIcon},   {"JPG HI", drawControlCenterQuickSettingsJPEGHIIcon},
        {"ProRAW+", drawControlCenterQuickSettingsProRAWplusIcon}, {"grabber", drawControlCenterQuickSettingsIcon},
        {"12 mp", drawControlCenterMaxResolution12Icon},
    };
    for (const Named& routine : routines) {
        SCOPED_TRACE(routine.name);
        // Drawn outside record, with no context set up; the call has only to return.
        routine.draw(kFrame);
        // Zero height alone must stop the drawing, although the badges take their scale from the
        // width.
        EXPECT_TRUE(record(routine.draw, {0, 0, 64, 0})->operations().empty());
    }
    // Picks the orange badges by their places in the table, so moving rows there changes what is
    // tested here.
    for (const Named& routine : {routines[0], routines[1], routines[2]})
        EXPECT_TRUE(recordWithout("Orange", [&] { routine.draw(kFrame); })->operations().empty());
    EXPECT_TRUE(recordWithout("Grey", [] { drawControlCenterQuickSettingsIcon(kFrame); })->operations().empty());
    EXPECT_TRUE(recordWithout("White", [] { drawControlCenterMaxResolution48Icon(kFrame); })->operations().empty());
}

TEST(QuickSettingsBadgeIcons, WritesEachIconAt3x) {
    // The family table decides which icons are written, so a routine missing from it gets no
    // picture.
    writeIconImages("quick-settings-badge-icons", artwork::quickSettingsBadgeIcons(), kSheetGround);
}

}  // namespace
}  // namespace quick_settings_badge_icons_tests
