// A touch event: the touches on the screen at one moment, of which some changed.
#pragma once

#include "platform/ui/Responder.h"

#include <memory>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class EventType { touches = 0, motion = 1, remoteControl = 2, presses = 3 };

class Event {
public:
    Event(TouchSet allTouches, double timestamp, EventType type = EventType::touches);

    EventType type() const { return type_; }
    double timestamp() const { return timestamp_; }
    const TouchSet& allTouches() const { return touches_; }
    // The touches that began in the view (or, for a window, in any of its views).
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;
    TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

private:
    TouchSet touches_;
    double timestamp_;
    EventType type_;
};

}  // namespace ui
