#include "artwork/FlashModeIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace flash_mode_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};
const Color kWhite = Color::white();
const Color kGreyBlue(0.69, 0.722, 0.753, 1);

struct Named {
    const char* name;
    void (*draw)(const Rect&);
};

const Named kRoutines[] = {
    {"off", drawControlCenterFlashModeOffIcon},     {"on", drawControlCenterFlashModeOnIcon},
    {"auto off", drawControlCenterFlashModeAutoOffIcon}, {"auto on", drawControlCenterFlashModeAutoOnIcon},
    {"torch", drawControlCenterFlashModeTorchIcon},
};

// Read through the inset: p lands at 6.4 + 0.8·p.
Rendering render(void (*draw)(const Rect&)) {
    return {renderIcon({64, 64}, 4, draw), {6.4, 6.4}, 0.8};
}

TEST(FlashModeIcons, EveryGlyphTranslatesByTheWidthScalesAndLeavesTheInset) {
    const Rect frame{5, 7, 50, 90};
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        const auto rec = record(routine.draw, frame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, Op::translate);
        EXPECT_DOUBLE_EQ(ops[0].x, 5);
        EXPECT_DOUBLE_EQ(ops[0].y, 5);
        EXPECT_EQ(ops[1].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[1].x, 0.8);
        // The torch restores only its own transform.
        expectPointNear(rec->ctm().apply({10, 10}), {13, 13});
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
}

TEST(FlashModeIcons, BoltIsFilledAndOutlinedHalfAUnitWithRoundJoins) {
    const auto ops = paints(*record(drawControlCenterFlashModeOnIcon, kFrame));
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].op, Op::fill);
    EXPECT_EQ(ops[0].fillColor, kWhite);
    EXPECT_EQ(ops[1].op, Op::stroke);
    EXPECT_EQ(ops[1].strokeColor, kWhite);
    EXPECT_EQ(ops[1].lineWidth, 1);
    EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::round);
    // x 25.5 to 38.5 and y 16.5 to 47.5 in units: 26.8 to 37.2 and 19.6 to 44.4 points.
    expectEdgesNear(ops[0].path.bounds(), {25.5, 16.5, 13, 31}, 2e-4);
    expectEdgesNear(ops[0].devicePath.bounds(), {26.8, 19.6, 10.4, 24.8}, 2e-4);

    // In a frame that is not square the bolt stretches: x from the width, y from the height.
    const auto tall = paints(*record(drawControlCenterFlashModeOnIcon, {0, 0, 64, 128}));
    expectEdgesNear(tall[0].path.bounds(), {25.5, 33, 13, 62}, 4e-4);
}

TEST(FlashModeIcons, FlashOffIsFourCutPiecesAndARoundEndedSlash) {
    const auto rec = record(drawControlCenterFlashModeOffIcon, kFrame);
    const auto ops = paints(*rec);
    ASSERT_EQ(ops.size(), 2u);
    // The pieces are filled, not outlined.
    EXPECT_EQ(ops[0].op, Op::fill);
    EXPECT_EQ(ops[0].path.subpathCount(), 4u);
    const std::vector<Path> pieces = subpaths(ops[0].path);
    // Every piece lies 3.5 units or more from the slash's centre line y = x, and keeps the bolt's
    // outline: the tips round out half a unit beyond the bolt's corners.
    for (const Path& piece : pieces)
        for (const auto& e : piece.elements()) {
            if (e.type == gfx::PathElementType::closeSubpath) continue;
            EXPECT_GE(std::fabs(e.endPoint().x - e.endPoint().y) / std::sqrt(2.0), 3.5 - 1e-3);
        }
    EXPECT_NEAR(pieces[0].bounds().minY(), 16, 2e-3);   // the upper spike's tip
    EXPECT_NEAR(pieces[1].bounds().maxX(), 39, 2e-3);   // the step's right end
    EXPECT_NEAR(pieces[2].bounds().minX(), 25, 2e-3);   // the step's left end
    EXPECT_NEAR(pieces[3].bounds().maxY(), 48, 2e-3);   // the lower spike's tip

    EXPECT_EQ(ops[1].op, Op::stroke);
    EXPECT_EQ(ops[1].lineWidth, 2);
    EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(ops[1].path.lineCapStyle, gfx::LineCap::butt);  // the ends are joins, not caps
    const auto& slash = ops[1].path.elements();
    ASSERT_EQ(slash.size(), 4u);
    expectPointNear(slash[0].endPoint(), {22, 22});
    expectPointNear(slash[1].endPoint(), {42, 42});
    expectPointNear(slash[2].endPoint(), {22, 22});
    EXPECT_EQ(slash[3].type, gfx::PathElementType::closeSubpath);

    // In pixels: the slash, a clear gap of 2.5 units either side, then the bolt.
    const Rendering image = render(drawControlCenterFlashModeOffIcon);
    EXPECT_EQ(image.at(32, 32).a, 255);
    EXPECT_EQ(image.at(30, 32).a, 0);         // 1.41 units off the line: in the gap
    EXPECT_EQ(image.at(35, 31).a, 0);         // the step, 2.8 units off the line: cut away
    EXPECT_EQ(image.at(37.5, 31.5).a, 255);   // the step's right end
    EXPECT_EQ(image.at(34.2, 17.2).a, 255);   // the upper spike
    // Past each end the slash is round, not square.
    EXPECT_GT(image.at(21.4, 21.4).a, 128);
    EXPECT_EQ(image.at(22, 20.6).a, 0);  // where a square end would reach
}

TEST(FlashModeIcons, AutomaticGlyphsDifferOnlyInBadgeAndLetter) {
    const Color orange = Color::named("Orange")->resolved();
    struct Case {
        const char* name;
        void (*draw)(const Rect&);
        Color badge, letter;
    };
    const Case cases[] = {
        {"off", drawControlCenterFlashModeAutoOffIcon, kGreyBlue, Color(0.276, 0.2888, 0.3012, 1)},
        {"on", drawControlCenterFlashModeAutoOnIcon, orange.withAlphaComponent(0.8),
         Color(orange.red() * 0.3, orange.green() * 0.3, orange.blue() * 0.3, 1)},
    };
    std::vector<std::vector<Operation>> drawings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = paints(*record(c.draw, kFrame));
        ASSERT_EQ(ops.size(), 4u);
        // The bolt in the group (16, 16, 32, 32): the flash-on bolt moved 9 units left.
        expectEdgesNear(ops[0].path.bounds(), {16.5, 16.5, 13, 31}, 2e-4);
        EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::round);
        // The badge over the group's lower right quarter, even-odd, filled only.
        EXPECT_EQ(ops[2].op, Op::fill);
        EXPECT_TRUE(ops[2].path.usesEvenOddFillRule);
        expectEdgesNear(ops[2].path.bounds(), {32, 32, 16, 16}, 1e-9);
        EXPECT_EQ(ops[2].fillColor, c.badge);
        // The letter, stroked 1.5 wide.
        EXPECT_EQ(ops[3].op, Op::stroke);
        EXPECT_EQ(ops[3].lineWidth, 1.5);
        EXPECT_EQ(ops[3].path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_TRUE(pixelNear({static_cast<uint8_t>(std::lround(ops[3].strokeColor.red() * 255)),
                               static_cast<uint8_t>(std::lround(ops[3].strokeColor.green() * 255)),
                               static_cast<uint8_t>(std::lround(ops[3].strokeColor.blue() * 255)),
                               static_cast<uint8_t>(std::lround(ops[3].strokeColor.alpha() * 255))},
                              c.letter, 1));
        expectEdgesNear(ops[3].path.bounds(), {36, 35, 8, 10}, 1e-9);
        drawings.push_back(ops);
    }
    // The same shapes in both.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(drawings[0][i].devicePath, drawings[1][i].devicePath);

    // The group's height takes its bottom edge from the width: a frame 64 wide and 40 high gives
    // a group 10 to 48 down.
    const auto wide = paints(*record(drawControlCenterFlashModeAutoOffIcon, {0, 0, 64, 40}));
    EXPECT_NEAR(wide[2].path.bounds().minY(), 10 + 19, 1e-9);
    EXPECT_NEAR(wide[2].path.bounds().maxY(), 48, 1e-9);
}

TEST(FlashModeIcons, TorchHandleIsHollowAndItsHeadSolid) {
    const auto rec = record(drawControlCenterFlashModeTorchIcon, kFrame);
    const auto& ops = rec->operations();
    // The torch's own transform, inside a save and restore.
    std::vector<Op> transforms;
    for (const auto& op : ops)
        if (op.op == Op::save || op.op == Op::restore || op.op == Op::rotate || op.op == Op::translate ||
            op.op == Op::scale)
            transforms.push_back(op.op);
    EXPECT_EQ(transforms, (std::vector<Op>{Op::translate, Op::scale, Op::save, Op::translate, Op::rotate,
                                           Op::scale, Op::restore}));
    const auto strokes = rec->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_EQ(strokes[0].lineWidth, 2);
    EXPECT_EQ(strokes[0].strokeColor, kWhite);
    EXPECT_EQ(strokes[1].lineWidth, 1.5);
    EXPECT_EQ(strokes[1].path.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(strokes[1].strokeColor, kGreyBlue);

    // In pixels, turned 45° about the centre: the handle's middle is empty, its outline and the
    // head are white.
    const Rendering image = render(drawControlCenterFlashModeTorchIcon);
    auto at = [&](double x, double y) {  // design units before the turn and the 0.9 scale
        const double c = std::sqrt(0.5) * 0.9;
        return image.at(32 + c * (x - y), 32 + c * (x + y));
    };
    EXPECT_EQ(at(0, 5).a, 0);
    EXPECT_EQ(at(3.5, 5).a, 255);
    EXPECT_EQ(at(0, -6).a, 255);
    EXPECT_TRUE(pixelNear(at(0, -16.25), kGreyBlue, 2));
}

TEST(FlashModeIcons, NothingIsDrawnWithoutContextOrRoom) {
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        routine.draw(kFrame);
        EXPECT_TRUE(record(routine.draw, {0, 0, 0, 0})->operations().empty());
    }
    // Only the automatic-on glyph needs "Orange".
    EXPECT_TRUE(recordWithout("Orange", [] { drawControlCenterFlashModeAutoOnIcon(kFrame); })->operations().empty());
    EXPECT_FALSE(recordWithout("Orange", [] { drawControlCenterFlashModeAutoOffIcon(kFrame); })->operations().empty());
}

TEST(FlashModeIcons, WritesEachIconAt3x) {
    writeIconImages("flash-mode-icons", artwork::flashModeIcons(), kSheetGround);
}

}  // namespace
}  // namespace flash_mode_icons_tests
