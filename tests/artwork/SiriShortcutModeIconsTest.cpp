#include "artwork/SiriShortcutModeIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace siri_shortcut_mode_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Point;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kOrange(1, 0.5, 0, 1);
const Color kTint(0.9, 0.5, 0.1, 1);
const Color kGrey(0.6, 0.6, 0.6, 1);
const Color kDarkGrey(0.3, 0.3, 0.3, 1);  // Grey blended halfway toward black
const Color kWhite(1, 1, 1, 1);
const Color kGround(0, 0, 1, 1);

class SiriShortcutModeIconsTest : public CatalogColoursTest {
protected:
    SiriShortcutModeIconsTest()
        : CatalogColoursTest({{"Orange", kOrange}, {"Tint", kTint}, {"Grey", kGrey}}) {}
};

TEST_F(SiriShortcutModeIconsTest, PrivacySwitchesAreCapsulesWithRoundHoles) {
    // 32 points: B is (6, 5, 20, 22); the capsules run from y 5 to 15 and 17 to 27 with ends of
    // radius 5, the knob holes are circles of radius 4 about (21, 10) and (11, 22).
    const auto rec = record(drawSettingsSiriPrivacySettingsIcon, {0, 0, 32, 32});
    expectPaintedShapes(*rec, {{Op::fill, Rect{6, 5, 20, 10}, kWhite}, {Op::fill, Rect{6, 17, 20, 10}, kWhite}});
    const auto painted = paintedShapes(*rec);
    const Rect knobs[] = {{17, 6, 8, 8}, {7, 18, 8, 8}};
    for (int i = 0; i < 2; ++i) {
        const auto parts = subpaths(painted[i].path);
        ASSERT_EQ(parts.size(), 2u);
        expectRectNear(parts[0].bounds(), knobs[i], 1e-3);
        EXPECT_FALSE(painted[i].path.usesEvenOddFillRule);
        // The knob's on-curve points lie on its circle.
        for (const auto& e : parts[0].elements()) {
            if (e.type == gfx::PathElementType::closeSubpath) continue;
            const Point p = e.endPoint();
            EXPECT_NEAR(std::hypot(p.x - knobs[i].midX(), p.y - knobs[i].midY()), 4, 1.5e-3);
        }
    }
    // The knobs run against their capsules, so they stay unpainted under the non-zero rule.
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsSiriPrivacySettingsIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(21, 10), kGround, 10));
    EXPECT_TRUE(pixelNear(image.at(11, 22), kGround, 10));
    EXPECT_TRUE(pixelNear(image.at(11, 10), kWhite, 10));
    EXPECT_TRUE(pixelNear(image.at(21, 22), kWhite, 10));

    // A wider frame stretches the holes into ellipses 12 by 8.
    const auto wide = paintedShapes(*record(drawSettingsSiriPrivacySettingsIcon, {0, 0, 48, 32}));
    expectRectNear(wide[0].path.bounds(), {9, 5, 30, 10}, 1e-3);
    expectRectNear(subpaths(wide[0].path)[0].bounds(), {25.5, 6, 12, 8}, 1e-3);
}

// Every quarter of the knobs and the capsules' ends that is one curve has its controls on the
// tangents, 0.5523 of the half-axis from its ends; the knobs' other quarter is two given curves.
TEST_F(SiriShortcutModeIconsTest, SwitchesAreQuarterArcsOfTheirHalfAxes) {
    // 32 points: B is (6, 5, 20, 22).
    const auto painted = paintedShapes(*record(drawSettingsSiriPrivacySettingsIcon, {0, 0, 32, 32}));
    ASSERT_EQ(painted.size(), 2u);
    auto b = [](double fx, double fy) { return Point{6 + 20 * fx, 5 + 22 * fy}; };
    // The upper knob's two-curve quarter comes first, the lower knob's last.
    const Point twoCurves[2][6] = {
        {b(0.69035, 0.04545), b(0.63679, 0.0692), b(0.60015, 0.10686), b(0.56894, 0.13893), b(0.55, 0.18109),
         b(0.55, 0.22727)},
        {b(0.45, 0.69301), b(0.39357, 0.62528), b(0.31505, 0.60074), b(0.29466, 0.59437), b(0.27277, 0.59091),
         b(0.25, 0.59091)},
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "upper" : "lower");
        const auto parts = subpaths(painted[i].path);
        ASSERT_EQ(parts.size(), 2u);
        // The knob: move, five curves, close; the split quarter is its first two curves in the
        // upper switch and its last two in the lower one.
        const auto& knob = parts[0].elements();
        ASSERT_EQ(knob.size(), 7u);
        const std::size_t firstArc = i == 0 ? 3 : 1;
        int arcs = 0;
        for (std::size_t k = firstArc; k < firstArc + 3; ++k, ++arcs) expectQuarterArc(knob[k - 1].endPoint(), knob[k]);
        const auto& capsule = parts[1].elements();
        for (std::size_t k = 1; k < capsule.size(); ++k)
            if (capsule[k].type == gfx::PathElementType::curveTo) {
                expectQuarterArc(capsule[k - 1].endPoint(), capsule[k]);
                ++arcs;
            }
        EXPECT_EQ(arcs, 3 + 4);  // three of the knob's quarters, the capsule's four corners
        expectPointsInOrder(painted[i].path, std::vector<Point>(std::begin(twoCurves[i]), std::end(twoCurves[i])));
    }
}

TEST_F(SiriShortcutModeIconsTest, PlusAndCheckmarkStrokesTurnBackWithRoundEnds) {
    const auto plus = record(drawSettingsSiriAddIcon, {0, 0, 32, 32});
    expectPaintedShapes(*plus, {{Op::stroke, Rect{10.5, 16, 11, 0}, kTint, 2}, {Op::stroke, Rect{16, 10.5, 0, 11}, kTint, 2}});
    const auto check = record(drawSettingsSiriCheckmarkIcon, {0, 0, 32, 32});
    expectPaintedShapes(*check, {{Op::fill, Rect{5, 5, 22, 22}, Color(0.3, 0.15, 0, 1)},
                                 {Op::stroke, Rect{10.5, 12.5, 10.5, 7.5}, kOrange, 2}});
    for (const auto& op : {paintedShapes(*plus)[0], paintedShapes(*plus)[1], paintedShapes(*check)[1]}) {
        EXPECT_EQ(op.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(op.path.elements().back().type, gfx::PathElementType::closeSubpath);
    }
    // The plus's ends are half circles of radius 1 beyond its points.
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsSiriAddIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(9.8, 16), kTint, 40));
    EXPECT_TRUE(pixelNear(image.at(9.2, 16), kGround, 10));
}

TEST_F(SiriShortcutModeIconsTest, PhotographFigures) {
    struct Case {
        Rect frame, border, sun, head;
    };
    const Case cases[] = {
        {{0, 0, 32, 32}, {4.5, 6.5, 23, 19}, {18.5, 9.5, 6, 6}, {9.5, 8.5, 2.5, 2.5}},
        // The head's edges are rounded one by one, so its size jumps with the frame's.
        {{0, 0, 30, 30}, {4.5, 6.5, 21, 17}, {17.5, 9.5, 5, 5}, {9.5, 8.5, 1.5, 1.5}},
        // Only the offsets are rounded: G is (4.5, 4.25, 24, 24).
        {{0.5, 0.25, 32, 32}, {5, 6.75, 23, 19}, {19, 9.75, 6, 6}, {10, 8.75, 2.5, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame.width() + c.frame.minX());
        const auto rec = record(drawSettingsSiriSingleShotIcon, c.frame);
        expectPaintedShapes(*rec, {{Op::stroke, c.border, kGrey, 1},
                                   {Op::stroke, std::nullopt, kDarkGrey, 1},
                                   {Op::fill, c.sun, kGrey},
                                   {Op::fill, std::nullopt, kGrey},
                                   {Op::fill, c.head, kGrey}});
        EXPECT_NEAR(cornerRadius(paintedShapes(*rec)[0].path), 3, 1e-9);
    }
    // The person's limbs stand apart: slits between the arms and the body and between the legs.
    // G is (4, 4, 24, 24).
    const Rendering image{renderIcon({32, 32}, 6, drawSettingsSiriSingleShotIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(4 + 0.2083 * 24, 4 + 0.45 * 24), kGround, 20));    // left slit
    EXPECT_TRUE(pixelNear(image.at(4 + 0.2833 * 24, 4 + 0.7 * 24), kGround, 20));     // between the legs
    EXPECT_TRUE(pixelNear(image.at(4 + 0.2833 * 24, 4 + 0.45 * 24), kGrey, 20));      // the body
    EXPECT_TRUE(pixelNear(image.at(4 + 0.17 * 24, 4 + 0.45 * 24), kGrey, 20));        // the left arm
}

// The person's outline in G (4, 4, 24, 24): from the left arm's lower inner corner round the arm,
// the bar's rounded corners, the right arm, into the body and round both legs; each limb's round
// end a curve whose controls are its lower corners moved down to 0.54575 (arms) or 0.8145 (legs).
TEST_F(SiriShortcutModeIconsTest, ThePersonFollowsItsOutline) {
    const auto painted = paintedShapes(*record(drawSettingsSiriSingleShotIcon, {0, 0, 32, 32}));
    ASSERT_EQ(painted.size(), 5u);
    const gfx::Path& person = painted[3].path;
    auto g = [](double fx, double fy) { return Point{4 + 24 * fx, 4 + 24 * fy}; };
    expectPointsInOrder(person,
                        {g(0.19583, 0.5125), g(0.19583, 0.54575), g(0.14583, 0.54575), g(0.14583, 0.5125),
                         g(0.14583, 0.3625), g(0.14583, 0.335), g(0.16833, 0.3125), g(0.19583, 0.3125),
                         g(0.37083, 0.3125), g(0.39833, 0.3125), g(0.42083, 0.335), g(0.42083, 0.3625),
                         g(0.42083, 0.5125), g(0.42083, 0.54575), g(0.37083, 0.54575), g(0.37083, 0.5125),
                         g(0.37083, 0.3875), g(0.34583, 0.3875), g(0.34583, 0.78125), g(0.34583, 0.8145),
                         g(0.29583, 0.8145), g(0.29583, 0.78125), g(0.29583, 0.54792), g(0.27083, 0.54792),
                         g(0.27083, 0.78125), g(0.27083, 0.8145), g(0.22083, 0.8145), g(0.22083, 0.78125),
                         g(0.22083, 0.3875), g(0.19583, 0.3875), g(0.19583, 0.5125)},
                        1e-6 * 24);
    // Nothing else lies on the outline: six curves, the rest straight, one subpath, no stroke.
    int curves = 0, lines = 0;
    for (const auto& e : person.elements()) {
        curves += e.type == gfx::PathElementType::curveTo;
        lines += e.type == gfx::PathElementType::lineTo;
    }
    EXPECT_EQ(curves, 6);
    EXPECT_EQ(lines, 12);
    EXPECT_EQ(subpaths(person).size(), 1u);
    EXPECT_EQ(painted[3].op, Op::fill);
}

TEST_F(SiriShortcutModeIconsTest, DualPhotoBracketsDividerAndPeak) {
    const auto rec = record(drawSettingsSiriDualPhotoModeIcon, {0, 0, 32, 32});
    // G is (4, 4, 24, 24): brackets over 0.02083 ... 0.39583 and 0.60417 ... 0.97917 across, the
    // divider (15.5, 4, 1, 24).
    expectPaintedShapes(*rec, {{Op::stroke, Rect{4.5, 6.5, 9, 19}, kGrey, 1},
                               {Op::stroke, Rect{18.5, 6.5, 9, 19}, kGrey, 1},
                               {Op::fill, Rect{15.5, 4, 1, 24}, kGrey},
                               {Op::stroke, Rect{18, 17.5, 7, 4}, kDarkGrey, 1},
                               {Op::fill, Rect{18.5, 9.5, 6, 6}, kGrey},
                               {Op::fill, std::nullopt, kGrey},
                               {Op::fill, Rect{9.5, 8.5, 2.5, 2.5}, kGrey}});
    const auto painted = paintedShapes(*rec);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(painted[i].path.lineCapStyle, gfx::LineCap::round);
        for (const auto& e : painted[i].path.elements()) EXPECT_NE(e.type, gfx::PathElementType::closeSubpath);
    }
    // The right bracket is the left one turned half a turn: it starts at (0.60417, 0.10417).
    expectPointNear(painted[1].path.elements()[0].points[0], {4 + 0.60417 * 24, 4 + 0.10417 * 24}, 1e-9);
    EXPECT_NEAR(cornerRadius(painted[2].path), 0.5, 1e-9);
}

TEST_F(SiriShortcutModeIconsTest, CubeAndFlower) {
    // B is (4.5, 4.5, 23, 23): the hexagon's corners at (16, 4.5) and (16, 27.5).
    const auto cube = record(drawSettingsSiriDepthModeIcon, {0, 0, 32, 32});
    const Rect hexagon{4.5 + 0.06699 * 23, 4.5, 0.86602 * 23, 23};
    expectPaintedShapes(*cube, {{Op::fill, hexagon, kDarkGrey},
                                {Op::stroke, hexagon, kGrey, 1},
                                {Op::stroke, Rect{4.5 + 0.10435 * 23, 4.5 + 0.27174 * 23, 0.7913 * 23, 0.69565 * 23}, kGrey, 1}});
    expectPointNear(paintedShapes(*cube)[0].path.elements()[0].points[0], {16, 4.5});
    expectPointNear(paintedShapes(*cube)[0].path.elements()[3].points[0], {16, 27.5});

    // G is (4, 4, 24, 24): eight petals in two paths of four; the upright ones fill the cross
    // from 0.02083 to 0.97917 of G.
    const auto flower = record(drawSettingsSiriShowLastPhotoIcon, {0, 0, 32, 32});
    const double far = 4 + 0.97917 * 24, near = 4 + 0.02083 * 24;
    expectPaintedShapes(*flower, {{Op::stroke, std::nullopt, kGrey, 1},
                                  {Op::stroke, Rect{near, near, far - near, far - near}, kGrey, 1}});
    const auto diagonal = subpaths(paintedShapes(*flower)[0].path);
    ASSERT_EQ(diagonal.size(), 4u);
    // Upper right, lower right, lower left, upper left: each turned a quarter from the last.
    const Point tips[] = {{0.82743, 0.17204}, {0.82796, 0.82743}, {0.17257, 0.82796}, {0.17204, 0.17257}};
    for (int i = 0; i < 4; ++i)
        expectPointNear(diagonal[i].elements()[1].endPoint(), {4 + tips[i].x * 24, 4 + tips[i].y * 24}, 1e-3);
}

TEST_F(SiriShortcutModeIconsTest, DarkGreyFollowsGreysAlpha) {
    gfx::ColorCatalog::shared().set("Grey", Color(0.6, 0.6, 0.6, 0.6));
    const auto painted = paintedShapes(*record(drawSettingsSiriDepthModeIcon, {0, 0, 32, 32}));
    ASSERT_FALSE(painted.empty());
    expectColor(painted[0].fillColor, 0.3, 0.3, 0.3, 0.8);
}

TEST_F(SiriShortcutModeIconsTest, NothingIsDrawnWithoutItsColourAContextOrRoom) {
    const std::pair<const char*, Draw> icons[] = {{"Tint", drawSettingsSiriAddIcon},
                                                  {"Orange", drawSettingsSiriCheckmarkIcon},
                                                  {"Grey", drawSettingsSiriSingleShotIcon},
                                                  {"Grey", drawSettingsSiriDepthModeIcon},
                                                  {"Grey", drawSettingsSiriDualPhotoModeIcon},
                                                  {"Grey", drawSettingsSiriShowLastPhotoIcon}};
    for (const auto& [colour, draw] : icons) {
        EXPECT_TRUE(recordWithout(colour, [&] { draw({0, 0, 32, 32}); })->operations().empty()) << colour;
        EXPECT_TRUE(record(draw, {0, 0, 32, 0})->operations().empty());
        draw({0, 0, 32, 32});
    }
    // The switches use no catalogue colour.
    EXPECT_FALSE(recordWithout("Grey", [] { drawSettingsSiriPrivacySettingsIcon({0, 0, 32, 32}); })->operations().empty());
    drawSettingsSiriPrivacySettingsIcon({0, 0, 32, 32});
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SiriShortcutModeIconsTest, WritesEachIconAt3x) {
    writeIconImages("siri-shortcut-mode-icons", artwork::siriShortcutModeIcons(), kSheetGround);
}

}  // namespace
}  // namespace siri_shortcut_mode_icons_tests
