// Where the photo pager lays its metadata panel on a phone held either way and on a tablet, how
// far it goes off screen or hides, and the numbers of its drag: the damped pull past either
// height and the settling spring's speed, which is 0 when the panel already has the target's height.
#include "camera_roll/ExifPanelGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace metadata_panel_tests {
namespace {

ExifPanelGeometry geometry(bool phone, bool landscape, gfx::Size view, double left, double bottom) {
    ExifPanelGeometry g;
    g.isPhone = phone;
    g.isLandscape = landscape;
    g.view = view;
    g.windowLeftInset = left;
    g.windowBottomInset = bottom;
    g.viewLeftInset = left;
    g.navigationBarHeight = 44;
    return g;
}

}  // namespace

TEST(MetadataPanel, FramesForEachDeviceAndOrientation) {
    struct Case {
        const char* name;
        ExifPanelGeometry g;
        gfx::Rect collapsed;
        gfx::Rect expanded;
    };
    const Case cases[] = {
        {"phone portrait", geometry(true, false, {390, 844}, 0, 34), {0, 704, 390, 160}, {0, 844 - 590.8, 390, 610.8}},
        {"phone landscape", geometry(true, true, {844, 390}, 47, 21), {47, 263, 375, 147}, {47, 52, 375, 358}},
        {"phone landscape without insets", geometry(true, true, {844, 390}, 0, 0), {8, 284, 375, 126}, {8, 52, 375, 358}},
        {"tablet", geometry(false, false, {820, 1180}, 0, 20), {20, 1050, 392, 110}, {20, 1180 - 20 - 800, 392, 800}},
        {"small tablet window", geometry(false, true, {600, 500}, 0, 0), {20, 370, 392, 110}, {20, 500 - 20 - 396, 392, 396}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto collapsed = c.g.collapsedFrame();
        const auto expanded = c.g.expandedFrame();
        for (const auto& [got, want] : {std::pair{collapsed, c.collapsed}, std::pair{expanded, c.expanded}}) {
            EXPECT_NEAR(got.origin.x, want.origin.x, 1e-9);
            EXPECT_NEAR(got.origin.y, want.origin.y, 1e-9);
            EXPECT_NEAR(got.size.width, want.size.width, 1e-9);
            EXPECT_NEAR(got.size.height, want.size.height, 1e-9);
        }
    }
}

TEST(MetadataPanel, OffscreenAndHiddenShifts) {
    const auto phone = geometry(true, false, {390, 844}, 0, 34);
    const auto tablet = geometry(false, false, {820, 1180}, 0, 20);
    EXPECT_EQ(phone.offscreenShift(160, false), 140) << "the 20 points below the edge stay below";
    EXPECT_EQ(phone.offscreenShift(610, true), 610);
    EXPECT_EQ(phone.hiddenShift(160), 154);
    EXPECT_EQ(tablet.offscreenShift(110, false), 150);
    EXPECT_EQ(tablet.hiddenShift(110), 150);
}

TEST(MetadataPanel, DragNumbers) {
    // A zero distance to the target, or a speed that is not a number, gives a spring at rest.
    EXPECT_EQ(ExifPanelGeometry::springVelocity(-900, 610.8, 610.8), 0);
    EXPECT_EQ(ExifPanelGeometry::springVelocity(NAN, 300, 610.8), 0);
    EXPECT_NEAR(ExifPanelGeometry::springVelocity(-900, 300, 610.8), -900 / (300 - 610.8), 1e-12);
    EXPECT_NEAR(ExifPanelGeometry::springVelocity(-50000, 300, 400), 100, 1e-12) << "clamped to 10000 points per second";
    // Past the expanded height the panel moves by the distance to the power 0.6, below the
    // collapsed height by its square root.
    EXPECT_NEAR(ExifPanelGeometry::resistanceAbove(600, -100, 610), std::pow(90.0, 0.6), 1e-9);
    EXPECT_NEAR(ExifPanelGeometry::resistanceBelow(160, 60, 160), std::sqrt(60.0), 1e-9);
}
}  // namespace metadata_panel_tests
