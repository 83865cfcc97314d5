/*
 * Holds one finger's current and previous window points, phase and time. Each update moves the
 * current point into the previous one, and the per-view lookups convert those window points when
 * asked, so nothing per view is stored.
 */
#include "platform/ui/Touch.h"

#include "platform/dispatch/Clock.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace touch {

double stamp(double timestamp) { return timestamp < 0 ? dispatch::Clock::now() : timestamp; }

}  // namespace touch

Touch::Touch(gfx::Point locationInWindow, double timestamp)
    : location_(locationInWindow), previousLocation_(locationInWindow), timestamp_(touch::stamp(timestamp)) {}

std::shared_ptr<Touch> Touch::make(gfx::Point locationInWindow, double timestamp) {
    return std::make_shared<Touch>(locationInWindow, timestamp);
}

gfx::Point Touch::locationInView(const View* view) const {
    if (!view) return location_;
    return view->convertPointFrom(location_, nullptr);
}

gfx::Point Touch::previousLocationInView(const View* view) const {
    if (!view) return previousLocation_;
    return view->convertPointFrom(previousLocation_, nullptr);
}

std::vector<std::shared_ptr<GestureRecognizer>> Touch::gestureRecognizers() const {
    // Recognisers are held weakly: one that has been destroyed fails to lock and is left out of
    // the result.
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& r : recognizers_) {
        if (auto g = r.lock()) out.push_back(g);
    }
    return out;
}

void Touch::update(gfx::Point locationInWindow, TouchPhase phase, double timestamp) {
    // Has to come before location_ is overwritten, or the point moved from is lost.
    previousLocation_ = location_;
    location_ = locationInWindow;
    phase_ = phase;
    timestamp_ = touch::stamp(timestamp);
}

}  // namespace ui
