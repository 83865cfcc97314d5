#include "artwork/SettingsPreferenceIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <vector>

namespace settings_preference_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Rect;

Color tint() { return Color::named("Tint")->resolved(); }
Color tintDark() { return Color::named("Tint Dark")->resolved(); }

struct Named {
    const char* name;
    void (*draw)(const Rect&);
};

const Named kRoutines[] = {
    {"sun", drawSettingsMaxScreenBrightnessIcon}, {"bell", drawSettingsFocusSignalIcon},
    {"inertia", drawSettingsAdjustmentInertiaIcon}, {"copyright", drawSettingsCopyrightIcon},
    {"bulb", drawSettingsViewTutorialIcon},       {"switches", drawSettingsPrivacySettingsIcon},
    {"bubble", drawSettingsRateOrvelaIcon},       {"share", drawSettingsShareOrvelaIcon},
};

// The kind, bounds and colour of each painted shape, in order.
struct Shape {
    Op op;
    Rect bounds;
    bool dark = false;  // "Tint Dark" rather than "Tint"
};

void expectShapesOf(void (*draw)(const Rect&), const Rect& frame, const std::vector<Shape>& expected) {
    const auto ops = paints(*record(draw, frame));
    ASSERT_EQ(ops.size(), expected.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ops[i].op, expected[i].op);
        // The fractions are five-decimal constants: within a thousandth of a point at these sizes.
        expectRectNear(ops[i].path.bounds(), expected[i].bounds, 1e-3);
        const Color colour = expected[i].dark ? tintDark() : tint();
        EXPECT_EQ(expected[i].op == Op::fill ? ops[i].fillColor : ops[i].strokeColor, colour);
        if (expected[i].op == Op::stroke) { EXPECT_EQ(ops[i].lineWidth, 1); }
    }
}

TEST(SettingsPreferenceIcons, SnappedShapesAt64And32Points) {
    struct Case {
        const char* name;
        void (*draw)(const Rect&);
        double side;
        std::vector<Shape> shapes;
    };
    const Case cases[] = {
        // The sun's disc lies half a point off the rays' centre at 64 points, on it at 32.
        {"sun", drawSettingsMaxScreenBrightnessIcon, 64,
         {{Op::fill, {21.5, 21.5, 22, 22}, true}, {Op::stroke, {21.5, 21.5, 22, 22}},
          {Op::stroke, {10, 10, 44, 44}}, {Op::stroke, {10 + 44 * 0.14645, 10 + 44 * 0.14645, 44 * 0.7071, 44 * 0.7071}}}},
        {"sun", drawSettingsMaxScreenBrightnessIcon, 32,
         {{Op::fill, {10.5, 10.5, 11, 11}, true}, {Op::stroke, {10.5, 10.5, 11, 11}},
          {Op::stroke, {5, 5, 22, 22}}, {Op::stroke, {5 + 22 * 0.14645, 5 + 22 * 0.14645, 22 * 0.7071, 22 * 0.7071}}}},
        {"inertia", drawSettingsAdjustmentInertiaIcon, 64,
         {{Op::fill, {12, 28, 40, 8}, true}, {Op::stroke, {12, 28, 40, 8}}, {Op::stroke, {20, 12, 24, 6}},
          {Op::stroke, {20, 46, 24, 6}}}},
        // The letter C spans 16 by 24 points.
        {"copyright", drawSettingsCopyrightIcon, 64,
         {{Op::fill, {10, 10, 44, 44}, true}, {Op::stroke, {10, 10, 44, 44}}, {Op::stroke, {24, 20, 16, 24}}}},
        {"bulb", drawSettingsViewTutorialIcon, 32,
         {{Op::fill, {13.5, 25.5, 5, 2}}, {Op::stroke, {13.5, 25.5, 5, 2}}, {Op::fill, {8.5, 4.5, 15, 23 * 0.80435}, true},
          {Op::stroke, {8.5, 4.5, 15, 23 * 0.80435}}, {Op::stroke, {16, 4.5 + 23 * 0.34783, 0, 23 * 0.43478}},
          {Op::stroke, {8.5 + 15 * 0.33333, 4.5 + 23 * 0.32609, 15 * 0.33334, 0}}}},
        {"switches", drawSettingsPrivacySettingsIcon, 64,
         {{Op::fill, {12, 10, 40, 20}}, {Op::fill, {12, 34, 40, 20}, true}, {Op::fill, {34, 12, 16, 16}, true},
          {Op::fill, {14, 36, 16, 16}}}},
        // At 32 points the tracks become full stadiums, their corner radius 5 unchanged.
        {"switches", drawSettingsPrivacySettingsIcon, 32,
         {{Op::fill, {6, 5, 20, 10}}, {Op::fill, {6, 17, 20, 10}, true}, {Op::fill, {17, 6, 8, 8}, true},
          {Op::fill, {7, 18, 8, 8}}}},
        // The dots come from three differently snapped formulas: at 30 points the middle one is
        // wider than the others.
        {"bubble", drawSettingsRateOrvelaIcon, 64,
         {{Op::fill, {8, 16, 48, 32}, true}, {Op::stroke, {8, 16, 48, 32}}, {Op::fill, {20, 29.5, 6, 6}},
          {Op::stroke, {20, 29.5, 6, 6}}, {Op::fill, {31.5, 29.5, 6, 6}}, {Op::stroke, {31.5, 29.5, 6, 6}},
          {Op::fill, {42, 29.5, 6, 6}}, {Op::stroke, {42, 29.5, 6, 6}}}},
        {"bubble", drawSettingsRateOrvelaIcon, 30,
         {{Op::fill, {4, 8, 22, 15}, true}, {Op::stroke, {4, 8, 22, 15}}, {Op::fill, {10, 14.5, 2, 2}},
          {Op::stroke, {10, 14.5, 2, 2}}, {Op::fill, {14.5, 14.5, 3, 2}}, {Op::stroke, {14.5, 14.5, 3, 2}},
          {Op::fill, {20, 14.5, 2, 2}}, {Op::stroke, {20, 14.5, 2, 2}}}},
        {"share", drawSettingsShareOrvelaIcon, 64,
         {{Op::stroke, {16.5, 8 + 46 * 0.34783, 31, 46 * 0.65217}}, {Op::stroke, {16.5 + 31 * 0.23333, 8, 31 * 0.53334, 46 * 0.67391}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " at " << c.side);
        expectShapesOf(c.draw, {0, 0, c.side, c.side}, c.shapes);
    }
}

TEST(SettingsPreferenceIcons, LightBulbGroupUsesTheFractionsAsWritten) {
    // 0.26562 and 0.73438 of 64 floor to 16 and 47: the group is (16.5, 8.5, 31, 47), not the
    // (17.5, 9.5, 30, 46) of exact 64ths, and the cap (26.5, 51.5, 11, 4).
    const auto ops = paints(*record(drawSettingsViewTutorialIcon, {0, 0, 64, 64}));
    ASSERT_EQ(ops.size(), 6u);
    expectRectNear(ops[0].path.bounds(), {26.5, 51.5, 11, 4}, 1e-9);
    expectEdgesNear(ops[2].path.bounds(), {16.5, 8.5, 31, 47 * 0.80435}, 1e-9);
    EXPECT_EQ(ops[3].path.lineJoinStyle, gfx::LineJoin::round);
    // The cap's bottom corners only are rounded, by 1.
    EXPECT_EQ(cornerRadius(ops[0].path), 0);
}

TEST(SettingsPreferenceIcons, StrokesKeepTheirWidthAndShapesStretchAxisByAxis) {
    // The sun in a frame 64 wide and 32 high: group (10, 5, 44, 22), an elliptical disc.
    const auto sun = paints(*record(drawSettingsMaxScreenBrightnessIcon, {0, 0, 64, 32}));
    expectRectNear(sun[0].path.bounds(), {21.5, 10.5, 22, 11}, 1e-9);
    // A fractional origin moves every point without further snapping.
    const auto bar = paints(*record(drawSettingsAdjustmentInertiaIcon, {0.25, 0, 64, 64}));
    expectRectNear(bar[0].path.bounds(), {12.25, 28, 40, 8}, 1e-9);
    EXPECT_NEAR(cornerRadius(bar[0].path), 2, 1e-9);
    // Line work is drawn out and back with round joins.
    const auto rays = paints(*record(drawSettingsMaxScreenBrightnessIcon, {0, 0, 64, 64}))[2];
    EXPECT_EQ(rays.path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(rays.path.subpathCount(), 4u);
    expectPointNear(rays.path.elements()[0].endPoint(), {32, 10});
    expectPointNear(rays.path.elements()[1].endPoint(), {32, 10 + 44 * 0.13636});
    expectPointNear(rays.path.elements()[2].endPoint(), {32, 10});
}

TEST(SettingsPreferenceIcons, LetterCRunsOutAndBackOnEachEndAndDownItsLeftSide) {
    // At 64 points the group is (10, 10, 44, 44). The path starts at the top of the straight
    // left side (0.31818, 0.4089), goes out over the upper end to (0.68182, 0.40909) and back,
    // down the side to 0.5911, out to (0.68182, 0.59091) and back, and up to its start.
    const auto ops = paints(*record(drawSettingsCopyrightIcon, {0, 0, 64, 64}));
    ASSERT_EQ(ops.size(), 3u);
    const Path& letter = ops[2].path;
    EXPECT_EQ(letter.lineJoinStyle, gfx::LineJoin::round);
    auto at = [](double f, double g) { return gfx::Point{10 + 44 * f, 10 + 44 * g}; };
    const gfx::Point ends[] = {at(0.31818, 0.4089),  at(0.5, 0.22727),     at(0.68182, 0.40909),
                               at(0.5, 0.22727),     at(0.31818, 0.4089),  at(0.31818, 0.5911),
                               at(0.5, 0.77273),     at(0.68182, 0.59091), at(0.5, 0.77273),
                               at(0.31818, 0.5911),  at(0.31818, 0.4089)};
    ASSERT_EQ(letter.elements().size(), std::size(ends) + 1);
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        SCOPED_TRACE(i);
        expectPointNear(letter.elements()[i].endPoint(), ends[i], 1e-9);
    }
    EXPECT_EQ(letter.elements().back().type, gfx::PathElementType::closeSubpath);
}

TEST(SettingsPreferenceIcons, BellKnobClapperAndSwitchesInPixels) {
    const gfx::Bitmap bell = renderIcon({64, 64}, 4, drawSettingsFocusSignalIcon);
    EXPECT_TRUE(pixelNear(bell.pixelAtPoint({32, 13}), tint(), 2));       // the knob
    EXPECT_TRUE(pixelNear(bell.pixelAtPoint({32, 53}), tint(), 2));       // the clapper
    EXPECT_TRUE(pixelNear(bell.pixelAtPoint({32, 35}), tintDark(), 2));   // the body
    EXPECT_EQ(bell.pixelAtPoint({32, 56}).a, 0);

    const gfx::Bitmap switches = renderIcon({32, 32}, 4, drawSettingsPrivacySettingsIcon);
    EXPECT_TRUE(pixelNear(switches.pixelAtPoint({21, 10}), tintDark(), 2));  // the upper knob, right
    EXPECT_TRUE(pixelNear(switches.pixelAtPoint({9, 10}), tint(), 2));       // its bright track
    EXPECT_TRUE(pixelNear(switches.pixelAtPoint({11, 22}), tint(), 2));      // the lower knob, left
    EXPECT_TRUE(pixelNear(switches.pixelAtPoint({23, 22}), tintDark(), 2));  // its dark track
}

TEST(SettingsPreferenceIcons, FillRulesOpenBoxAndTheStateLeftBehind) {
    const Rect frame{0, 0, 64, 64};
    // The bell's knob and clapper and the speech bubble fill by the even-odd rule; the bodies,
    // discs, tracks and knobs of the others by non-zero.
    struct Rule {
        const char* name;
        void (*draw)(const Rect&);
        std::vector<bool> evenOddFills;
    };
    const Rule rules[] = {
        {"sun", drawSettingsMaxScreenBrightnessIcon, {false}},
        {"bell", drawSettingsFocusSignalIcon, {false, true, true}},
        {"bulb", drawSettingsViewTutorialIcon, {false, false}},
        {"switches", drawSettingsPrivacySettingsIcon, {false, false, false, false}},
        {"bubble", drawSettingsRateOrvelaIcon, {true, false, false, false}},
    };
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        std::vector<bool> seen;
        for (const auto& op : paints(*record(rule.draw, frame)))
            if (op.op == Op::fill) seen.push_back(op.path.usesEvenOddFillRule);
        EXPECT_EQ(seen, rule.evenOddFills);
    }

    // The share box is one open path (no close) with the default join and butt caps; the arrow
    // is closed and round-joined.
    const auto share = paints(*record(drawSettingsShareOrvelaIcon, frame));
    ASSERT_EQ(share.size(), 2u);
    const Path& box = share[0].path;
    EXPECT_EQ(box.subpathCount(), 1u);
    for (const auto& e : box.elements()) EXPECT_NE(e.type, gfx::PathElementType::closeSubpath);
    EXPECT_EQ(box.lineJoinStyle, gfx::Path().lineJoinStyle);
    EXPECT_EQ(box.lineCapStyle, gfx::LineCap::butt);
    expectPointNear(box.elements().front().endPoint(), {16.5 + 31 * 0.74522, 8 + 46 * 0.34783}, 1e-9);
    expectPointNear(box.elements().back().endPoint(), {16.5 + 31 * 0.25478, 8 + 46 * 0.34783}, 1e-9);
    EXPECT_EQ(share[1].path.elements().back().type, gfx::PathElementType::closeSubpath);
    EXPECT_EQ(share[1].path.lineJoinStyle, gfx::LineJoin::round);

    // The sun's diagonal rays: upper right, lower left, upper left, lower right, miter limit 10.
    const auto rays = paints(*record(drawSettingsMaxScreenBrightnessIcon, frame))[3].path;
    EXPECT_EQ(rays.miterLimit, 10);
    ASSERT_EQ(rays.subpathCount(), 4u);
    const gfx::Point starts[] = {{0.85355, 0.14645}, {0.24287, 0.75713}, {0.14645, 0.14645}, {0.75713, 0.75713}};
    for (std::size_t i = 0; i < 4; ++i)
        expectPointNear(rays.elements()[4 * i].endPoint(), {10 + 44 * starts[i].x, 10 + 44 * starts[i].y}, 1e-9);

    // No routine saves, restores, transforms or clips, and the colours it set stay set: the bulb
    // ends on its "Tint" stroke with its "Tint Dark" fill still in force.
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        const auto rec = record(routine.draw, frame);
        EXPECT_EQ(rec->gStateDepth(), 0);
        EXPECT_TRUE(rec->ctm().isIdentity());
        for (const auto& op : rec->operations()) {
            EXPECT_NE(op.op, Op::clip);
            EXPECT_NE(op.op, Op::clipRect);
        }
    }
    const auto bulb = record(drawSettingsViewTutorialIcon, frame);
    EXPECT_EQ(bulb->fillColor(), tintDark());
    EXPECT_EQ(bulb->strokeColor(), tint());
}

TEST(SettingsPreferenceIcons, NothingIsDrawnWithoutContextRoomOrAColour) {
    const Rect frame{0, 0, 64, 64};
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        routine.draw(frame);
        EXPECT_TRUE(record(routine.draw, {0, 0, 0, 64})->operations().empty());
        EXPECT_TRUE(recordWithout("Tint", [&] { routine.draw(frame); })->operations().empty());
        // The share icon needs only "Tint".
        const bool needsDark = routine.draw != drawSettingsShareOrvelaIcon;
        EXPECT_EQ(recordWithout("Tint Dark", [&] { routine.draw(frame); })->operations().empty(), needsDark);
    }
}

TEST(SettingsPreferenceIcons, WritesEachIconAt3x) {
    writeIconImages("settings-preference-icons", artwork::settingsPreferenceIcons(), std::nullopt);
}

}  // namespace
}  // namespace settings_preference_icons_tests
