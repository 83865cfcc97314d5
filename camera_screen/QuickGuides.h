#pragma once
// The quick guides' own state. The controller owns one; only the quick-guide part reaches it.
// Main queue.

#include <memory>

namespace ui {
class VisualEffectView;
}

class QuickGuides {
public:
    QuickGuides();
    ~QuickGuides();
    QuickGuides(const QuickGuides&) = delete;
    QuickGuides& operator=(const QuickGuides&) = delete;

    // The blur over the preview while a quick guide shows.
    std::shared_ptr<ui::VisualEffectView> onboardingBlurView;
};
