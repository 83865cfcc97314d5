#include "artwork/SettingsAboutIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace settings_about_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

const Rect kFrame{0, 0, 64, 64};

Color tint() { return Color::named("Tint")->resolved(); }
Color tintDark() { return Color::named("Tint Dark")->resolved(); }

void drawFocusTrackingAt1(const Rect& frame) { drawSettingsFocusTrackingIcon(frame, 1); }

struct Named {
    const char* name;
    void (*draw)(const Rect&);
};

const Named kRoutines[] = {
    {"at sign", drawSettingsContactUsIcon},    {"compass", drawSettingsWebsiteIcon},
    {"about", drawSettingsAboutOrvelaIcon},    {"chip", drawSettingsDeviceInfoIcon},
    {"hand", drawSettingsHapticFeedbackIcon},  {"focus tracking", drawFocusTrackingAt1},
    {"cube", drawSettingsKeepDepthPhotoIcon},
};

double degreesOf(Point p, Point c) { return std::atan2(p.y - c.y, p.x - c.x) * 180 / std::numbers::pi; }

TEST(SettingsAboutIcons, FiguresAt64Points) {
    // The at sign's bowl, snapped across and on half points down, stroked in "Tint".
    const auto at = paints(*record(drawSettingsContactUsIcon, kFrame));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].path.lineCapStyle, gfx::LineCap::round);
    EXPECT_EQ(at[0].path.lineJoinStyle, gfx::LineJoin::miter);
    expectPointNear(at[0].path.elements()[0].endPoint(), {40, 22});
    expectPointNear(at[0].path.elements().back().endPoint(), {12 + 40 * 0.7778, 12 + 40 * 0.91579});
    expectRectNear(at[1].path.bounds(), {24, 21.5, 16, 22});
    EXPECT_NEAR(cornerRadius(at[1].path), 4, 1e-9);

    // The compass: the dial is the group; the hub sets the tones against each other.
    const auto compass = paints(*record(drawSettingsWebsiteIcon, kFrame));
    ASSERT_EQ(compass.size(), 5u);
    expectRectNear(compass[0].path.bounds(), {11.5, 11.5, 41, 41});
    EXPECT_EQ(compass[1].fillColor, tint());
    expectRectNear(compass[3].path.bounds(), {26, 26, 12, 12});
    EXPECT_EQ(compass[3].fillColor, tint());
    EXPECT_EQ(compass[4].strokeColor, tintDark());

    // The chip: four sides of pins, the body in the dark tone, the die outlined.
    const auto chip = paints(*record(drawSettingsDeviceInfoIcon, kFrame));
    ASSERT_EQ(chip.size(), 7u);
    for (int side = 0; side < 4; ++side) {
        EXPECT_TRUE(chip[side].path.usesEvenOddFillRule);
        EXPECT_EQ(chip[side].path.subpathCount(), 4u);
        EXPECT_EQ(chip[side].fillColor, tint());
    }
    expectRectNear(subpaths(chip[0].path)[0].bounds(), {11.5 + 41 * 0.2619, 11.5, 41 * 0.04762, 41 * 0.14286}, 1e-3);
    EXPECT_NEAR(chip[1].path.bounds().maxX(), 52.5, 1e-9);  // the right pins' tips on the edge
    expectRectNear(chip[4].path.bounds(), {15.5, 15.5, 33, 33});
    EXPECT_EQ(chip[4].fillColor, tintDark());
    EXPECT_EQ(chip[5].strokeColor, tintDark());
    expectRectNear(chip[6].path.bounds(), {21.5, 21.5, 21, 21});

    // Focus tracking's squares.
    const auto squares = paints(*record(drawFocusTrackingAt1, kFrame));
    expectRectNear(squares[0].path.bounds(), {12.5, 12.5, 39, 39});
    expectRectNear(squares[2].path.bounds(), {24.5, 24.5, 15, 15});

    // The cube's hexagon spans the group's height.
    const auto cube = paints(*record(drawSettingsKeepDepthPhotoIcon, kFrame));
    EXPECT_NEAR(cube[0].path.bounds().minY(), 8.5, 1e-9);
    EXPECT_NEAR(cube[0].path.bounds().maxY(), 55.5, 1e-9);
}

TEST(SettingsAboutIcons, AboutRingHasTwoGapsOnItsRight) {
    const auto ops = paints(*record(drawSettingsAboutOrvelaIcon, kFrame));
    ASSERT_EQ(ops.size(), 5u);
    const Point centre{32, 32};
    struct Arc {
        double from, to;  // degrees, clockwise on screen from the x axis
    };
    const Arc arcs[] = {{35, -35}, {55, 305}};
    for (int i = 0; i < 2; ++i) {
        const Path& arc = ops[i].path;
        EXPECT_EQ(arc.lineCapStyle, gfx::LineCap::round);
        EXPECT_EQ(ops[i].strokeColor, tint());
        const Point start = arc.elements().front().endPoint(), end = arc.elements().back().endPoint();
        EXPECT_NEAR(std::hypot(start.x - 32, start.y - 32), 20.5, 1e-9);
        EXPECT_NEAR(degreesOf(start, centre), arcs[i].from, 1e-6);
        EXPECT_NEAR(std::remainder(degreesOf(end, centre) - arcs[i].to, 360), 0, 1e-6);
    }
    // The short arc passes the rightmost point; the long one the bottom, the left and the top.
    expectRectNear(ops[0].path.bounds(), {32 + 20.5 * std::cos(35 * std::numbers::pi / 180), 32 - 20.5 * std::sin(35 * std::numbers::pi / 180),
                                          20.5 * (1 - std::cos(35 * std::numbers::pi / 180)), 2 * 20.5 * std::sin(35 * std::numbers::pi / 180)},
                   1e-6);
    EXPECT_NEAR(ops[1].path.bounds().minX(), 11.5, 1e-6);
    // The bars.
    for (int i = 0; i < 3; ++i) {
        expectRectNear(ops[2 + i].path.bounds(), {22.0 + 8 * i, 22, 4, 20});
        EXPECT_EQ(ops[2 + i].fillColor, tint());
    }
    // A frame that is not square keeps the ring a circle of the group's half width.
    const auto tall = paints(*record(drawSettingsAboutOrvelaIcon, {0, 0, 64, 128}));
    EXPECT_NEAR(tall[1].path.bounds().minX(), 11.5, 1e-6);
    EXPECT_NEAR(tall[1].path.bounds().height(), 41, 0.01);
    EXPECT_NEAR(tall[1].path.bounds().midY(), 64, 1e-6);
}

TEST(SettingsAboutIcons, HandGroupTapArcAndFingers) {
    expectRectNear(artwork::hapticFeedbackGroup(kFrame), {18.25, 7.5, 29.25, 45});
    const auto ops = paints(*record(drawSettingsHapticFeedbackIcon, kFrame));
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].fillColor, tintDark());
    EXPECT_EQ(ops[1].strokeColor, tint());
    EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::round);
    // The index finger's top is the hand's highest point; the palm reaches G's bottom.
    const Rect hand = ops[0].path.bounds();
    EXPECT_NEAR(hand.minY(), 7.5 + 45 * 0.13032, 1e-6);
    EXPECT_NEAR(hand.maxY(), 52.5, 1e-6);
    EXPECT_NEAR(hand.maxX(), 47.5, 1e-6);
    // The tap arc: radius 9 about (27.25, 16.5), from 30° below the horizontal on the left over
    // the top to 25° below it on the right, with round caps.
    const Path& arc = ops[2].path;
    EXPECT_EQ(arc.lineCapStyle, gfx::LineCap::round);
    const Point centre{27.25, 16.5};
    const Point start = arc.elements().front().endPoint(), end = arc.elements().back().endPoint();
    EXPECT_NEAR(std::hypot(start.x - centre.x, start.y - centre.y), 9, 1e-9);
    EXPECT_NEAR(degreesOf(start, centre), 150, 1e-6);
    EXPECT_NEAR(degreesOf(end, centre), 25, 1e-6);
    EXPECT_NEAR(arc.bounds().minY(), 7.5, 1e-3);
    // It keeps its radius in a frame that is not square: about the centre of its rectangle,
    // (18.25, 10.5, 18, 27) there.
    const auto tall = paints(*record(drawSettingsHapticFeedbackIcon, {0, 0, 64, 96}));
    const Point tallStart = tall[2].path.elements().front().endPoint();
    EXPECT_NEAR(std::hypot(tallStart.x - 27.25, tallStart.y - 24), 9, 1e-9);
}

TEST(SettingsAboutIcons, FocusTrackingLineWidthReachesTheOuterOutlineOnly) {
    const auto one = paints(*record(drawFocusTrackingAt1, kFrame));
    const auto two = paints(*record([](const Rect& f) { drawSettingsFocusTrackingIcon(f, 2); }, kFrame));
    ASSERT_EQ(one.size(), 3u);
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(one[1].lineWidth, 1);
    EXPECT_EQ(two[1].lineWidth, 2);
    EXPECT_NEAR(cornerRadius(two[0].path), 4, 1e-9);
    EXPECT_NEAR(cornerRadius(two[2].path), 1.5, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(one[i].path.elements(), two[i].path.elements());
}

class SettingsAboutIconsWithOrange : public CatalogColoursTest {
protected:
    SettingsAboutIconsWithOrange() : CatalogColoursTest({{"Orange", Color(1, 0.5, 0, 0.6)}}) {}
};

TEST_F(SettingsAboutIconsWithOrange, CubeFillIsOrangeAtBrightnessFourTenthsWithItsAlpha) {
    const auto ops = paints(*record(drawSettingsKeepDepthPhotoIcon, kFrame));
    ASSERT_EQ(ops.size(), 3u);
    const Color expected = Color::fromHSB(30.0 / 360, 1, 0.4, 0.6);
    expectColor(ops[0].fillColor, expected.red(), expected.green(), expected.blue(), 0.6);
    EXPECT_EQ(ops[1].strokeColor, Color(1, 0.5, 0, 0.6));
    EXPECT_EQ(ops[1].path.lineJoinStyle, gfx::LineJoin::round);
    // Three spokes out and back from the centre, short of the vertices.
    const Path& spokes = ops[2].path;
    ASSERT_EQ(spokes.elements().size(), 8u);
    expectPointNear(spokes.elements()[0].endPoint(), {32, 32});
    expectPointNear(spokes.elements()[3].endPoint(), {32, 8.5 + 47 * 0.96739});
}

TEST(SettingsAboutIcons, NothingIsDrawnWithoutContextRoomOrAColour) {
    for (const Named& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        routine.draw(kFrame);
        EXPECT_TRUE(record(routine.draw, {0, 0, 64, 0})->operations().empty());
    }
    // The colours each routine looks up: the about icon looks up "Tint Dark" without using it.
    struct Case {
        void (*draw)(const Rect&);
        const char* colour;
        bool drawn;
    };
    const Case cases[] = {
        {drawSettingsContactUsIcon, "Tint", false},     {drawSettingsContactUsIcon, "Tint Dark", true},
        {drawSettingsAboutOrvelaIcon, "Tint Dark", false}, {drawSettingsHapticFeedbackIcon, "Tint Dark", false},
        {drawSettingsKeepDepthPhotoIcon, "Orange", false}, {drawSettingsKeepDepthPhotoIcon, "Tint", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordWithout(c.colour, [&] { c.draw(kFrame); })->operations().empty(), !c.drawn) << c.colour;
}

TEST(SettingsAboutIcons, ChipPinsAndCompassHubInPixels) {
    const gfx::Bitmap chip = renderIcon({64, 64}, 4, drawSettingsDeviceInfoIcon);
    EXPECT_TRUE(pixelNear(chip.pixelAtPoint({11.5 + 41 * 0.28571, 13}), tint(), 2));  // a top pin
    EXPECT_EQ(chip.pixelAtPoint({11.5 + 41 * 0.3571, 13}).a, 0);                     // between pins
    EXPECT_TRUE(pixelNear(chip.pixelAtPoint({18, 32}), tintDark(), 2));               // the body
    const gfx::Bitmap compass = renderIcon({64, 64}, 4, drawSettingsWebsiteIcon);
    EXPECT_TRUE(pixelNear(compass.pixelAtPoint({32, 32}), tint(), 2));
    EXPECT_TRUE(pixelNear(compass.pixelAtPoint({32, 26}), tintDark(), 2));  // the hub's outline
}

TEST(SettingsAboutIcons, WritesEachIconAt3x) {
    writeIconImages("settings-about-icons", artwork::settingsAboutIcons(), std::nullopt);
}

}  // namespace
}  // namespace settings_about_icons_tests
