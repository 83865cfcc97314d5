/*
 * Records what the white balance picker's icon routines draw and compares the operations, paths
 * and transforms with known numbers. transformCases holds one row per routine and feeds the tests
 * of the pre-transform, the missing colour, the missing context and the family table. Separate
 * tests pin the geometry of the presets dial, the eyedropper, the check mark and the cross. One
 * more renders the dial and samples its pixels, and the last hands the whole family to
 * writeIconImages.
 */
#include "artwork/WhiteBalancePickerIcons.h"

#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace white_balance_picker_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::PathElementType;
using gfx::Point;
using gfx::Rect;

const Color kWhite = Color::white();

// The order of a routine's two opening transform calls, which decides whether the translation is
// itself scaled.
enum class Form { translateThenScale, scaleThenTranslate };

struct TransformCase {
    const char* name;
    FrameRoutine draw;
    Form form;
    double scale;
    double tx, ty;       // the translation's arguments for the frame (3, 5, 40, 50)
    bool greyBright;     // paints in "GreyBright" (else in white)
};

// The translations are fractions of the frame's size and leave out its origin (3, 5). Width 40 and
// height 50 differ, which tells the two apart: 0.11 of the width gives the 4.4 of the second strip
// dial, where the height would give 5.5. FamilyTableListsEveryRoutine pairs these rows by index
// with whiteBalancePickerIcons, so a new row must stand at the same position in both.
std::vector<TransformCase> transformCases() {
    // Fixes the line width at 2, so that these routines take a frame alone like the other rows.
    auto lw2 = [](void (*routine)(const Rect&, double)) {
        return artwork::withLineWidth(routine, 2);
    };
    const auto t = Form::translateThenScale;
    const auto s = Form::scaleThenTranslate;
    return {
        // Presets dial: y from the height.
        {"strip presets", drawControlStripWhiteBalancePresetsIcon, t, 0.86, 2.8, 4.5, true},
        {"preview presets", drawPreviewButtonWhiteBalancePresetsIcon, t, 0.86, 5.6, 4.5, false},
        // Presets dial 2: y from the width.
        {"strip presets 2", drawControlStripWhiteBalancePresets2Icon, t, 0.8, 4, 4.4, true},
        {"preview presets 2", drawPreviewButtonWhiteBalancePresets2Icon, t, 0.8, 4, 4, false},
        // Eyedropper: strip y from the height, preview y from the width.
        {"strip manual", drawControlStripWhiteBalanceManualIcon, t, 0.86, 2.8, 2.5, true},
        {"preview manual", drawPreviewButtonWhiteBalanceManualIcon, t, 0.86, 2.8, 2.8, false},
        // Check mark and cross: scale, then (0.1 W, 0.05 H).
        {"strip set", lw2(drawControlStripManualWhiteBalanceSetIcon), s, 0.9, 4, 2.5, false},
        {"preview set", lw2(drawPreviewButtonManualWhiteBalanceSetIcon), s, 0.9, 4, 2.5, false},
        {"strip cancel", lw2(drawControlStripManualWhiteBalanceCancelIcon), s, 0.9, 4, 2.5, false},
        {"preview cancel", lw2(drawPreviewButtonManualWhiteBalanceCancelIcon), s, 0.9, 4, 2.5, false},
    };
}

TEST(WhiteBalancePickerIcons, PreTransformsSourcesOfWidthAndHeightAndColours) {
    const Rect frame{3, 5, 40, 50};
    const std::optional<Color> greyBright = Color::named("GreyBright");
    // The colour is dereferenced further down, so the test has to stop here when the catalogue
    // lacks it.
    ASSERT_TRUE(greyBright);
    for (const TransformCase& c : transformCases()) {
        SCOPED_TRACE(c.name);
        const auto rec = record(c.draw, frame);
        const auto& ops = rec->operations();
        ASSERT_GE(ops.size(), 3u);
        const auto& translate = c.form == Form::translateThenScale ? ops[0] : ops[1];
        const auto& scale = c.form == Form::translateThenScale ? ops[1] : ops[0];
        EXPECT_EQ(translate.op, Op::translate);
        EXPECT_EQ(scale.op, Op::scale);
        EXPECT_DOUBLE_EQ(translate.x, c.tx);
        EXPECT_DOUBLE_EQ(translate.y, c.ty);
        EXPECT_DOUBLE_EQ(scale.x, c.scale);
        EXPECT_DOUBLE_EQ(scale.y, c.scale);

        // The pre-transform is still in force afterwards, and nothing is left saved.
        const gfx::AffineTransform ctm = rec->ctm();
        // A translation made after the scale is scaled too: (4, 2.5) at 0.9 puts the origin at
        // (3.6, 2.25).
        const Point origin = c.form == Form::translateThenScale ? Point{c.tx, c.ty}
                                                                : Point{c.scale * c.tx, c.scale * c.ty};
        expectPointNear(ctm.apply({0, 0}), origin);
        // One point fixes only the shift; the second, 10 units away on both axes, shows the scale
        // as well.
        expectPointNear(ctm.apply({10, 10}), {origin.x + 10 * c.scale, origin.y + 10 * c.scale});
        EXPECT_EQ(rec->gStateDepth(), 0);

        const Color expected = c.greyBright ? greyBright->resolved() : kWhite;
        for (const auto& op : ops) {
            if (op.op == Op::fill) { EXPECT_EQ(op.fillColor, expected); }
            if (op.op == Op::stroke) { EXPECT_EQ(op.strokeColor, expected); }
        }
        EXPECT_EQ(rec->strokeColor(), expected);
    }
}

TEST(WhiteBalancePickerIcons, PresetsDialFiguresAndScaling) {
    // Side 80 doubles every coordinate, and the tolerance with it, but not the line width: the
    // ring's left edge goes from 7 to 14 while the stroke stays 2.
    for (const double side : {40.0, 80.0}) {
        SCOPED_TRACE(side);
        const double k = side / 40;  // every point is a free fraction of the frame
        const auto rec = record(drawPreviewButtonWhiteBalancePresetsIcon, {0, 0, side, side});
        const auto strokes = rec->operations(Op::stroke);
        const auto fills = rec->operations(Op::fill);
        ASSERT_EQ(strokes.size(), 1u);
        ASSERT_EQ(fills.size(), 1u);

        const Path& ring = strokes[0].path;
        EXPECT_EQ(ring.lineWidth, 2);  // before the pre-transform's scale, whatever the frame
        EXPECT_EQ(ring.lineCapStyle, gfx::LineCap::round);
        ASSERT_EQ(ring.elements().size(), 11u);
        EXPECT_EQ(ring.elements().back().type, PathElementType::curveTo);  // open
        // x 7 to 33, top at 8, both ends at y 29.9.
        expectRectNear(ring.bounds(), {7 * k, 8 * k, 26 * k, 21.8996 * k}, 1e-3 * k);
        expectPointNear(ring.elements().front().endPoint(), {29.1924 * k, 29.8996 * k}, 1e-3 * k);
        expectPointNear(ring.elements().back().endPoint(), {10.8076 * k, 29.8996 * k}, 1e-3 * k);

        const Path& knob = fills[0].path;
        // Under the nonzero rule the slot is a hole only if it winds against the disc. The checks
        // here do not show the winding; the next test samples the slot's pixels.
        EXPECT_FALSE(knob.usesEvenOddFillRule);
        EXPECT_EQ(knob.subpathCount(), 2u);
        // Disc of radius 8 about (20, 21); the slot 2.5 wide from y 15 to 21.
        expectRectNear(knob.bounds(), {12 * k, 13 * k, 16 * k, 16 * k}, 1e-3 * k);
        // The slot is subpath 0 and is centred on x 20: 18.75 plus half of 2.5.
        expectRectNear(subpaths(knob).at(0).bounds(), {18.75 * k, 15 * k, 2.5 * k, 6 * k},
                       1e-3 * k);
    }
}

TEST(WhiteBalancePickerIcons, PresetsDialSlotIsAHoleInTheDiscAndTheRingIsOpenBelow) {
    // The preview dial lands at (5.6, 3.6) + 0.86 · p.
    const Rendering image{renderIcon({40, 40}, 3, drawPreviewButtonWhiteBalancePresetsIcon),
                          {5.6, 3.6}, 0.86};
    // Takes points in the dial's own coordinates. The offset is 0.14 and 0.09 of the 40 point
    // side, so (20, 18) lands at 5.6 + 17.2 = 22.8 across and 3.6 + 15.48 = 19.08 down.
    auto alphaAt = [&](Point p) { return image.at(p).a; };
    EXPECT_EQ(alphaAt({20, 18}), 0);       // slot
    EXPECT_EQ(alphaAt({20, 25}), 255);     // disc below the slot
    EXPECT_EQ(alphaAt({15, 21}), 255);     // disc beside it
    EXPECT_EQ(alphaAt({20, 8}), 255);      // ring at the top
    EXPECT_EQ(alphaAt({7, 20.8}), 255);    // ring at the left
    // A closed ring of radius 13 about (20, 21) would pass y 34, and its 2 wide stroke would cover
    // this point.
    EXPECT_EQ(alphaAt({20, 33.6}), 0);     // the gap at the bottom
    EXPECT_EQ(alphaAt({20, 11}), 0);       // between ring and disc
}

TEST(WhiteBalancePickerIcons, EyedropperKeepsItsSizeAndFollowsTheFrame) {
    struct Case {
        Rect frame;
        Point group;  // G's top-left corner
    };
    // Eight points more frame move the group by 4, half the growth, so it keeps its offset from
    // the centre. The frame shifted by 0.5 gives 9.96, with no rounding to whole points.
    const Case cases[] = {
        {{0, 0, 40, 40}, {9.46, 10.5}},
        {{0, 0, 48, 48}, {13.46, 14.5}},
        {{0.5, 0, 40, 40}, {9.96, 10.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const auto rec = record(drawControlStripWhiteBalanceManualIcon, c.frame);
        const auto& ops = rec->operations();
        const auto fills = rec->operations(Op::fill);
        const auto strokes = rec->operations(Op::stroke);
        // Paint order gives the indexes used below: fill 0 is the bulb and fill 1 the collar,
        // stroke 0 the bulb's outline and stroke 1 the tube.
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_EQ(strokes.size(), 2u);

        // Bulb: filled, then the same outline stroked 1 wide.
        const Path& bulb = fills[0].path;
        EXPECT_EQ(bulb.elements().size(), 8u);           // one closed outline, nothing after it
        EXPECT_EQ(fills[1].path.elements().size(), 10u);
        EXPECT_EQ(fills[1].path.subpathCount(), 1u);
        EXPECT_EQ(strokes[0].path.elements(), bulb.elements());
        EXPECT_EQ(strokes[0].path.lineWidth, 1);
        // Path points are recorded before the transform, as fractions of a 19.66 by 19.65 group:
        // in the first case the bulb starts at 9.46 + 18.37 = 27.83 across.
        expectPointNear(bulb.elements()[0].endPoint(),
                        {c.group.x + 0.93424 * 19.66, c.group.y + 0.02981 * 19.65});
        // Collar: filled only.
        expectPointNear(fills[1].path.elements()[0].endPoint(),
                        {c.group.x + 0.46666 * 19.66, c.group.y + 0.20973 * 19.65});

        // Tube: inside save/restore, under a second translation, in absolute points.
        const Path& tube = strokes[1].path;
        EXPECT_EQ(tube.lineWidth, 2);
        EXPECT_EQ(tube.lineCapStyle, gfx::LineCap::square);
        EXPECT_EQ(tube.lineJoinStyle, gfx::LineJoin::round);
        ASSERT_EQ(tube.elements().size(), 5u);
        expectPointNear(tube.elements()[0].endPoint(), {7.78, 0});
        expectPointNear(tube.elements()[4].endPoint(), {10.61, 2.83});
        // The tube's translation lives in one saved state, so the closing restore must drop it and
        // leave only the pre-transform.
        EXPECT_EQ(strokes[1].depth, 1);
        // Carries the tube's origin through the pre-transform: in the first case (10.01, 19.00)
        // becomes 2.8 + 0.86 · 10.01 = 11.41 across and 2 + 0.86 · 19.00 = 18.34 down.
        const gfx::AffineTransform pre = gfx::AffineTransform::translation(0.07 * c.frame.width(),
                                                                           0.05 * c.frame.height())
                                             .scaled(0.86, 0.86);
        const Point tubeOrigin{c.group.x + 0.0278 * 19.66, c.group.y + 0.43256 * 19.65};
        expectPointNear(strokes[1].ctm.apply({0, 0}), pre.apply(tubeOrigin));
        EXPECT_EQ(ops.back().op, Op::restore);
        expectPointNear(rec->ctm().apply({0, 0}), pre.apply({0, 0}));
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
    // The picture does not grow with the frame.
    const auto small = record([] { drawPreviewButtonWhiteBalanceManualIcon({0, 0, 40, 40}); });
    const auto large = record([] { drawPreviewButtonWhiteBalanceManualIcon({0, 0, 48, 48}); });
    const Rect a = small->operations(Op::fill)[0].path.bounds();
    const Rect b = large->operations(Op::fill)[0].path.bounds();
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}

TEST(WhiteBalancePickerIcons, CheckMarkArmsAndCrossBand) {
    const auto check = record([] { drawControlStripManualWhiteBalanceSetIcon({0, 0, 40, 40}, 3); });
    ASSERT_EQ(check->operations(Op::fill).size(), 0u);
    const auto strokes = check->operations(Op::stroke);
    ASSERT_EQ(strokes.size(), 1u);
    const Path& arms = strokes[0].path;
    EXPECT_EQ(arms.lineWidth, 3);
    EXPECT_EQ(arms.lineJoinStyle, gfx::LineJoin::round);
    // Each arm goes out and back: (10.5, 19) to (17.5, 26) and home, then (29.5, 14) to (17.5, 26)
    // and home, so both meet at (17.5, 26).
    const Point expected[] = {{10.5, 19}, {17.5, 26}, {10.5, 19}, {29.5, 14}, {17.5, 26}, {29.5, 14}};
    std::vector<Point> points;
    int closes = 0;
    for (const auto& e : arms.elements()) {
        if (e.type == PathElementType::closeSubpath) ++closes;
        else points.push_back(e.endPoint());
    }
    EXPECT_EQ(closes, 2);
    ASSERT_EQ(points.size(), std::size(expected));
    for (std::size_t i = 0; i < points.size(); ++i) expectPointNear(points[i], expected[i]);

    struct Case {
        double side, low, high;
    };
    // Side 44 tells whole-point ends from freely scaled ones: 14 and 26 times 1.1 would be 15.4
    // and 28.6, while 15 and 29 are expected.
    for (const Case& c : {Case{40, 14, 26}, Case{44, 15, 29}}) {
        SCOPED_TRACE(c.side);
        const auto cross = record([&] { drawPreviewButtonManualWhiteBalanceCancelIcon({0, 0, c.side, c.side}, 2.5); });
        const auto bars = cross->operations(Op::stroke);
        ASSERT_EQ(bars.size(), 2u);
        for (const auto& bar : bars) {
            EXPECT_EQ(bar.path.lineWidth, 2.5);
            EXPECT_EQ(bar.path.lineJoinStyle, gfx::LineJoin::round);
        }
        // Bounds fit either diagonal, so the second bar is checked by its end points, from top
        // right to bottom left.
        expectRectNear(bars[0].path.bounds(), {c.low, c.low, c.high - c.low, c.high - c.low});
        expectPointNear(bars[1].path.elements()[0].endPoint(), {c.high, c.low});
        expectPointNear(bars[1].path.elements()[1].endPoint(), {c.low, c.high});
    }
}

TEST(WhiteBalancePickerIcons, MissingGreyBrightStopsOnlyTheStripRoutinesThatUseIt) {
    WithoutCatalogColor guard("GreyBright");
    const Rect box{0, 0, 40, 40};
    for (const TransformCase& c : transformCases()) {
        SCOPED_TRACE(c.name);
        const auto rec = record(c.draw, box);
        // The three grey rows can leave the recording empty only if they look the colour up before
        // their first transform; the other seven must still stroke.
        if (c.greyBright) {
            EXPECT_TRUE(rec->operations().empty());  // not even the pre-transform
        } else {
            EXPECT_FALSE(rec->operations(Op::stroke).empty());
        }
    }
}

TEST(WhiteBalancePickerIcons, WithoutAContextNothingHappens) {
    // A context left current by other code would receive these drawings and the test would prove
    // nothing, so its absence is checked first.
    ASSERT_EQ(gfx::currentContext(), nullptr);
    for (const TransformCase& c : transformCases()) c.draw({0, 0, 40, 40});
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(WhiteBalancePickerIcons, FamilyTableListsEveryRoutine) {
    const auto icons = artwork::whiteBalancePickerIcons();
    const auto cases = transformCases();
    ASSERT_EQ(icons.size(), cases.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        EXPECT_EQ(icons[i].designSize, (gfx::Size{40, 40}));
        expectSameDrawing(*record(icons[i].draw, {0, 0, 40, 40}),
                          *record(cases[i].draw, {0, 0, 40, 40}));
    }
    // Names are checked only at the two ends of the table; between them the drawings tell the rows
    // apart.
    EXPECT_EQ(icons.front().name, "drawControlStripWhiteBalancePresetsIcon");
    EXPECT_EQ(icons.back().name, "drawPreviewButtonManualWhiteBalanceCancelIcon");
}

TEST(WhiteBalancePickerIcons, WritesEachIconAt3x) {
    writeIconImages("white-balance-picker-icons", artwork::whiteBalancePickerIcons(), kSheetGround);
}

}  // namespace
}  // namespace white_balance_picker_icons_tests
