#include "artwork/QuickSettingsDrawerIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quick_settings_drawer_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::PathElementType;
using gfx::Point;
using gfx::Rect;
using Routine = void (*)(const Rect&, double);

const Color kWhite = Color::white();

struct Named {
    const char* name;
    Routine draw;
};

const Named kRoutines[] = {
    {"drawControlStripSettingsIcon", drawControlStripSettingsIcon},
    {"drawPreviewButtonSettingsIcon", drawPreviewButtonSettingsIcon},
    {"drawControlStripCloseIcon", drawControlStripCloseIcon},
    {"drawPreviewButtonCloseIcon", drawPreviewButtonCloseIcon},
    {"drawControlStripQuestionMarkIcon", drawControlStripQuestionMarkIcon},
    {"drawPreviewButtonQuestionMarkIcon", drawPreviewButtonQuestionMarkIcon},
};

// The recording of a routine given a frame and a line width.
std::shared_ptr<gfx::RecordingContext> recordWith(Routine draw, const Rect& frame,
                                                  double lineWidth) {
    return record(artwork::withLineWidth(draw, lineWidth), frame);
}

// The picture of a routine drawn into a 40 x 40 owner at 3x, the box at its origin, read through
// the pre-transform of scale 0.9, then translate 0.05 · 40: a point p lands at 0.9 · (p + 2).
Rendering render(Routine draw) {
    return {renderIcon({40, 40}, 3, artwork::withLineWidth(draw, 2)), {1.8, 1.8}, 0.9};
}

int alphaAt(const Rendering& image, Point p) { return image.at(p).a; }

TEST(QuickSettingsDrawerIcons, EveryRoutineScalesThenTranslatesByTheWidthAndLeavesItInWhite) {
    // A frame that is neither square nor at the origin: the width feeds both offsets.
    const Rect frame{3, 5, 40, 60};
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        const auto rec = recordWith(routine.draw, frame, 2);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 3u);
        EXPECT_EQ(ops[0].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
        EXPECT_DOUBLE_EQ(ops[0].y, 0.9);
        EXPECT_EQ(ops[1].op, Op::translate);
        EXPECT_DOUBLE_EQ(ops[1].x, 2);
        EXPECT_DOUBLE_EQ(ops[1].y, 2);

        // The transform stays: a point p lands at 0.9 · (p + 2); nothing is left saved.
        const gfx::AffineTransform ctm = rec->ctm();
        expectPointNear(ctm.apply({0, 0}), {1.8, 1.8});
        expectPointNear(ctm.apply({40, 40}), {37.8, 37.8});
        EXPECT_EQ(rec->gStateDepth(), 0);

        for (const auto& op : ops) {
            if (op.op == Op::fill) { EXPECT_EQ(op.fillColor, kWhite); }
            if (op.op == Op::stroke) { EXPECT_EQ(op.strokeColor, kWhite); }
        }
        EXPECT_EQ(rec->strokeColor(), kWhite);
    }
}

TEST(QuickSettingsDrawerIcons, StripAndPreviewTwinsRecordTheSameDrawing) {
    const Rect frame{0.5, 0, 40, 40};
    for (std::size_t i = 0; i < std::size(kRoutines); i += 2) {
        SCOPED_TRACE(kRoutines[i].name);
        expectSameDrawing(*recordWith(kRoutines[i].draw, frame, 2),
                          *recordWith(kRoutines[i + 1].draw, frame, 2));
    }
}

TEST(QuickSettingsDrawerIcons, CogWheelFiguresInTheOwnersBox) {
    // An odd line width shows which strokes take the argument: the hub ring does, the spokes don't.
    const auto rec = recordWith(drawPreviewButtonSettingsIcon, {0, 0, 40, 40}, 3.5);
    const auto strokes = rec->operations(Op::stroke);
    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(strokes.size(), 2u);
    ASSERT_EQ(fills.size(), 2u);

    const Path& spokes = strokes[0].path;
    EXPECT_EQ(spokes.lineWidth, 1.5);
    EXPECT_EQ(spokes.subpathCount(), 4u);
    EXPECT_EQ(spokes.lineCapStyle, gfx::LineCap::butt);
    // G is 26 x 26 at (7, 7); the first spoke runs from (0.25, 0.25) to (0.34615, 0.34615) of it.
    expectPointNear(spokes.elements()[0].endPoint(), {13.5, 13.5});
    expectPointNear(spokes.elements()[1].endPoint(), {7 + 26 * 0.34615, 7 + 26 * 0.34615});

    const Path& body = fills[0].path;
    EXPECT_TRUE(body.usesEvenOddFillRule);
    ASSERT_EQ(body.subpathCount(), 2u);
    // 1 move, 80 cubic segments, close; then the hole's move, 4 quarter arcs, close.
    ASSERT_EQ(body.elements().size(), 88u);
    int curves = 0;
    for (std::size_t i = 1; i <= 80; ++i) curves += body.elements()[i].type == PathElementType::curveTo;
    EXPECT_EQ(curves, 80);
    // The tips touch G's edges on all four sides.
    expectRectNear(body.bounds(), {7, 7, 26, 26}, 0.02);
    // The second period is the first turned 18° counter-clockwise on screen: its tip lies left
    // of the top tooth.
    expectPointNear(body.elements()[5].endPoint(), {7 + 26 * 0.33295, 7 + 26 * 0.03569}, 1e-3);
    // After 20 periods the outline is back at its start.
    expectPointNear(body.elements()[80].endPoint(), body.elements()[0].endPoint(), 1e-3);
    // The hole: radius 0.34615 · 26 ≈ 9 about (20, 20).
    expectRectNear(subpaths(body).at(1).bounds(), {20 - 8.9999, 20 - 8.9999, 17.9998, 17.9998},
                   1e-3);
    // It runs clockwise from its top, its quarter arcs' controls at 0.30895 and 0.69105 of G.
    auto g = [](double fx, double fy) { return gfx::Point{7 + 26 * fx, 7 + 26 * fy}; };
    expectPointsInOrder(subpaths(body).at(1),
                        {g(0.5, 0.15385), g(0.69105, 0.15385), g(0.84615, 0.30895), g(0.84615, 0.5), g(0.84615, 0.69105),
                         g(0.69105, 0.84615), g(0.5, 0.84615), g(0.30895, 0.84615), g(0.15385, 0.69105), g(0.15385, 0.5),
                         g(0.15385, 0.30895), g(0.30895, 0.15385), g(0.5, 0.15385)});

    const Path& hub = strokes[1].path;
    EXPECT_EQ(hub.lineWidth, 3.5);
    expectRectNear(hub.bounds(), {15, 15, 10, 10});
    expectRectNear(fills[1].path.bounds(), {19, 19, 2, 2});
}

TEST(QuickSettingsDrawerIcons, CogWheelLeavesTheHoleAndTheGapsBetweenTeethOpen) {
    const Rendering image = render(drawPreviewButtonSettingsIcon);
    EXPECT_EQ(alphaAt(image, {20, 20}), 255);          // centre dot
    EXPECT_EQ(alphaAt(image, {26.5, 20}), 0);          // inside the hole, between hub and rim
    EXPECT_EQ(alphaAt(image, {20, 27.5}), 0);
    EXPECT_EQ(alphaAt(image, {29.6, 20}), 255);        // the rim's band, right of the hole
    EXPECT_EQ(alphaAt(image, {20, 7.6}), 255);         // tip of the top tooth
    EXPECT_EQ(alphaAt(image, {20, 32.4}), 255);        // tip of the bottom tooth
    // Halfway between two teeth, just outside the valley.
    const double a = (90 + 9) * 3.14159265358979 / 180;
    EXPECT_EQ(alphaAt(image, {20 + 12 * std::cos(a), 20 - 12 * std::sin(a)}), 0);
}

TEST(QuickSettingsDrawerIcons, CrossBandSnapsAndItsBarsEndRound) {
    struct Case {
        double side;
        double low, high;  // G's edges from the frame's origin
    };
    const Case cases[] = {{40, 14, 26}, {30, 11, 20}, {44, 15, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const auto rec = recordWith(drawControlStripCloseIcon, {0, 0, c.side, c.side}, 2.5);
        const auto strokes = rec->operations(Op::stroke);
        ASSERT_EQ(strokes.size(), 2u);
        const Point firstBar[] = {{c.low, c.low}, {c.high, c.high}, {c.low, c.low}};
        const Point secondBar[] = {{c.high, c.low}, {c.low, c.high}, {c.high, c.low}};
        for (int bar = 0; bar < 2; ++bar) {
            const Path& path = strokes[bar].path;
            EXPECT_EQ(path.lineWidth, 2.5);
            EXPECT_EQ(path.lineJoinStyle, gfx::LineJoin::round);
            ASSERT_EQ(path.elements().size(), 4u);
            for (int i = 0; i < 3; ++i)
                expectPointNear(path.elements()[i].endPoint(), bar == 0 ? firstBar[i] : secondBar[i]);
            EXPECT_EQ(path.elements()[3].type, PathElementType::closeSubpath);
        }
    }

    // Past each corner along the bar lies the round end (radius 1), not a flat one.
    const Rendering image = render(drawPreviewButtonCloseIcon);
    EXPECT_EQ(alphaAt(image, {20, 20}), 255);
    EXPECT_GT(alphaAt(image, {13.6, 13.6}), 128);
    EXPECT_GT(alphaAt(image, {26.4, 13.6}), 128);
    EXPECT_GT(alphaAt(image, {26.4, 26.4}), 128);
    EXPECT_EQ(alphaAt(image, {12.9, 12.9}), 0);
    EXPECT_EQ(alphaAt(image, {20, 15}), 0);
}

TEST(QuickSettingsDrawerIcons, QuestionMarkGroupHookAndDot) {
    const auto rec = recordWith(drawPreviewButtonQuestionMarkIcon, {0, 0, 40, 40}, 3);
    const auto strokes = rec->operations(Op::stroke);
    const auto fills = rec->operations(Op::fill);
    ASSERT_EQ(strokes.size(), 1u);
    ASSERT_EQ(fills.size(), 1u);

    // G is 8 x 17.5 at (16.5, 11.5): half-point left, right and top edges, snapped bottom edge.
    const Path& hook = strokes[0].path;
    EXPECT_EQ(hook.lineWidth, 3);
    EXPECT_EQ(hook.lineCapStyle, gfx::LineCap::round);
    ASSERT_EQ(hook.elements().size(), 6u);
    expectPointNear(hook.elements()[0].endPoint(), {16.5, 11.5 + 17.5 * 0.22041});
    expectPointNear(hook.elements()[1].endPoint(), {20.5, 11.5});
    expectPointNear(hook.elements()[2].endPoint(), {24.5, 11.5 + 17.5 * 0.22041});
    expectPointNear(hook.elements()[5].endPoint(), {20.1, 11.5 + 17.5 * 0.68571});
    EXPECT_NEAR(hook.elements()[5].endPoint().y, 23.5, 1e-3);
    EXPECT_EQ(hook.elements()[5].type, PathElementType::lineTo);
    EXPECT_NE(hook.elements().back().type, PathElementType::closeSubpath);

    expectRectNear(fills[0].path.bounds(), {18.5, 26, 3, 3});

    // With the frame at x = 0.5 the half-point edges move by whole points, not half points.
    const auto shifted = recordWith(drawPreviewButtonQuestionMarkIcon, {0.5, 0, 40, 40}, 2);
    expectPointNear(shifted->operations(Op::stroke)[0].path.elements()[0].endPoint(),
                    {17, 11.5 + 17.5 * 0.22041});
    expectRectNear(shifted->operations(Op::fill)[0].path.bounds(), {19, 26, 3, 3});
}

TEST(QuickSettingsDrawerIcons, NonSquareFrameMakesTheCogWheelElliptic) {
    const auto rec = recordWith(drawControlStripSettingsIcon, {0, 0, 40, 60}, 2);
    // G: x from 7 to 33, y from floor(10.5 + 0.5) = 11 to floor(49.5 + 0.5) = 50.
    expectRectNear(rec->operations(Op::fill)[0].path.bounds(), {7, 11, 26, 39}, 0.03);
    const Rect hub = rec->operations(Op::stroke)[1].path.bounds();
    EXPECT_DOUBLE_EQ(hub.width(), 10);
    EXPECT_DOUBLE_EQ(hub.height(), 15);  // floor(39 · 0.69231 + 0.5) − floor(39 · 0.30769 + 0.5)
}

TEST(QuickSettingsDrawerIcons, WithoutAContextNothingHappens) {
    ASSERT_EQ(gfx::currentContext(), nullptr);
    for (const Named& routine : kRoutines) routine.draw({0, 0, 40, 40}, 2);
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(QuickSettingsDrawerIcons, FamilyTableListsEveryRoutine) {
    const auto icons = artwork::quickSettingsDrawerIcons();
    ASSERT_EQ(icons.size(), std::size(kRoutines));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(kRoutines[i].name);
        EXPECT_EQ(icons[i].name, kRoutines[i].name);
        EXPECT_EQ(icons[i].designSize, (gfx::Size{40, 40}));
        // The table passes the owners' line width of 2.
        expectSameDrawing(*record(icons[i].draw, {0, 0, 40, 40}),
                          *recordWith(kRoutines[i].draw, {0, 0, 40, 40}, 2));
    }
}

TEST(QuickSettingsDrawerIcons, WritesEachIconAt3x) {
    writeIconImages("quick-settings-drawer-icons", artwork::quickSettingsDrawerIcons(),
                    kSheetGround);
}

}  // namespace
}  // namespace quick_settings_drawer_icons_tests
