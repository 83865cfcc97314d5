/*
 * Builds a pan that reports the start of each drag, and takes it down again.
 */
#include "manual_screens/RestrictionPan.h"

#include "platform/ui/View.h"

#include <utility>

namespace manual_screens {

std::shared_ptr<ui::PanGestureRecognizer> makeRestrictionPan(std::function<void()> began) {
    auto pan = std::make_shared<ui::PanGestureRecognizer>([began = std::move(began)](ui::GestureRecognizer& r) {
        if (r.state() != ui::GestureRecognizer::State::began) return;
        // Disabling a recogniser in mid-gesture cancels it, so the rest of this drag cannot reach
        // the callback.
        r.setEnabled(false);
        if (began) began();
        r.setEnabled(true);
    });
    pan->setMaximumNumberOfTouches(1);
    pan->setCancelsTouchesInView(false);
    pan->setDelaysTouchesEnded(false);
    return pan;
}

void removeRestrictionPan(std::shared_ptr<ui::PanGestureRecognizer>& blocker, ui::View* view) {
    // Emptying the caller's pointer first leaves a second call with nothing to do.
    const auto pan = std::exchange(blocker, nullptr);
    if (!pan) return;
    pan->setDelegate(nullptr);
    if (view) view->removeGestureRecognizer(pan);
}

}  // namespace manual_screens
