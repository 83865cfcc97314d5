/*
 * Tests three camera icons by recording each routine and comparing its paints, in order, with
 * expected shapes, colours and line widths. The two lens icons share one list of expected shapes
 * built from a box, a lens rectangle and a letter rectangle, while the front camera has its own.
 * The lens icons use fixed slate colours, but the front one depends on the catalog colour
 * "Orange", which the fixture supplies and one test takes away.
 */
#include "artwork/DeviceInfoCameraIcons.h"

#include "platform/gfx/Context.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/PaintedShapes.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace device_info_camera_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Rect;
using Draw = std::function<void(const Rect&)>;

const Color kOrange(1, 0.5, 0, 1);
// Slate grey, its shade at brightness 0.5 (slate grey scaled by 0.5 / 0.627, its largest
// component) and its faint form.
const Color kSlate(0.565, 0.596, 0.627, 1);
// The factor 0.5 / 0.627 is about 0.797, which gives roughly (0.451, 0.475, 0.5). Scaling all
// three components alike keeps the hue.
const Color kBodyShade(0.565 * 0.5 / 0.627, 0.596 * 0.5 / 0.627, 0.5, 1);
const Color kFaintSlate(0.565, 0.596, 0.627, 0.2);

// Supplying "Orange" here lets the expected tint and shade be written as plain numbers.
class DeviceInfoCameraIconsTest : public CatalogColoursTest {
protected:
    DeviceInfoCameraIconsTest() : CatalogColoursTest({{"Orange", kOrange}}) {}
};

// The lens icons' paints for a box B and the lens rectangle.
std::vector<PaintedShape> lensCameraShapes(const Rect& b, const Rect& lens, const Rect& letter) {
    // The order is body, shutter button, lens, letter. The button is a level line, so its bounds
    // have no height; in a box at (6, 8) and 20 wide it runs from 7.5 to 9.5. The body's outline
    // starts 0.00006 of the height below the box's top and still ends at its bottom, hence the
    // 0.99994.
    return {{Op::stroke, Rect{b.minX(), b.minY() + 0.00006 * b.height(), b.width(), 0.99994 * b.height()}, kBodyShade, 1},
            {Op::stroke, Rect{b.minX() + 0.075 * b.width(), b.minY() + 0.00006 * b.height(), 0.1 * b.width(), 0}, kBodyShade, 1},
            {Op::fill, lens, kFaintSlate},
            {Op::stroke, letter, kSlate, 1}};
}

// For the box (6, 8, 20, 16) this is about (12, 13.5, 8, 6.5), so the letter ends near 20 down.
Rect letterW(const Rect& b) {
    return {b.minX() + 0.3 * b.width(), b.minY() + 0.34379 * b.height(), 0.4 * b.width(), 0.40623 * b.height()};
}

TEST_F(DeviceInfoCameraIconsTest, LensCameraFigures) {
    struct Case {
        Rect frame, box, lens;
    };
    const Case cases[] = {
        {{0, 0, 32, 32}, {6, 8, 20, 16}, {10, 10.5, 12, 12}},
        {{0, 0, 24, 24}, {5, 6, 15, 12}, {8, 7.5, 9, 9}},
        // Only the offsets are rounded: a fractional origin moves everything by itself.
        {{0.25, 0.5, 32, 32}, {6.25, 8.5, 20, 16}, {10.25, 11, 12, 12}},
        // A wider frame stretches the lens into an ellipse.
        {{0, 0, 48, 32}, {9, 8, 30, 16}, {15, 10.5, 18, 12}},
    };
    for (const Case& c : cases) {
        // Width plus origin gives each case its own label: 32, 24, 32.25 and 48. The width alone
        // would name two cases alike.
        SCOPED_TRACE(c.frame.width() + c.frame.minX());
        expectPaintedShapes(*record(drawSettingsDeviceInfoWidAngleCameraIcon, c.frame),
                            lensCameraShapes(c.box, c.lens, letterW(c.box)));
    }
}

TEST_F(DeviceInfoCameraIconsTest, BothLensIconsShareBodyButtonAndLensAndDifferInTheLetter) {
    const Rect frame{0, 0, 32, 32};
    const auto wide = paintedShapes(*record(drawSettingsDeviceInfoWidAngleCameraIcon, frame));
    const auto tele = paintedShapes(*record(drawSettingsDeviceInfoTelephotoCameraIcon, frame));
    ASSERT_EQ(wide.size(), 4u);
    ASSERT_EQ(tele.size(), 4u);
    // The first three paints must match exactly in device space; only the fourth, the letter, may
    // differ.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(wide[i].devicePath, tele[i].devicePath) << i;
    // The T: a bar across the top and a stem down its middle, (13, 13.5) to (19, 20).
    expectRectNear(tele[3].path.bounds(), {13, 8 + 0.34379 * 16, 6, 0.40623 * 16}, 1e-3);
    for (const auto& letter : {wide[3], tele[3]}) {
        EXPECT_EQ(letter.path.lineJoinStyle, gfx::LineJoin::round);
        EXPECT_EQ(letter.path.elements().back().type, gfx::PathElementType::closeSubpath);
    }
    // The body's outline keeps the default join; the shutter button rounds its ends.
    EXPECT_EQ(wide[0].path.lineJoinStyle, gfx::LineJoin::miter);
    EXPECT_EQ(wide[1].path.lineJoinStyle, gfx::LineJoin::round);
}

TEST_F(DeviceInfoCameraIconsTest, FrontCameraFiguresAndOnlyTheShouldersTakeTheLineWidth) {
    // B is (6.5, 6.5, 19, 19), the head (12, 9.5, 8, 8), the shoulders from 0.15789 to 0.84211 of
    // B across and from its shoulder line 0.73684 down to its bottom.
    const Color shade(0.5, 0.25, 0, 1), faint(1, 0.5, 0, 0.2);
    // With B at 6.5 and 19 wide, this comes to about 9.5 to 22.5 across and 20.5 to 25.5 down.
    const Rect shoulders{9.5, 6.5 + 0.73684 * 19, 13, 0.26316 * 19};
    // The second width differs from the fixed 1 of the head and the frame, so a width passed on to
    // them would show up.
    for (double lineWidth : {1.0, 2.5}) {
        SCOPED_TRACE(lineWidth);
        const auto rec = record([&] { drawSettingsDeviceInfoFrontCameraIcon({0, 0, 32, 32}, lineWidth); });
        // The shoulders are painted before the head, and the frame comes last, over both. Its
        // shade is "Orange" brought down to brightness 0.5, which halves each component as the
        // largest is 1.
        expectPaintedShapes(*rec, {{Op::fill, shoulders, faint},
                                   {Op::stroke, shoulders, kOrange, lineWidth},
                                   {Op::fill, Rect{12, 9.5, 8, 8}, faint},
                                   {Op::stroke, Rect{12, 9.5, 8, 8}, kOrange, 1},
                                   {Op::stroke, Rect{6.5, 6.5, 19, 19}, shade, 1}});
        const auto painted = paintedShapes(*rec);
        // The shoulders' stroke is left open, so no closing segment is drawn.
        for (const auto& e : painted[1].path.elements()) EXPECT_NE(e.type, gfx::PathElementType::closeSubpath);
        EXPECT_NEAR(cornerRadius(painted[4].path), 4, 1e-9);
    }
}

TEST_F(DeviceInfoCameraIconsTest, LensIconsNeedNoColourAndTheFrontIconNeedsOrange) {
    const Rect frame{0, 0, 32, 32};
    // Without the colour the whole icon is dropped, not just the paints that use it.
    EXPECT_TRUE(recordWithout("Orange", [&] { drawSettingsDeviceInfoFrontCameraIcon(frame, 1); })->operations().empty());
    EXPECT_FALSE(recordWithout("Orange", [&] { drawSettingsDeviceInfoWidAngleCameraIcon(frame); })->operations().empty());
    // The front routine also takes a line width, so a lambda fixes it at 1 to fit the common
    // signature.
    for (const Draw& draw : std::vector<Draw>{drawSettingsDeviceInfoWidAngleCameraIcon,
                                              drawSettingsDeviceInfoTelephotoCameraIcon,
                                              [](const Rect& r) { drawSettingsDeviceInfoFrontCameraIcon(r, 1); }}) {
        EXPECT_TRUE(record(draw, {0, 0, 32, 0})->operations().empty());
        draw(frame);
    }
    // A null context here shows that the recordings left none behind and that the bare calls did
    // not set one.
    EXPECT_EQ(gfx::currentContext(), nullptr);
}

TEST_F(DeviceInfoCameraIconsTest, WritesEachIconAt3x) {
    writeIconImages("device-info-camera-icons", artwork::deviceInfoCameraIcons(), kSheetGround);
}

}  // namespace
}  // namespace device_info_camera_icons_tests
