#pragma once
// The quick-settings drawer's own state: the pan on the quick-settings button that drags the drawer
// open, and the animator of its slide. The controller owns one; the view set-up lays the pan.
// Main queue.

#include <memory>

namespace ui {
class PanGestureRecognizer;
class PropertyAnimator;
}  // namespace ui

class QuickSettingsDrawer {
public:
    QuickSettingsDrawer();
    ~QuickSettingsDrawer();
    QuickSettingsDrawer(const QuickSettingsDrawer&) = delete;
    QuickSettingsDrawer& operator=(const QuickSettingsDrawer&) = delete;

    std::shared_ptr<ui::PanGestureRecognizer> quickSettingsPanGesture;
    std::shared_ptr<ui::PropertyAnimator> quickSettingsAnimator;
};
