/*
 * Checks the context menu icons by recording what each routine draws and by sampling pixels of
 * rendered pictures. One table pairs most routines with their scale and offsets, and the tests use
 * it to check the recorded transform, to check the ink in each appearance and to work out where a
 * sample point lands in the picture. The letter A and the "0 EV" label are placed by other rules,
 * so they stand outside the table and get their own checks. The appearance is state on the main
 * screen that the tests share, so it is put back after each one.
 */
#include "artwork/ContextMenuIcons.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Screen.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace context_menu_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kBlack(0, 0, 0, 1);
const Color kWhite(1, 1, 1, 1);
// Blue matches neither ink, so a sampled pixel in this colour is a place where no ink landed.
const Color kGround(0, 0, 1, 1);
const Rect kBox{0, 0, 40, 40};

class ContextMenuIconsTest : public ::testing::Test {
protected:
    // The tests that set no appearance expect black ink, so a dark style left behind by an earlier
    // test would make them fail.
    void TearDown() override { ui::Screen::reset(); }
    static void appearance(ui::UserInterfaceStyle style) { ui::Screen::main()->setUserInterfaceStyle(style); }
};

struct Placed {
    const char* name;
    Draw draw;
    double scale, dx, dy;  // dx, dy as fractions of the frame's width and height
};
// The offset is applied before the scale, so it counts in unscaled units. For the lock in a
// 40-wide frame it is -0.167·40 = -6.68, and the middle, x 20, lands at 1.5·(20 - 6.68) = 19.98:
// the icon grows about its centre. The order of the rows matters, because the picture test picks
// the lock, the scene and the tungsten bulb by index 0, 1 and 7.
const Placed kPlaced[] = {
    {"lock", drawContextMenuLockIcon, 1.5, -0.167, -0.167},
    {"scene", drawContextMenuSceneIcon, 1.4, -0.15, -0.12},
    {"macro", drawContextMenuMacroIcon, 1.5, -0.167, -0.14},
    {"shade", drawContextMenuShadeIcon, 1.3, -0.155, -0.125},
    {"cloudy", drawContextMenuCloudyIcon, 1.35, -0.13, -0.135},
    {"daylight", drawContextMenuDaylightIcon, 1.4, -0.145, -0.145},
    {"fluorescent", drawContextMenuFluorescentIcon, 1.4, -0.145, -0.145},
    {"tungsten", drawContextMenuTungstenIcon, 1.4, -0.145, -0.145},
};

TEST_F(ContextMenuIconsTest, EachScalesThenTranslatesAndLeavesTheTransform) {
    const Rect frame{0, 0, 40, 30};  // not square: shows which dimension feeds each offset
    for (const Placed& p : kPlaced) {
        SCOPED_TRACE(p.name);
        const auto rec = record(p.draw, frame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[0].x, p.scale);
        EXPECT_EQ(ops[1].op, Op::translate);
        // With the lock, the x offset is -0.167·40 = -6.68 and the y offset -0.167·30 = -5.01. In
        // a square frame the two would be equal, and a routine that mixed up width and height
        // would still pass.
        EXPECT_NEAR(ops[1].x, p.dx * 40, 1e-12);
        EXPECT_NEAR(ops[1].y, p.dy * 30, 1e-12);
        // A point p lands at s·(p + d), and the transform stays after the call.
        expectPointNear(rec->ctm().apply({10, 10}), {p.scale * (10 + p.dx * 40), p.scale * (10 + p.dy * 30)});
        // Depth 0 together with a changed transform means the routine worked directly in the
        // caller's graphics state. A caller that wants its old transform back has to save and
        // restore around the call.
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
    // The letter A takes both offsets from the width: (-5.6, -4) for a frame 40 wide, 20 high.
    const auto a = record(drawContextMenuAutoIcon, {0, 0, 40, 20});
    EXPECT_DOUBLE_EQ(a->operations()[0].x, 1.4);
    // -5.6 is -0.14·40 and -4 is -0.1·40. Had the second offset come from the height of 20, it
    // would be -2.
    EXPECT_NEAR(a->operations()[1].x, -5.6, 1e-12);
    EXPECT_NEAR(a->operations()[1].y, -4, 1e-12);
    // "0 EV" applies no transform.
    const auto reset = record(drawContextMenuResetBiasIcon, {0, 0, 48, 48});
    for (const auto& op : reset->operations()) {
        EXPECT_NE(op.op, Op::scale);
        EXPECT_NE(op.op, Op::translate);
    }
}

TEST_F(ContextMenuIconsTest, ElementsInTheMenusFrame) {
    struct Case {
        const char* name;
        Draw draw;
        std::vector<PaintedShape> shapes;
    };
    const Rect g{7, 10, 26, 18};  // the scene's group
    // The rectangles are in the routine's own coordinates, before scale and offset: the lock's
    // body starts at x 13 here, though it lands at 1.5·(13 - 6.68) = 9.48. Products stand for
    // fractions of a group's size and come out at round values. In the shade icon 27·0.66667 and
    // 19·0.94737 both give 18, and the first small stroke starts at 8 + 27·0.75926 = 28.5. The
    // fluorescent tube starts at y 8 + 0.3913·23 = 17 and is 14 high.
    const Case cases[] = {
        {"lock", drawContextMenuLockIcon,
         {{Op::fill, Rect{13, 19, 14, 11}, kBlack}, {Op::stroke, Rect{16, 11, 8, 16}, kBlack, 2}}},
        {"macro", drawContextMenuMacroIcon,
         {{Op::fill, Rect{40 * 0.26875, 40 * 0.50625, 40 * 0.175, 40 * 0.175}, kBlack},
          {Op::stroke, Rect{40 * 0.26875, 40 * 0.50625, 40 * 0.175, 40 * 0.175}, kBlack, 1.5},
          {Op::fill, Rect{40 * 0.55625, 40 * 0.50625, 40 * 0.175, 40 * 0.175}, kBlack},
          {Op::stroke, Rect{40 * 0.55625, 40 * 0.50625, 40 * 0.175, 40 * 0.175}, kBlack, 1.5},
          {Op::fill, Rect{16, 10.75, 8, 8}, kBlack},
          {Op::stroke, Rect{16, 10.75, 8, 8}, kBlack, 1.5}}},
        {"shade", drawContextMenuShadeIcon,
         {{Op::fill, Rect{8, 11, 27 * 0.66667, 19 * 0.94737}, kBlack},
          {Op::stroke, Rect{8, 11, 27 * 0.66667, 19 * 0.94737}, kBlack, 2},
          {Op::fill, Rect{12.5, 28, 2, 2}, kBlack},
          {Op::fill, Rect{19.5, 28, 2, 2}, kBlack},
          {Op::stroke, Rect{8 + 27 * 0.75926, 11 + 19 * 0.60526, 27 * 0.24074, 19 * 0.34211}, kBlack, 2},
          {Op::stroke, Rect{8 + 27 * 0.7037, 11 + 19 * 0.78947, 27 * 0.11111, 19 * 0.1579}, kBlack, 2}}},
        {"cloudy", drawContextMenuCloudyIcon,
         {{Op::fill, Rect{12, 24, 15, 4.5}, kBlack},
          {Op::fill, Rect{12, 11.5, 16, 16}, kBlack},
          {Op::fill, Rect{21.5, 17.5, 11, 11}, kBlack},
          {Op::fill, Rect{7.5, 19.5, 9, 9}, kBlack}}},
        {"daylight", drawContextMenuDaylightIcon,
         {{Op::fill, Rect{15, 15, 10, 10}, kBlack}, {Op::stroke, Rect{15, 15, 10, 10}, kBlack, 1},
          {Op::stroke, Rect{9, 9, 22, 22}, kBlack, 2}}},
        {"fluorescent", drawContextMenuFluorescentIcon,
         {{Op::fill, Rect{17, 8, 6, 4}, kBlack}, {Op::fill, Rect{15, 12, 10, 2}, kBlack},
          {Op::stroke, Rect{17.5, 8 + 0.3913 * 23, 5, 23 * 0.6087}, kBlack, 2}}},
        {"tungsten", drawContextMenuTungstenIcon,
         {{Op::fill, Rect{17, 8, 6, 4}, kBlack}, {Op::fill, Rect{12.5, 14, 15, 18}, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectPaintedShapes(*record(c.draw, kBox), c.shapes);
    }
    // The scene's large peak: its corner and summit touch G's left and top edges; the small
    // peak's corner touches G's right edge.
    const auto scene = paintedShapes(*record(drawContextMenuSceneIcon, kBox));
    // Stops the test here if a peak is missing, since both entries are read by index below.
    ASSERT_EQ(scene.size(), 2u);
    // The large peak is 0.64152·26 = 16.68 wide and as high as the group. The fraction is rounded
    // to five places, hence the looser tolerance of 1e-3.
    expectRectNear(scene[0].path.bounds(), {7, 10, 0.64152 * 26, 18}, 1e-3);
    EXPECT_NEAR(scene[1].path.bounds().maxX(), g.maxX(), 1e-3);
    EXPECT_NEAR(scene[1].path.bounds().maxY(), g.maxY(), 1e-9);
}

TEST_F(ContextMenuIconsTest, InkFollowsTheMainScreensAppearanceAndTheLetterAStaysWhite) {
    for (const auto& [style, ink] : {std::pair{ui::UserInterfaceStyle::light, kBlack},
                                     std::pair{ui::UserInterfaceStyle::dark, kWhite}}) {
        // Set before anything is recorded. Both styles run in one test, so a routine that kept the
        // ink of its first call would fail in the second pass.
        appearance(style);
        for (const Placed& p : kPlaced) {
            SCOPED_TRACE(p.name);
            for (const auto& op : paintedShapes(*record(p.draw, kBox)))
                EXPECT_EQ(op.op == Op::fill ? op.fillColor : op.strokeColor, ink);
        }
        // The expected colour is white in both passes, unlike the table's icons, whose ink turns
        // from black to white.
        const auto a = paintedShapes(*record(drawContextMenuAutoIcon, kBox));
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].strokeColor, kWhite);
        EXPECT_DOUBLE_EQ(a[0].lineWidth, 2);
        EXPECT_EQ(a[0].path.lineJoinStyle, gfx::LineJoin::round);
        const auto label = record(drawContextMenuResetBiasIcon, {0, 0, 48, 48});
        const auto pixels = renderIcon({48, 48}, 2, drawContextMenuResetBiasIcon);
        // Counts pixels close to the ink over the whole 96 by 96 picture, which is 48 points at
        // scale 2. Glyph edges are blended and their outlines depend on the font, so the test asks
        // for a modest minimum and not for an exact count.
        int inked = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
                if (pixelNear(pixels.pixel(x, y), ink, 30)) ++inked;
        EXPECT_GT(inked, 150);
    }
}

TEST_F(ContextMenuIconsTest, ResetBiasLabelKeepsItsOwnRectangle) {
    // Taken from the font instead of written as a number, because the label's vertical position is
    // derived from it.
    const double lineHeight = gfx::Font::systemFont(27, gfx::FontWeight::semibold).lineHeight();
    for (const Rect& frame : {Rect{0, 0, 48, 48}, Rect{5, 7, 48, 60}}) {
        SCOPED_TRACE(frame.height());
        const auto rec = record(drawContextMenuResetBiasIcon, frame);
        const auto labels = rec->operations(Op::text);
        ASSERT_EQ(labels.size(), 1u);
        // The no-break space keeps the zero and "EV" from being split over two lines.
        EXPECT_EQ(labels[0].text, "0\u00A0EV");
        // x 0 and height 36 whatever the frame's origin and height.
        expectRectNear(labels[0].rect, {0, (frame.height() - lineHeight) / 2, 48, 36});
        EXPECT_TRUE(labels[0].smoothFonts);
        // A large semibold zero, centred in ink; the no-break space and "EV" smaller and heavy.
        const gfx::AttributedString& label = labels[0].attributedText;
        // Index 0 is the zero, which has its own font and carries the alignment; the loop below
        // covers the characters after it.
        const gfx::TextAttributes zero = label.attributesAt(0);
        EXPECT_EQ(zero.font, gfx::Font::systemFont(27, gfx::FontWeight::semibold));
        EXPECT_EQ(zero.foregroundColor, kBlack);
        EXPECT_EQ(zero.alignment, gfx::TextAlignment::center);
        for (std::size_t i = 1; i < 4; ++i) {
            const gfx::TextAttributes letter = label.attributesAt(i);
            EXPECT_EQ(letter.font, gfx::Font::systemFont(19, gfx::FontWeight::heavy)) << i;
            EXPECT_EQ(letter.foregroundColor, kBlack) << i;
        }
    }
}

TEST_F(ContextMenuIconsTest, CutOutsAndRoundEndsShowInThePicture) {
    // Turns a table row into the mapping from the routine's coordinates to the picture. For the
    // lock, the sample (20, 25) lands at 1.5·(20 - 6.68) = 19.98 across and 1.5·(25 - 6.68) =
    // 27.48 down, in points of the 40 by 40 picture. The samples below can therefore be written in
    // the same coordinates as the expected rectangles above.
    auto render = [](const Draw& draw, const Placed& p) {
        // A point q of the routine lands at s·(q + d).
        return Rendering{renderIcon({40, 40}, 4, draw, kGround), {p.scale * p.dx * 40, p.scale * p.dy * 40}, p.scale};
    };
    // Tungsten, G (12.5, 8, 15, 24): the filament and its channel show the ground through the glass.
    const Rendering bulb = render(drawContextMenuTungstenIcon, kPlaced[7]);
    EXPECT_TRUE(pixelNear(bulb.at(20, 8 + 0.32 * 24), kGround, 10));     // the channel
    EXPECT_TRUE(pixelNear(bulb.at(17.8, 8 + 0.6875 * 24), kGround, 12)); // the filament's left end
    EXPECT_TRUE(pixelNear(bulb.at(15.5, 8 + 0.6875 * 24), kBlack, 10));  // glass beyond it
    EXPECT_TRUE(pixelNear(bulb.at(18, 8 + 0.32 * 24), kBlack, 10));      // the neck beside it
    EXPECT_TRUE(pixelNear(bulb.at(20, 8 + 0.9 * 24), kBlack, 10));       // glass below the filament
    // y 8 + 0.2·24 = 12.8 lies between the cap's lower edge at 12 and the top of the glass at 14.
    EXPECT_TRUE(pixelNear(bulb.at(20, 8 + 0.2 * 24), kGround, 10));      // the gap under the cap
    // Lock: the shackle's lower half merges with the body.
    const Rendering lock = render(drawContextMenuLockIcon, kPlaced[0]);
    EXPECT_TRUE(pixelNear(lock.at(20, 25), kBlack, 10));
    // y 15 is above the body, which starts at 19, so the open inside of the shackle shows the
    // ground. At y 25 the body covers that same column.
    EXPECT_TRUE(pixelNear(lock.at(20, 15), kGround, 10));  // inside the shackle
    // The shackle's left side is centred on x 16 and 2 wide, so it covers x 15 to 17.
    EXPECT_TRUE(pixelNear(lock.at(16, 15), kBlack, 10));   // its left side
    // Scene: a narrow gap runs between the peaks.
    const Rendering scene = render(drawContextMenuSceneIcon, kPlaced[1]);
    // The sample is at (21.56, 23.5). That x is still within the large peak's bounds, which reach
    // 23.68, but at this height the point is already past its sloping side. The other two samples,
    // at x 18.7 and 26.5, fall on the peaks to either side.
    EXPECT_TRUE(pixelNear(scene.at(7 + 0.56 * 26, 10 + 0.75 * 18), kGround, 20));
    EXPECT_TRUE(pixelNear(scene.at(7 + 0.45 * 26, 10 + 0.75 * 18), kBlack, 10));
    EXPECT_TRUE(pixelNear(scene.at(7 + 0.75 * 26, 10 + 0.8 * 18), kBlack, 10));
}

TEST_F(ContextMenuIconsTest, ASecondIconInTheSameStateIsTransformedTwice) {
    // Both calls draw into one recording, so the second starts from the transform the first left
    // behind. The origin ends at 1.5·(-10.02 - 6.68) = -25.05, where a single call would leave it
    // at -10.02. To draw several icons in one context, each needs its own save and restore.
    const auto rec = record([] {
        drawContextMenuLockIcon(kBox);
        drawContextMenuLockIcon(kBox);
    });
    // 1.5·(1.5·(p + d) + d) with d = -6.68.
    expectPointNear(rec->ctm().apply({0, 0}), {1.5 * (1.5 * -6.68 - 6.68), 1.5 * (1.5 * -6.68 - 6.68)});
}

TEST_F(ContextMenuIconsTest, WithoutAContextOrRoomNothingHappens) {
    // The two routines outside the table are added by hand so that they are covered too.
    std::vector<Draw> all{drawContextMenuAutoIcon, drawContextMenuResetBiasIcon};
    for (const Placed& p : kPlaced) all.push_back(p.draw);
    for (const Draw& draw : all) {
        EXPECT_TRUE(record(draw, {0, 0, 40, 0})->operations().empty());
        // Called outside a recording, so no context is current and the routine has to return
        // without drawing.
        draw(kBox);
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(ContextMenuIconsTest, WritesEachIconAt3xInBothAppearances) {
    // Relies on the light appearance in force at the start of a test. The switch to dark must come
    // between the two calls, or both sheets would show the same ink.
    writeIconImages("context-menu-icons-light", artwork::contextMenuIcons(), Color(0.92, 0.92, 0.93, 1));
    appearance(ui::UserInterfaceStyle::dark);
    writeIconImages("context-menu-icons-dark", artwork::contextMenuIcons(), kSheetGround);
}

}  // namespace
}  // namespace context_menu_icons_tests
