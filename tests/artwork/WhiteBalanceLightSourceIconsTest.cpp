#include "artwork/WhiteBalanceLightSourceIcons.h"

#include "platform/gfx/Path.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace white_balance_light_source_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::PathElementType;
using gfx::Point;
using gfx::Rect;
using Routine = void (*)(const Rect&);

struct Twins {
    const char* picture;
    Routine strip;
    Routine preview;
    bool offsetYFromHeight;
};

const Twins kTwins[] = {
    {"tungsten", drawControlStripWhiteBalanceTungstenIcon, drawPreviewButtonWhiteBalanceTungstenIcon, true},
    {"fluorescent", drawControlStripWhiteBalanceFlourescentIcon, drawPreviewButtonWhiteBalanceFlourescentIcon, false},
    {"daylight", drawControlStripWhiteBalanceDaylightIcon, drawPreviewButtonWhiteBalanceDaylightIcon, false},
    {"cloudy", drawControlStripWhiteBalanceCloudyIcon, drawPreviewButtonWhiteBalanceCloudyIcon, false},
    {"shade", drawControlStripWhiteBalanceShadeIcon, drawPreviewButtonWhiteBalanceShadeIcon, false},
};

TEST(WhiteBalanceLightSourceIcons, TwinsScaleThenTranslateAndPaintTheSameShapesInOrange) {
    const std::optional<Color> orange = Color::named("Orange");
    ASSERT_TRUE(orange);
    const Rect frame{3, 5, 40, 50};  // not square: shows which dimension feeds the y offset
    for (const Twins& twins : kTwins) {
        SCOPED_TRACE(twins.picture);
        const auto strip = record(twins.strip, frame);
        const auto preview = record(twins.preview, frame);
        for (const auto& rec : {strip, preview}) {
            const auto& ops = rec->operations();
            ASSERT_GE(ops.size(), 3u);
            EXPECT_EQ(ops[0].op, Op::scale);
            EXPECT_DOUBLE_EQ(ops[0].x, 0.9);
            EXPECT_DOUBLE_EQ(ops[0].y, 0.9);
            EXPECT_EQ(ops[1].op, Op::translate);
            EXPECT_DOUBLE_EQ(ops[1].x, 2);
            EXPECT_DOUBLE_EQ(ops[1].y, twins.offsetYFromHeight ? 2.5 : 2);
            const double ty = twins.offsetYFromHeight ? 2.5 : 2;
            expectPointNear(rec->ctm().apply({10, 10}), {0.9 * 12, 0.9 * (10 + ty)});
            EXPECT_EQ(rec->gStateDepth(), 0);
            for (const auto& op : ops) {
                if (op.op == Op::fill) { EXPECT_EQ(op.fillColor, orange->resolved()); }
                if (op.op == Op::stroke) { EXPECT_EQ(op.strokeColor, orange->resolved()); }
            }
            EXPECT_EQ(rec->fillColor(), orange->resolved());
        }
        expectSameDrawing(*strip, *preview);
    }
}

TEST(WhiteBalanceLightSourceIcons, ShapeFiguresInTheOwnersBox) {
    const Rect box{0, 0, 40, 40};
    struct Expected {
        Op op;
        Rect bounds;
        double lineWidth = 0;  // strokes only
    };
    struct Case {
        const char* picture;
        Routine draw;
        std::vector<Expected> shapes;
    };
    const double crossbar = 8 + 0.3913 * 23;
    const Case cases[] = {
        {"tungsten", drawPreviewButtonWhiteBalanceTungstenIcon,
         {{Op::fill, {17, 8, 6, 4}},
          {Op::fill, {12.5, 14, 15, 18}}}},   // glass from 0.25 to 1 of G (12.5, 8, 15, 24)
        {"fluorescent", drawPreviewButtonWhiteBalanceFlourescentIcon,
         {{Op::fill, {17, 8, 6, 4}},
          {Op::fill, {15, 12, 10, 2}},
          {Op::stroke, {17.5, crossbar, 5, 31 - crossbar}, 2}}},
        {"daylight", drawPreviewButtonWhiteBalanceDaylightIcon,
         {{Op::fill, {15, 15, 10, 10}},
          {Op::stroke, {15, 15, 10, 10}, 1},
          {Op::stroke, {9, 9, 22, 22}, 2}}},
        {"cloudy", drawPreviewButtonWhiteBalanceCloudyIcon,
         {{Op::fill, {12, 24, 15, 4.5}},
          {Op::fill, {12, 11.5, 16, 16}},
          {Op::fill, {21.5, 17.5, 11, 11}},
          {Op::fill, {7.5, 19.5, 9, 9}}}},
        {"shade", drawPreviewButtonWhiteBalanceShadeIcon,
         {{Op::fill, {8, 11, 27 * 0.66667, 19 * 0.94737}},
          {Op::stroke, {8, 11, 27 * 0.66667, 19 * 0.94737}, 2},
          {Op::fill, {12.5, 28, 2, 2}},
          {Op::fill, {19.5, 28, 2, 2}},
          {Op::stroke, {8 + 27 * 0.75926, 11 + 19 * 0.60526, 27 * 0.24074, 19 * 0.34211}, 2},
          {Op::stroke, {8 + 27 * 0.7037, 11 + 19 * 0.78947, 27 * 0.11111, 19 * 0.1579}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto rec = record(c.draw, box);
        const auto shapes = paints(*rec);
        ASSERT_EQ(shapes.size(), c.shapes.size());
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(shapes[i].op, c.shapes[i].op);
            expectRectNear(shapes[i].path.bounds(), c.shapes[i].bounds, 1e-3);
            if (c.shapes[i].op == Op::stroke) { EXPECT_EQ(shapes[i].path.lineWidth, c.shapes[i].lineWidth); }
            EXPECT_FALSE(shapes[i].path.usesEvenOddFillRule);
        }
    }
}

// The tungsten glass in G (12.5, 8, 15, 24): the neck's sides, the shoulders meeting the width of
// G at 0.6875 (the left one through (0.22843, 0.42507)), the half-ellipse of the bottom with its
// controls, and the filament's slot and crossbar, in order round the outline.
TEST(WhiteBalanceLightSourceIcons, TungstenGlassPassesThroughItsPoints) {
    const auto rec = record(drawPreviewButtonWhiteBalanceTungstenIcon, {0, 0, 40, 40});
    const auto shapes = paints(*rec);
    ASSERT_EQ(shapes.size(), 2u);
    auto g = [](double fx, double fy) { return gfx::Point{12.5 + 15 * fx, 8 + 24 * fy}; };
    expectPointsInOrder(shapes[1].path,
                        {g(0.7, 0.25), g(0.7, 0.40102), g(1, 0.6875), g(1, 0.86009), g(0.77614, 1), g(0.5, 1),
                         g(0.22386, 1), g(0, 0.86009), g(0, 0.6875), g(0.22843, 0.42507), g(0.29999, 0.401), g(0.3, 0.25),
                         g(0.43333, 0.25), g(0.43333, 0.64583), g(0.3, 0.6875), g(0.7, 0.6875), g(0.56667, 0.64583),
                         g(0.56667, 0.25)});
}

TEST(WhiteBalanceLightSourceIcons, StrokeStylesAndOutlines) {
    const Rect box{0, 0, 40, 40};

    // Tungsten: the base rounds only its top corners; the glass is one closed outline.
    const auto tungsten = paints(*record(drawControlStripWhiteBalanceTungstenIcon, box));
    const Path& base = tungsten[0].path;
    EXPECT_TRUE(base.contains({17.2, 11.8}));    // bottom-left corner square
    EXPECT_FALSE(base.contains({17.2, 8.2}));    // top-left corner rounded away
    const Path& glass = tungsten[1].path;
    EXPECT_EQ(glass.subpathCount(), 1u);
    EXPECT_EQ(glass.elements().back().type, PathElementType::closeSubpath);
    expectPointNear(glass.elements()[0].endPoint(), {12.5 + 15 * 0.7, 14});

    // Fluorescent: the legs turn back on themselves, so round joins show at their feet.
    const auto fluorescent = paints(*record(drawControlStripWhiteBalanceFlourescentIcon, box));
    EXPECT_EQ(fluorescent[2].path.lineJoinStyle, gfx::LineJoin::round);
    EXPECT_EQ(fluorescent[2].path.lineCapStyle, gfx::LineCap::butt);

    // Daylight: eight closed rays with round joins, a top ray from 5/12 to 1/2 of G from centre.
    const auto daylight = paints(*record(drawControlStripWhiteBalanceDaylightIcon, box));
    const Path& rays = daylight[2].path;
    EXPECT_EQ(rays.subpathCount(), 8u);
    EXPECT_EQ(rays.lineJoinStyle, gfx::LineJoin::round);
    expectPointNear(rays.elements()[0].endPoint(), {20, 9 + 22 * 0.08333});
    expectPointNear(rays.elements()[1].endPoint(), {20, 9});

    // Shade: roof and walls are open subpaths, stroked with round caps and joins.
    const auto shade = paints(*record(drawControlStripWhiteBalanceShadeIcon, box));
    const Path& house = shade[1].path;
    EXPECT_EQ(house.subpathCount(), 2u);
    EXPECT_EQ(house.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(house.lineJoinStyle, gfx::LineJoin::round);
    for (const auto& e : house.elements()) EXPECT_NE(e.type, PathElementType::closeSubpath);
    EXPECT_EQ(shade[4].path.lineJoinStyle, gfx::LineJoin::round);
    expectPointNear(shade[4].path.elements()[0].endPoint(), {35, 11 + 19 * 0.94737});
}

TEST(WhiteBalanceLightSourceIcons, SnappingStepsInWholePoints) {
    // 44 x 44: the sun's group grows to 24 x 24 while its disc stays 10 x 10.
    const auto sun = paints(*record(drawControlStripWhiteBalanceDaylightIcon, {0, 0, 44, 44}));
    expectRectNear(sun[0].path.bounds(), {17, 17, 10, 10});
    expectRectNear(sun[2].path.bounds(), {10, 10, 24, 24});
    // A box at x = 0.5 puts the tungsten's half-point edges on whole points.
    const auto bulb = paints(*record(drawControlStripWhiteBalanceTungstenIcon, {0.5, 0, 40, 40}));
    expectRectNear(bulb[0].path.bounds(), {17.5, 8, 6, 4});
}

// Pixel probes at 3x: a point p of the routine lands at 0.9 · (p + 2) in the owner.
class LightSourcePixels : public ::testing::Test {
protected:
    static Rendering render(Routine draw) {
        return {renderIcon({40, 40}, 3, draw), {1.8, 1.8}, 0.9};
    }
    static int alphaAt(const Rendering& image, Point p) { return image.at(p).a; }
};

TEST_F(LightSourcePixels, TungstenFilamentAndBandStayOpen) {
    const Rendering image = render(drawPreviewButtonWhiteBalanceTungstenIcon);
    // G is (12.5, 8, 15, 24).
    EXPECT_EQ(alphaAt(image, {20, 10}), 255);     // base
    EXPECT_EQ(alphaAt(image, {20, 13}), 0);       // band between base and neck
    EXPECT_EQ(alphaAt(image, {20, 20}), 0);       // slot
    EXPECT_EQ(alphaAt(image, {17.6, 24.5}), 0);   // crossbar, left of the slot
    EXPECT_EQ(alphaAt(image, {22.4, 24.5}), 0);   // crossbar, right of the slot
    EXPECT_EQ(alphaAt(image, {17.5, 16}), 255);   // neck beside the slot
    EXPECT_EQ(alphaAt(image, {20, 29}), 255);     // glass under the filament
    EXPECT_EQ(alphaAt(image, {14, 24.5}), 255);   // glass beside the crossbar's end
}

TEST_F(LightSourcePixels, ShadeDoorwayIsOpenAndSlopesEndRound) {
    const Rendering image = render(drawPreviewButtonWhiteBalanceShadeIcon);
    // G is (8, 11, 27, 19).
    EXPECT_EQ(alphaAt(image, {17, 25}), 0);       // doorway
    EXPECT_EQ(alphaAt(image, {17, 16}), 255);     // roof
    EXPECT_EQ(alphaAt(image, {11.5, 24}), 255);   // left wall
    EXPECT_GT(alphaAt(image, {7.5, 20.6}), 128);  // the left eave's round cap
    EXPECT_EQ(alphaAt(image, {30, 20}), 0);       // between the house and the shadow strokes
}

TEST_F(LightSourcePixels, FluorescentLegsEndRound) {
    const Rendering image = render(drawPreviewButtonWhiteBalanceFlourescentIcon);
    // Legs at x 17.5 and 22.5 down to y 31; the turn-back rounds them 1 point further.
    EXPECT_EQ(alphaAt(image, {17.5, 30}), 255);
    EXPECT_GT(alphaAt(image, {17.5, 31.5}), 128);
    EXPECT_GT(alphaAt(image, {22.5, 31.5}), 128);
    EXPECT_EQ(alphaAt(image, {20, 28}), 0);       // between the legs
}

TEST_F(LightSourcePixels, SunRaysStandApartFromTheDisc) {
    const Rendering image = render(drawPreviewButtonWhiteBalanceDaylightIcon);
    EXPECT_EQ(alphaAt(image, {20, 20}), 255);     // disc
    EXPECT_EQ(alphaAt(image, {20, 12.5}), 0);     // between the disc and the top ray
    EXPECT_EQ(alphaAt(image, {20, 9.9}), 255);    // top ray
    EXPECT_EQ(alphaAt(image, {25, 10}), 0);       // between rays
}

TEST(WhiteBalanceLightSourceIcons, MissingOrangeDrawsNothingAndLeavesTheTransform) {
    WithoutCatalogColor guard("Orange");
    for (const Twins& twins : kTwins) {
        SCOPED_TRACE(twins.picture);
        EXPECT_TRUE(record(twins.strip, {0, 0, 40, 40})->operations().empty());
        EXPECT_TRUE(record(twins.preview, {0, 0, 40, 40})->operations().empty());
    }
}

TEST(WhiteBalanceLightSourceIcons, WithoutAContextNothingHappens) {
    ASSERT_EQ(gfx::currentContext(), nullptr);
    for (const Twins& twins : kTwins) {
        twins.strip({0, 0, 40, 40});
        twins.preview({0, 0, 40, 40});
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST(WhiteBalanceLightSourceIcons, FamilyTableListsEveryRoutine) {
    const auto icons = artwork::whiteBalanceLightSourceIcons();
    ASSERT_EQ(icons.size(), 2 * std::size(kTwins));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].name);
        EXPECT_EQ(icons[i].designSize, (gfx::Size{40, 40}));
        const Twins& twins = kTwins[i / 2];
        const Routine direct = i % 2 == 0 ? twins.strip : twins.preview;
        expectSameDrawing(*record(icons[i].draw, {0, 0, 40, 40}), *record(direct, {0, 0, 40, 40}));
        EXPECT_EQ(icons[i].name.find(i % 2 == 0 ? "drawControlStrip" : "drawPreviewButton"), 0u);
    }
}

TEST(WhiteBalanceLightSourceIcons, WritesEachIconAt3x) {
    writeIconImages("white-balance-light-source-icons", artwork::whiteBalanceLightSourceIcons(),
                    kSheetGround);
}

}  // namespace
}  // namespace white_balance_light_source_icons_tests
