// The metadata viewer's small classes: the icon types by raw value, the badge layer's copy, the
// button's closure.
#include "camera_roll/CameraRollIconView.h"
#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/ExifButton.h"

#include <gtest/gtest.h>

TEST(CameraRollIconView, IconTypesByRawValue) {
    using T = CameraRollIconView::IconType;
    const std::pair<int, std::optional<T>> cases[] = {
        {0, T::none}, {1, T::apertureIcon}, {6, T::FlashIcon}, {7, std::nullopt},
        {39, std::nullopt}, {40, T::videoPlayButton}, {41, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [raw, type] : cases) EXPECT_EQ(CameraRollIconView::iconTypeFromRaw(raw), type) << raw;
    EXPECT_EQ(CameraRollIconView().iconType(), T::none);
}

TEST(ExifAssetLayer, ACopyStartsWithoutABadge) {
    auto layer = std::make_shared<ExifAssetLayer>();
    layer->setIconNumber(6);
    layer->setString("On");
    const auto copy = std::dynamic_pointer_cast<ExifAssetLayer>(layer->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->iconNumber(), 0);
    EXPECT_FALSE(copy->string());
}

TEST(ExifButton, RunsItsClosureOnEveryTapAndIgnoresTapsWithoutOne) {
    const auto button = ExifButton::make();
    button->sendActions(ui::ControlEvent::touchUpInside);  // no closure: nothing happens
    int taps = 0;
    button->setDidPressCloseButton([&taps] { ++taps; });
    button->sendActions(ui::ControlEvent::touchUpInside);
    button->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(taps, 2);
}
