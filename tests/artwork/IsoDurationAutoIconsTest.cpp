/*
 * Checks the icons that set an open white padlock beside a dot ramp or a dial, in a strip and a
 * preview variant. Most tests run the draw functions against a recording context and compare the
 * recorded operations with expected shapes, colours and transforms. The pixel test renders over a
 * blue ground instead, since only the finished image shows what the erased gap removed. The
 * fixture pins the catalogue's grey, so expected colours are exact; the last test resets the
 * catalogue before it writes the images.
 */
#include "artwork/IsoDurationAutoIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/ExpectedShape.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace iso_duration_auto_icons_tests {
namespace {

using namespace icon_test;
using Draw = std::function<void(const gfx::Rect&, double)>;

const gfx::Color kGrey(0.6, 0.62, 0.64, 1);
// Not registered with the fixture: the preview icons still draw when "GreyBright" is missing.
const gfx::Color kBlueGrey(0.69, 0.722, 0.753, 1);
const gfx::Color kWhite = gfx::Color::white();
// Blue has no red, so the red channel alone tells how much of a line colour covers a pixel.
const gfx::Color kGround(0, 0, 1, 1);
// Holds two 24 x 24 groups, at (8, 8) and (40, 8).
const gfx::Rect kDrawRect{0, 0, 72, 40};

class IsoDurationAutoIconsTest : public CatalogColoursTest {
protected:
    IsoDurationAutoIconsTest() : CatalogColoursTest({{"GreyBright", kGrey}}) {}
};

// The open padlock, all white, in a group of the 72 x 40 draw rect at x = gx: the body, then the
// shackle in a layer of its own, and the gap erased from it there.
std::vector<ExpectedShape> openPadlock(double gx) {
    // For gx = 8 the right leg is centred on x = 24 and, at width 2, covers 23 to 25; the gap runs
    // from 22 to 26, so it cuts the leg right through.
    return {{Op::fill, {gx + 5, 19, 14, 11}, kWhite},
            {Op::stroke, {gx + 8, 11, 8, 16}, kWhite, 2, false, 1},
            {Op::fill, {gx + 14, 14.5, 4, 6}, kWhite, 0, true, 1}};
}

struct Variant {
    const char* name;
    Draw iso;
    Draw duration;
    gfx::Color line;
};
const Variant kVariants[] = {
    {"strip", drawControlStripIsoAutoIcon, drawControlStripDurationAutoIcon, kGrey},
    {"preview", drawPreviewButtonIsoAutoIcon, drawPreviewButtonDurationAutoIcon, kBlueGrey},
};

TEST_F(IsoDurationAutoIconsTest, TwoSquareGroupsInTheScreensButtons) {
    for (const auto& v : kVariants) {
        // Two widths show that lineWidth reaches the ramp and the dial only: openPadlock expects a
        // shackle of width 2 both times.
        for (double lineWidth : {2.0, 3.0}) {
            SCOPED_TRACE(std::string(v.name) + " width " + std::to_string(lineWidth));
            auto iso = record([&] { v.iso(kDrawRect, lineWidth); });
            // The order counts as well as the place: the ISO icon paints its padlock first, in the
            // left group, while the duration icon paints the dial first and the padlock in the
            // right group.
            expectShapes(*iso, concat(openPadlock(8), dotRampShapes(v.line, lineWidth)));
            auto duration = record([&] { v.duration(kDrawRect, lineWidth); });
            expectShapes(*duration, concat(dialShapes(v.line, lineWidth), openPadlock(40)));
        }
    }
}

TEST_F(IsoDurationAutoIconsTest, ScaleThenTranslateByBothDimensionsAndBalancedState) {
    struct Case {
        const char* name;
        gfx::Rect frame;
    };
    // The last frame has an origin and another height: its offsets are 0.05 x 72 = 3.6 and 0.05 x
    // 60 = 3, with nothing added for (5, 7).
    const Case cases[] = {
        {"72 x 40", kDrawRect}, {"40 x 40", {0, 0, 40, 40}}, {"at (5, 7)", {5, 7, 72, 60}}};
    for (const auto& c : cases) {
        for (const auto& v : kVariants) {
            for (const Draw& draw : {v.iso, v.duration}) {
                SCOPED_TRACE(std::string(c.name) + " " + v.name);
                auto rec = record([&] { draw(c.frame, 2); });
                const auto& ops = rec->operations();
                ASSERT_GE(ops.size(), 2u);
                EXPECT_EQ(ops[0].op, Op::scale);
                EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
                EXPECT_EQ(ops[1].op, Op::translate);
                EXPECT_NEAR(ops[1].x, 0.05 * c.frame.width(), 1e-12);
                EXPECT_NEAR(ops[1].y, 0.05 * c.frame.height(), 1e-12);
                // A point lands at 0.9 p + 0.045 of the frame's size; the transform stays.
                const gfx::Point far = rec->ctm().apply({c.frame.width(), c.frame.height()});
                // For a width of 72 this is 0.9 x (72 + 3.6) = 68.04, because the translation
                // comes after the scale and is scaled with it.
                EXPECT_NEAR(far.x, 0.945 * c.frame.width(), 1e-9);
                EXPECT_NEAR(far.y, 0.945 * c.frame.height(), 1e-9);
                // Both saves are undone and the erasing blend mode with them. The scale and
                // translation come before the first save, so no restore takes them back.
                EXPECT_EQ(rec->gStateDepth(), 0);
                EXPECT_EQ(rec->operations(Op::save).size(), 2u);
                EXPECT_EQ(rec->operations(Op::restore).size(), 2u);
                EXPECT_EQ(rec->blendMode(), gfx::BlendMode::normal);
            }
        }
    }
}

TEST_F(IsoDurationAutoIconsTest, ASquareFrameNarrowsEveryPicture) {
    // At 40 x 40 the groups are (4, 8, 14, 24) and (22, 8, 14, 24).
    const gfx::Rect square{0, 0, 40, 40};
    auto iso = record([&] { drawPreviewButtonIsoAutoIcon(square, 2); });
    const auto isoStrokes = iso->operations(Op::stroke);
    ASSERT_EQ(isoStrokes.size(), 2u);
    const gfx::Path& shackle = isoStrokes[0].path;
    // In a 24-wide group the shackle's sides lie at 8 and 16. In a group of 14 that is 4.67 and
    // 9.33, rounded to 5 and 9, so from x = 4 the box runs from 9 to 13.
    EXPECT_EQ(shackle.bounds(), (gfx::Rect{9, 11, 4, 16}));
    EXPECT_DOUBLE_EQ(cornerRadius(shackle), 2);  // radius 4 held to half the width
    const auto isoFills = iso->operations(Op::fill);
    // Fills come in paint order: body, gap, then the four dot columns from right to left, which
    // makes index 5 the leftmost column.
    EXPECT_EQ(isoFills[0].path.bounds(), (gfx::Rect{7, 19, 8, 11}));
    EXPECT_DOUBLE_EQ(cornerRadius(isoFills[0].path), 2.25);
    EXPECT_EQ(isoFills[1].path.bounds(), (gfx::Rect{12, 14.5, 3, 6}));
    EXPECT_EQ(isoStrokes[1].path.bounds(), (gfx::Rect{23, 10, 12, 20}));
    EXPECT_DOUBLE_EQ(cornerRadius(isoStrokes[1].path), 4);
    const gfx::Rect dot = isoFills[5].path.bounds();  // the lone dot of the left column
    // The dot scales with each side of the 14 x 24 group, so it becomes an upright ellipse.
    EXPECT_LT(dot.width(), dot.height());

    auto duration = record([&] { drawPreviewButtonDurationAutoIcon(square, 2); });
    const auto strokes = duration->operations(Op::stroke);
    // Ring, arc, hand and then the padlock's shackle.
    ASSERT_EQ(strokes.size(), 4u);
    const gfx::Rect ring = strokes[0].path.bounds();
    EXPECT_NEAR(ring.width(), 12, 1e-9);
    EXPECT_NEAR(ring.height(), 20, 1e-9);
    // The arc's box is 7 wide and 11 high; it stays a circle of radius 3.5 about (11, 20).
    const gfx::Rect arc = strokes[1].path.bounds();
    // Only the right half of the circle is drawn, so the bounds start at the centre, x = 11, and
    // are one radius wide and two high.
    EXPECT_NEAR(arc.minX(), 11, 1e-9);
    EXPECT_NEAR(arc.width(), 3.5, 1e-9);
    EXPECT_NEAR(arc.minY(), 16.5, 1e-9);
    EXPECT_NEAR(arc.height(), 7, 1e-9);
    const gfx::Rect hub = duration->operations(Op::fill)[0].path.bounds();
    EXPECT_NEAR(hub.minX(), 10, 1e-9);
    EXPECT_NEAR(hub.minY(), 18, 1e-9);
    EXPECT_NEAR(hub.width(), 2, 1e-9);
    EXPECT_NEAR(hub.height(), 4, 1e-9);
    EXPECT_EQ(strokes[3].path.bounds(), (gfx::Rect{27, 11, 4, 16}));
}

TEST_F(IsoDurationAutoIconsTest, MissingContextOrColourDrawsNothing) {
    for (const auto& v : kVariants) {
        for (const Draw& draw : {v.iso, v.duration}) {
            SCOPED_TRACE(v.name);
            ASSERT_EQ(gfx::currentContext(), nullptr);
            draw(kDrawRect, 2);
            // Without its grey the strip icon records nothing, not even the scale or the white
            // padlock, so the colour must be found before the first operation.
            auto rec = recordWithout("GreyBright", [&] { draw(kDrawRect, 2); });
            EXPECT_EQ(rec->operations().empty(), std::string(v.name) == "strip");
        }
    }
}

// Renders a 72 x 40 icon at 3x over a blue ground; reads the pixel under a point of the draw
// rect (the pre-transform maps (x, y) to (0.9 x + 3.24, 0.9 y + 1.8)).
Rendering render(const Draw& draw) {
    // The offsets are 0.9 x 3.6 and 0.9 x 2, which holds for a 72 x 40 frame only.
    return {renderIcon({72, 40}, 3, [&](const gfx::Rect& f) { draw(f, 2); }, kGround),
            {3.24, 1.8}, 0.9};
}

bool isGround(gfx::RGBA8 p) { return pixelNear(p, kGround, 14); }
bool isWhite(gfx::RGBA8 p) { return pixelNear(p, kWhite, 14); }

TEST_F(IsoDurationAutoIconsTest, PadlockGapErasesOnlyTheShackle) {
    const Rendering iso = render(drawPreviewButtonIsoAutoIcon);
    EXPECT_TRUE(isWhite(iso.at(16, 17)));          // left leg
    EXPECT_TRUE(isGround(iso.at(24, 17)));         // right leg cut to the ground
    // This point lies in both the gap, which reaches down to 20.5, and the body, which starts at
    // 19. It stays white because the body is painted outside the layer the gap erases from.
    EXPECT_TRUE(isWhite(iso.at(24, 19.8)));        // body under the gap stays whole
    EXPECT_NEAR(iso.at(42, 20).r, 0.69 * 255, 6);  // the ramp's outline beside it
    EXPECT_NEAR(iso.at(58, 26).r, 0.69 * 255, 6);  // and its bottom-right dot

    const Rendering duration = render(drawPreviewButtonDurationAutoIcon);
    // The same three points, 32 further right, where the duration icon has its padlock.
    EXPECT_TRUE(isWhite(duration.at(48, 17)));
    EXPECT_TRUE(isGround(duration.at(56, 17)));
    EXPECT_TRUE(isWhite(duration.at(56, 19.8)));
    EXPECT_NEAR(duration.at(10, 20).r, 0.69 * 255, 6);  // ring
}

TEST_F(IsoDurationAutoIconsTest, WritesEveryIconAt3x) {
    // Drops the fixture's grey, which would otherwise end up in the written images.
    gfx::ColorCatalog::shared().reset();  // drawn in the catalogue's own colours
    const auto icons = artwork::isoDurationAutoIcons();
    EXPECT_EQ(icons.size(), 4u);
    for (const auto& icon : icons) EXPECT_EQ(icon.designSize, (gfx::Size{72, 40}));
    writeIconImages("iso-duration-auto-icons", icons, kSheetGround);
}

}  // namespace
}  // namespace iso_duration_auto_icons_tests
