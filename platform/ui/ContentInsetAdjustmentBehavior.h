#pragma once
// How a scrolling view adds the safe area to its content insets; scroll views and tables share it.

namespace ui {

enum class ContentInsetAdjustmentBehavior { automatic = 0, scrollableAxes = 1, never = 2, always = 3 };

}  // namespace ui
