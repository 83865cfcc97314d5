#include "artwork/SettingsDepthIcons.h"

#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace settings_depth_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

// Orange's hue is 30°, so its shade at brightness 0.4 is (0.4, 0.2, 0).
const Color kOrange(1, 0.5, 0, 1);
const Color kDarkOrange(0.4, 0.2, 0, 1);
const Color kGround(0, 0, 1, 1);

class SettingsDepthIconsTest : public CatalogColoursTest {
protected:
    SettingsDepthIconsTest() : CatalogColoursTest({{"Orange", kOrange}}) {}
};

// The cube's four paints in the box C: the hexagon filled and widely stroked in dark
// orange, its rim and its three edges in Orange.
std::vector<PaintedShape> cubeShapes(const Rect& c) {
    const Rect hexagon{c.minX() + 0.06699 * c.width(), c.minY(), 0.86602 * c.width(), c.height()};
    const Rect edges{c.minX() + 0.07692 * c.width(), c.minY() + 0.26923 * c.height(),
                     0.84616 * c.width(), 0.69231 * c.height()};
    return {{Op::fill, hexagon, kDarkOrange},
            {Op::stroke, hexagon, kDarkOrange, 4},
            {Op::stroke, hexagon, kOrange, 1},
            {Op::stroke, edges, kOrange, 1}};
}

std::vector<PaintedShape> plus(std::vector<PaintedShape> first, const std::vector<PaintedShape>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST_F(SettingsDepthIconsTest, FiguresOfA64PointFrame) {
    const Rect frame{0, 0, 64, 64};
    const Rect page{11.5, 7.5, 36, 49}, cube{34, 32, 26, 26};
    expectRectNear(artwork::foldedPageBox(frame), page);
    expectRectNear(artwork::depthCubeBox(frame), cube);

    SCOPED_TRACE("depth map save");
    const Rect flap{page.minX() + 0.55556 * 36, page.minY(), 0.44444 * 36, 0.32 * 49};
    expectPaintedShapes(*record(drawSettingsDepthMapSaveIcon, frame),
                        plus({{Op::fill, flap, kDarkOrange},
                              {Op::stroke, flap, kDarkOrange, 1},
                              {Op::stroke, page, kOrange, 1}},
                             cubeShapes(cube)));
}

TEST_F(SettingsDepthIconsTest, BokehDiscAndArrowsInTheirCorners) {
    // B is (10, 10, 44, 44): the disc (22, 22, 20, 20); each arrow's head and shaft in its corner,
    // top right, bottom right, bottom left, top left.
    std::vector<PaintedShape> shapes{{Op::fill, Rect{22, 22, 20, 20}, kDarkOrange},
                                     {Op::stroke, Rect{22, 22, 20, 20}, kOrange, 1}};
    const double heads[][2] = {{43, 11}, {43, 43}, {11, 43}, {11, 11}};
    const double shafts[][2] = {{43, 12}, {43, 43}, {12, 43}, {12, 12}};
    for (int i = 0; i < 4; ++i) {
        shapes.push_back({Op::stroke, Rect{heads[i][0], heads[i][1], 10, 10}, kOrange, 1});
        shapes.push_back({Op::stroke, Rect{shafts[i][0], shafts[i][1], 9, 9}, kOrange, 1});
    }
    const auto rec = record(drawSettingsMaximumBokehIcon, {0, 0, 64, 64});
    expectPaintedShapes(*rec, shapes);
    // Every arrow path runs out and back and is closed, so its round joins round both ends.
    for (const auto& op : paintedShapes(*rec)) {
        if (op.lineWidth == 0 || op.path.bounds().width() > 15) continue;
        EXPECT_EQ(op.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(op.path.elements().back().type, gfx::PathElementType::closeSubpath);
    }
}

TEST_F(SettingsDepthIconsTest, PortraitFramesAndTheLineWidthReachesOnlyShouldersAndFrame) {
    const Rect f{4.5, 11.5, 43, 41};
    const Rect shoulders{f.minX() + 0.19048 * 43, f.minY() + 0.71429 * 41, 0.61904 * 43, 0.2619 * 41};
    for (double lineWidth : {1.0, 2.0}) {
        SCOPED_TRACE(lineWidth);
        const auto rec = record([&] { drawSettingsPortraitEffectsMapIcon({0, 0, 64, 64}, lineWidth); });
        expectPaintedShapes(*rec, plus({{Op::fill, Rect{18, 18, 16, 16}, kDarkOrange},
                                        {Op::stroke, Rect{18, 18, 16, 16}, kOrange, 1},
                                        {Op::fill, shoulders, kDarkOrange},
                                        {Op::stroke, shoulders, kOrange, lineWidth},
                                        {Op::stroke, f, kOrange, lineWidth}},
                                       cubeShapes({34, 32, 26, 26})));
        // The shoulders stay open: the stroke draws no bottom edge and ends with butt caps.
        const auto painted = paintedShapes(*rec);
        for (const auto& e : painted[3].path.elements()) EXPECT_NE(e.type, gfx::PathElementType::closeSubpath);
        EXPECT_EQ(painted[3].path.lineCapStyle, gfx::LineCap::butt);
        EXPECT_NEAR(cornerRadius(painted[4].path), 5, 1e-9);
    }
}

TEST_F(SettingsDepthIconsTest, CubeFollowsAnUnsquareSnappedBox) {
    // At 40 points the cube's box is 17 by 16 and the hexagon is stretched to it.
    const Rect cube{21, 20, 17, 16};
    expectRectNear(artwork::depthCubeBox({0, 0, 40, 40}), cube);
    const auto painted = paintedShapes(*record(drawSettingsDepthMapSaveIcon, {0, 0, 40, 40}));
    ASSERT_EQ(painted.size(), 7u);
    expectRectNear(painted[3].path.bounds(), {21 + 0.06699 * 17, 20, 0.86602 * 17, 16}, 1e-3);
}

TEST_F(SettingsDepthIconsTest, DarkOrangeKeepsOrangesAlpha) {
    gfx::ColorCatalog::shared().set("Orange", Color(1, 0.5, 0, 0.5));
    const auto painted = paintedShapes(*record(drawSettingsDepthMapSaveIcon, {0, 0, 32, 32}));
    ASSERT_FALSE(painted.empty());
    expectColor(painted[0].fillColor, 0.4, 0.2, 0, 0.5);
}

TEST_F(SettingsDepthIconsTest, WideCubeStrokeCoversThePageOutlineBeneathIt) {
    // 32 points: the page's right edge runs down x = 23.5 into the cube, whose top corner is
    // (23.5, 16). Within 2 points of the hexagon the outline is painted over in dark orange; above
    // that it shows in Orange.
    const Rendering image{renderIcon({32, 32}, 3, drawSettingsDepthMapSaveIcon, kGround), {0, 0}, 1};
    EXPECT_TRUE(pixelNear(image.at(23.5, 14.6), kDarkOrange, 12));
    EXPECT_TRUE(pixelNear(image.at(23.5, 12.5), kOrange, 12));
    EXPECT_TRUE(pixelNear(image.at(21.5, 23.5), kDarkOrange, 12));  // inside the hexagon
    EXPECT_TRUE(pixelNear(image.at(14, 14), kGround, 12));        // inside the page
    // The flap is filled in dark orange just below its fold line.
    EXPECT_TRUE(pixelNear(image.at(19, 9.5), kDarkOrange, 12));
}

TEST_F(SettingsDepthIconsTest, NothingIsDrawnWithoutOrangeAContextOrRoom) {
    const std::vector<Draw> routines{drawSettingsDepthMapSaveIcon, drawSettingsMaximumBokehIcon,
                                     [](const Rect& r) { drawSettingsPortraitEffectsMapIcon(r, 1); }};
    for (const Draw& draw : routines) {
        EXPECT_TRUE(recordWithout("Orange", [&] { draw({0, 0, 32, 32}); })->operations().empty());
        EXPECT_TRUE(record(draw, {0, 0, 0, 32})->operations().empty());
        draw({0, 0, 32, 32});  // no current context: returns quietly
    }
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(SettingsDepthIconsTest, WritesEachIconAt3x) {
    writeIconImages("settings-depth-icons", artwork::settingsDepthIcons(), kSheetGround);
}

}  // namespace
}  // namespace settings_depth_icons_tests
