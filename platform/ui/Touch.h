// One finger on the screen, from touch-down to lift-off: the same Touch object is updated in each
// phase. Touches are made by whoever drives the window (the device host, tests) and delivered
// through Window::sendEvent or the Window's touch helpers.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { began = 0, moved = 1, stationary = 2, ended = 3, cancelled = 4 };

class Touch {
public:
    // A touch beginning at a point of the window's coordinate space, at `timestamp` (seconds on
    // the dispatch clock; a negative timestamp reads the clock now).
    explicit Touch(gfx::Point locationInWindow, double timestamp = -1);
    static std::shared_ptr<Touch> make(gfx::Point locationInWindow, double timestamp = -1);

    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }

    // The location in a view's coordinates (nullptr: the window's).
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;
    gfx::Point locationInWindow() const { return location_; }

    // The view the touch began in (found by hit testing), its window, and the gesture recognisers
    // that receive it.
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers() const;

    // Moves the touch on: a new location (window coordinates), phase and time (negative: now).
    void update(gfx::Point locationInWindow, TouchPhase phase, double timestamp = -1);
    void setTapCount(int count) { tapCount_ = count; }

private:
    friend class Window;
    friend class GestureRecognizer;

    gfx::Point location_;
    gfx::Point previousLocation_;
    TouchPhase phase_ = TouchPhase::began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
    // A recogniser took the touch over: its view was told touchesCancelled and hears no more.
    bool cancelledForView_ = false;
};

}  // namespace ui
