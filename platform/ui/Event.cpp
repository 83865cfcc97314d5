/*
 * Holds the touches of one moment and picks out those belonging to a view, window or gesture
 * recognizer by comparing addresses. Null entries are skipped and the order is kept.
 */
#include "platform/ui/Event.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

Event::Event(TouchSet allTouches, double timestamp, EventType type)
    : touches_(std::move(allTouches)), timestamp_(timestamp), type_(type) {}

TouchSet Event::touchesForView(const View* view) const {
    TouchSet out;
    for (auto& t : touches_) {
        // A null view matches the touches that have no view.
        if (t && t->view().get() == view) out.push_back(t);
    }
    return out;
}

TouchSet Event::touchesForWindow(const Window* window) const {
    TouchSet out;
    for (auto& t : touches_) {
        if (t && t->window().get() == window) out.push_back(t);
    }
    return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const {
    TouchSet out;
    for (auto& t : touches_) {
        if (!t) continue;
        for (auto& r : t->gestureRecognizers()) {
            if (r.get() == recognizer) {
                out.push_back(t);
                // Stops at the first match, so a touch is returned once even if the recognizer is
                // listed twice.
                break;
            }
        }
    }
    return out;
}

}  // namespace ui
