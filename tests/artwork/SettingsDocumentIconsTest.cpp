#include "artwork/SettingsDocumentIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace settings_document_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};

Color tint() { return Color::named("Tint")->resolved(); }
Color tintDark() { return Color::named("Tint Dark")->resolved(); }

TEST(SettingsDocumentIcons, GroupsUseTheFractionsAsWritten) {
    struct Case {
        Rect frame;
        Rect sheet, disc, badge;
    };
    const Case cases[] = {
        // At 64 the sheet is 49 high (not 50) and the badge starts at 28.5 and measures 41 x 23.
        {{0, 0, 64, 64}, {11.5, 7.5, 36, 49}, {34, 32, 26, 26}, {19.5, 28.5, 41, 23}},
        {{0, 0, 128, 128}, {22.5, 14.5, 72, 99}, {68, 64, 52, 52}, {38.5, 57.5, 83, 45}},
        // In a square frame the disc need not be square.
        {{0, 0, 29, 29}, {4.5, 3.5, 17, 22}, {15, 15, 12, 11}, {8.5, 13.5, 19, 10}},
        {{0, 0, 128, 64}, {22.5, 7.5, 72, 49}, {68, 32, 52, 26}, {38.5, 28.5, 83, 23}},
        // An origin is added as it is, fraction and all.
        {{0.25, 3.5, 64, 64}, {11.75, 11, 36, 49}, {34.25, 35.5, 26, 26}, {19.75, 32, 41, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame);
        expectRectNear(artwork::documentSheetGroup(c.frame), c.sheet);
        expectRectNear(artwork::documentDiscGroup(c.frame), c.disc);
        expectRectNear(artwork::documentBadgeGroup(c.frame), c.badge);
    }
}

TEST(SettingsDocumentIcons, SheetFlapAndOutline) {
    for (void (*draw)(const Rect&) : {drawSettingsFileCompressionIcon, drawSettingsRawJPEGIcon}) {
        const auto ops = paints(*record(draw, kFrame));
        ASSERT_GE(ops.size(), 3u);
        // The flap: from the top edge down, x 31.5 to 47.5, filled dark.
        EXPECT_EQ(ops[0].op, Op::fill);
        EXPECT_EQ(ops[0].fillColor, tintDark());
        expectEdgesNear(ops[0].path.bounds(), {11.5 + 36 * 0.55556, 7.5, 36 * 0.44444, 49 * 0.32}, 1e-9);
        // Its diagonal edge, there and back with the miter join, so its ends are cut flat.
        EXPECT_EQ(ops[1].op, Op::stroke);
        EXPECT_EQ(ops[1].strokeColor, tintDark());
        EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::miter);
        EXPECT_EQ(ops[1].path.elements().size(), 4u);
        // The page's outline, round-joined, spanning 11.5 to 47.5 and 7.5 to 56.5.
        EXPECT_EQ(ops[2].strokeColor, tint());
        EXPECT_EQ(ops[2].lineWidth, 1);
        EXPECT_EQ(ops[2].path.lineJoinStyle, gfx::LineJoin::round);
        expectEdgesNear(ops[2].path.bounds(), {11.5, 7.5, 36, 49}, 1e-9);
        EXPECT_EQ(ops[2].path.subpathCount(), 1u);
    }
}

// The page's outline, element by element: each outer corner leaves its edges at 0.3397 of the
// sheet's width and 0.24459 of its height and turns by a curve, a short line and two curves; the
// flap's inner corner, in the outline and in the flap alike, is three curves from (0.55556,
// 0.19771) to (0.72541, 0.32), with no line.
TEST(SettingsDocumentIcons, TheSheetsCornersAreBuiltAsDescribed) {
    using T = gfx::PathElementType;
    const Rect sheet{11.5, 7.5, 36, 49};
    const auto at = [&](double u, double v) { return gfx::Point{sheet.minX() + sheet.size.width * u, sheet.minY() + sheet.size.height * v}; };
    struct Step {
        T type;
        std::optional<gfx::Point> end;  // where it ends, when the description gives it
    };
    const std::vector<Step> outline = {
        {T::moveTo, at(1, 0.32)},       {T::lineTo, at(1, 0.75541)},
        {T::curveTo, {}},               {T::lineTo, {}},           {T::curveTo, {}}, {T::curveTo, at(0.6603, 1)},
        {T::lineTo, at(0.3397, 1)},
        {T::curveTo, {}},               {T::lineTo, {}},           {T::curveTo, {}}, {T::curveTo, at(0, 0.75541)},
        {T::lineTo, at(0, 0.24459)},
        {T::curveTo, {}},               {T::lineTo, {}},           {T::curveTo, {}}, {T::curveTo, at(0.3397, 0)},
        {T::lineTo, at(0.55556, 0)},    {T::lineTo, at(0.55556, 0.19771)},
        {T::curveTo, {}},               {T::curveTo, {}},          {T::curveTo, at(0.72541, 0.32)},
        {T::lineTo, at(1, 0.32)},       {T::closeSubpath, {}},
    };
    for (void (*draw)(const Rect&) : {drawSettingsFileCompressionIcon, drawSettingsRawJPEGIcon}) {
        const auto ops = paints(*record(draw, kFrame));
        ASSERT_GE(ops.size(), 3u);
        const auto& e = ops[2].path.elements();
        ASSERT_EQ(e.size(), outline.size());
        for (std::size_t i = 0; i < outline.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(e[i].type, outline[i].type);
            if (outline[i].end) expectPointNear(e[i].endPoint(), *outline[i].end, 1e-9);
        }
        // The flap's own inner corner: the same three curves.
        const auto& flap = ops[0].path.elements();
        std::vector<T> types;
        for (const auto& element : flap) types.push_back(element.type);
        // The diagonal back to the start is the closing of the path.
        EXPECT_EQ(types, (std::vector<T>{T::moveTo, T::lineTo, T::curveTo, T::curveTo, T::curveTo, T::lineTo, T::closeSubpath}));
        expectPointNear(flap[1].endPoint(), at(0.72541, 0.32), 1e-9);
        expectPointNear(flap[4].endPoint(), at(0.55556, 0.19771), 1e-9);
    }
}

TEST(SettingsDocumentIcons, GearOnItsDisc) {
    const auto ops = paints(*record(drawSettingsFileCompressionIcon, kFrame));
    ASSERT_EQ(ops.size(), 8u);
    // The disc, filled and stroked 2.5 wide in the dark tone: it reaches 1.25 past D.
    EXPECT_EQ(ops[3].fillColor, tintDark());
    EXPECT_EQ(ops[4].strokeColor, tintDark());
    EXPECT_EQ(ops[4].lineWidth, 2.5);
    expectRectNear(ops[4].path.bounds(), {34, 32, 26, 26});
    // The hub (45.5, 43.5, 3, 3), stroked 2 wide.
    expectRectNear(ops[5].path.bounds(), {45.5, 43.5, 3, 3});
    EXPECT_EQ(ops[6].lineWidth, 2);
    EXPECT_EQ(ops[6].strokeColor, tint());
    // The gear: teeth reaching D's edges, a hole of radius 8 about (47, 45).
    const Path& gear = ops[7].path;
    EXPECT_TRUE(gear.usesEvenOddFillRule);
    EXPECT_EQ(gear.fillRule(), gfx::FillRule::evenOdd);
    ASSERT_EQ(gear.subpathCount(), 2u);
    expectRectNear(gear.bounds(), {34, 32, 26, 26}, 0.02);
    expectRectNear(subpaths(gear)[1].bounds(), {47 - 8, 45 - 8, 16, 16}, 1e-3);
    expectPointNear(subpaths(gear)[1].elements()[0].endPoint(), {47, 37}, 1e-3);  // from its top

    // In pixels: the hub in the middle of the hole, the disc showing round it, the gear's band.
    const gfx::Bitmap image = renderIcon({64, 64}, 4, drawSettingsFileCompressionIcon);
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({47, 45}), tint(), 2));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({47 + 5, 45}), tintDark(), 2));
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({47 + 9.5, 45}), tint(), 2));
    // Inside the sheet's outline only the flap is filled.
    EXPECT_EQ(image.pixelAtPoint({20, 20}).a, 0);
    EXPECT_TRUE(pixelNear(image.pixelAtPoint({36, 20}), tintDark(), 2));
}

TEST(SettingsDocumentIcons, BadgeWithOutlinedLetters) {
    const auto ops = paints(*record(drawSettingsRawJPEGIcon, kFrame));
    ASSERT_EQ(ops.size(), 7u);
    expectRectNear(ops[3].path.bounds(), {19.5, 28.5, 41, 23});
    EXPECT_NEAR(cornerRadius(ops[3].path), 2.5, 1e-9);
    EXPECT_EQ(ops[3].fillColor, tintDark());
    EXPECT_EQ(ops[4].strokeColor, tintDark());
    EXPECT_EQ(ops[4].lineWidth, 1);
    // R, its counter, A, its counter, W: filled, then stroked 0.5 wide, non-zero.
    const Path& letters = ops[5].path;
    EXPECT_EQ(ops[5].fillColor, tint());
    EXPECT_EQ(ops[6].lineWidth, 0.5);
    EXPECT_EQ(ops[6].path.lineJoinStyle, gfx::LineJoin::miter);
    EXPECT_FALSE(letters.usesEvenOddFillRule);
    EXPECT_EQ(letters.subpathCount(), 5u);
    const Rect box = letters.bounds();
    EXPECT_NEAR(box.minX(), 24.4, 0.1);
    EXPECT_NEAR(box.maxX(), 56.6, 0.1);
    // Cap height to baseline, centred in the badge.
    EXPECT_NEAR(box.minY(), 28.5 + 23 * 0.22727, 0.02);
    EXPECT_NEAR(box.maxY(), 28.5 + 23 * 0.77273, 0.02);

    // The counters show the badge; the stems show the letters.
    const gfx::Bitmap image = renderIcon({64, 64}, 4, drawSettingsRawJPEGIcon);
    auto at = [&](double u, double v) { return image.pixelAtPoint({19.5 + 41 * u, 28.5 + 23 * v}); };
    EXPECT_TRUE(pixelNear(at(0.21, 0.38), tintDark(), 2));  // the counter of R
    EXPECT_TRUE(pixelNear(at(0.459, 0.5), tintDark(), 2));  // the counter of A
    EXPECT_TRUE(pixelNear(at(0.133, 0.6), tint(), 2));      // the stem of R
}

TEST(SettingsDocumentIcons, NothingIsDrawnWithoutContextOrAColour) {
    for (void (*draw)(const Rect&) : {drawSettingsFileCompressionIcon, drawSettingsRawJPEGIcon}) {
        draw(kFrame);
        for (const char* colour : {"Tint", "Tint Dark"})
            EXPECT_TRUE(recordWithout(colour, [&] { draw(kFrame); })->operations().empty()) << colour;
    }
}

TEST(SettingsDocumentIcons, AnEmptyFrameIsDrawnAsItsGroupsGiveIt) {
    // No frame is refused: an empty frame at (3, 5) paints the same shapes, in the same order,
    // collapsed onto the groups' snapped origins (the sheet at 3.5, 5.5).
    for (void (*draw)(const Rect&) : {drawSettingsFileCompressionIcon, drawSettingsRawJPEGIcon}) {
        const auto full = paints(*record(draw, kFrame));
        const auto empty = paints(*record(draw, {3, 5, 0, 0}));
        ASSERT_EQ(empty.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            EXPECT_EQ(empty[i].op, full[i].op) << i;
            EXPECT_EQ(empty[i].lineWidth, full[i].lineWidth) << i;
        }
        expectRectNear(artwork::documentSheetGroup({3, 5, 0, 0}), {3.5, 5.5, 0, 0});
        expectRectNear(empty[0].path.bounds(), {3.5, 5.5, 0, 0});
        // Painted, the collapsed shapes cover at most a few pixels about that point.
        const gfx::Bitmap image = renderIcon({16, 16}, 2, [&](const Rect&) { draw({3, 5, 0, 0}); });
        EXPECT_EQ(image.pixelAtPoint({12, 12}).a, 0);
    }
}

TEST(SettingsDocumentIcons, WritesEachIconAt3x) {
    writeIconImages("settings-document-icons", artwork::settingsDocumentIcons(), std::nullopt);
}

}  // namespace
}  // namespace settings_document_icons_tests
