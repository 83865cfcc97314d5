/*
 * Counts taps over several touch sequences and either recognises the gesture or fails it. The
 * begin handler opens a tap and notes where each finger came down, the move handler compares
 * fingers with those points, and the end handler closes the tap once no finger is left. Between
 * taps a timer runs that the next touch must cancel, and the tap count outlasts each tap until
 * reset().
 */
#include "platform/ui/TapGestureRecognizer.h"

#include "platform/ui/Control.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace tap_gesture_recognizer {

double distance(gfx::Point a, gfx::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace tap_gesture_recognizer

void TapGestureRecognizer::setNumberOfTapsRequired(int taps) {
    tapsRequired_ = std::max(1, taps);
}

void TapGestureRecognizer::setNumberOfTouchesRequired(int touches) {
    touchesRequired_ = std::max(1, touches);
}

void TapGestureRecognizer::reset() {
    tapsDone_ = 0;
    fingersThisTap_ = 0;
    tapUnderway_ = false;
    starts_.clear();
    GestureRecognizer::reset();
}

// True only in the gap between taps: with 3 required, after the first or second has lifted and
// before the next finger lands.
bool TapGestureRecognizer::waitsForMoreTouches() const {
    return !tapUnderway_ && tapsDone_ > 0 && tapsDone_ < tapsRequired_;
}

void TapGestureRecognizer::onTouchesBegan(const TouchSet& touches, const Event&) {
    // Left running, the timer would fail the gesture in the middle of a tap that came down in
    // time.
    cancelTimer();
    if (!tapUnderway_) {
        tapUnderway_ = true;
        fingersThisTap_ = 0;
        starts_.clear();
    }
    for (const auto& touch : touches) {
        starts_.push_back({touch.get(), touch->locationInWindow()});
        ++fingersThisTap_;
        // A plain tap on a control inside the view is the control's: it keeps its own tap.
        auto hit = touch->view();
        if (tapsRequired_ == 1 && touchesRequired_ == 1 && hit && hit != view() &&
            std::dynamic_pointer_cast<Control>(hit)) {
            setState(State::failed);
            return;
        }
    }
    if (static_cast<int>(activeTouches().size()) > touchesRequired_) {
        setState(State::failed);
        return;
    }
    // Each later tap is measured from the first, not from the one before, so small shifts cannot
    // add up.
    if (tapsDone_ > 0 && tap_gesture_recognizer::distance(centroidInWindow(),
                                                          firstTapLocation_) > kMaximumTapDistance) {
        setState(State::failed);
    }
}

void TapGestureRecognizer::onTouchesMoved(const TouchSet& touches, const Event&) {
    for (const auto& touch : touches) {
        auto start = std::find_if(starts_.begin(), starts_.end(), [&](const auto& s) { return s.first == touch.get(); });
        if (start != starts_.end() && tap_gesture_recognizer::distance(touch->locationInWindow(),
            start->second) > kAllowableMovement) {
            setState(State::failed);
            return;
        }
    }
}

void TapGestureRecognizer::onTouchesEnded(const TouchSet& touches, const Event& event) {
    // The lift positions go through the movement check too, which may fail the gesture, hence the
    // state test after it.
    onTouchesMoved(touches, event);
    if (state() != State::possible) return;
    // The tap is done once its last finger lifts.
    if (activeTouches().size() > touches.size()) return;
    tapUnderway_ = false;
    if (fingersThisTap_ != touchesRequired_) {
        setState(State::failed);
        return;
    }
    if (++tapsDone_ == 1) firstTapLocation_ = centroidInWindow();
    if (tapsDone_ >= tapsRequired_) {
        setState(State::recognized);
        return;
    }
    scheduleTimer(kMaximumTapInterval, [this] { setState(State::failed); });
}

}  // namespace ui
