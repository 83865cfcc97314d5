#pragma once
// The self-timer's own state: the countdown's clock and label, and a cancelled label still fading
// out while a newer countdown runs. The controller owns one; the self-timer part reaches it, and the
// lifecycle and rotation parts reach the label. Main queue.

#include <memory>

class ManualScreenVC;

namespace dispatch {
class Timer;
}
namespace ui {
class Label;
}

class SelfTimer {
public:
    SelfTimer();
    ~SelfTimer();
    SelfTimer(const SelfTimer&) = delete;
    SelfTimer& operator=(const SelfTimer&) = delete;

    std::shared_ptr<dispatch::Timer> shootingModeTimer;
    std::shared_ptr<ui::Label> shootingModeTimerLabel;
    std::shared_ptr<ui::Label> fadingSelfTimerLabel;
    // The manual screen whose own buttons rest through the countdown (a phone without a notch).
    std::weak_ptr<ManualScreenVC> restingScreen;
};
