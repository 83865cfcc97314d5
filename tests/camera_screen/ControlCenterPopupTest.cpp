// The torch-level wheel of the flash popup: the level of each row, the row that shows a level and
// the bars the rows draw; and the camera-information panel's geometry.
#include "camera_screen/ControlCenterPopup.h"

#include <gtest/gtest.h>

namespace control_center_popup_tests {
namespace {

TEST(TorchLevels, EachRowSendsItsLevelAndALevelShowsItsRow) {
    const float levels[] = {0.05f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FLOAT_EQ(ControlCenterPopup::torchLevelForRow(row), levels[row]);
        EXPECT_EQ(ControlCenterPopup::torchRowForLevel(levels[row]), row) << "a level reads back as its row";
    }
    // The torch off: no row stands for it.
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(0), std::nullopt);
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(-1), std::nullopt);
}

TEST(TorchLevels, TheBarsGrowFromRowToRow) {
    const gfx::Rect row{0, 0, 38.4, 64};
    struct Case {
        int brightness;
        double offset;
        double width;
    };
    for (const auto& c : {Case{1, -2, 4}, Case{5, -6, 12}, Case{9, -10, 20}, Case{10, -12, 22}}) {
        SCOPED_TRACE(c.brightness);
        const auto bar = FlashPickerView::barRect(c.brightness, row);
        ASSERT_TRUE(bar);
        EXPECT_DOUBLE_EQ(bar->origin.x, row.midX() + c.offset);
        EXPECT_DOUBLE_EQ(bar->size.width, c.width);
        EXPECT_DOUBLE_EQ(bar->origin.y, row.midY() - 2);
        EXPECT_DOUBLE_EQ(bar->size.height, 4);
    }
    EXPECT_FALSE(FlashPickerView::barRect(0, row));
    EXPECT_FALSE(FlashPickerView::barRect(11, row));
}

TEST(CameraInfoPanel, ThePanelsPlaceAndTheSpringsVelocity) {
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 414, 896}, true), (gfx::Rect{0, 504, 414, 392}));
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 390, 844}, true), (gfx::Rect{0, 484, 390, 360}));
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 1024, 1366}, false), (gfx::Rect{604, 513, 400, 340}));
    EXPECT_DOUBLE_EQ(ControlCenterPopup::relativeVelocity(500, 100), 5);
    EXPECT_EQ(ControlCenterPopup::relativeVelocity(500, 0), 0) << "no distance left: the spring starts at rest";
}

}  // namespace
}  // namespace control_center_popup_tests
