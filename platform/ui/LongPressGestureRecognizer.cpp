/*
 * Drives a press through its states from touch callbacks and a timer. Touch-down records where
 * each finger landed and, once the required number is down, arms the timer; pressHeld then begins
 * the gesture if it is still possible. Moves are measured against the recorded starts only until
 * then.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

void LongPressGestureRecognizer::setMinimumPressDuration(double seconds) {
    minimumPressDuration_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void LongPressGestureRecognizer::setAllowableMovement(double points) {
    allowableMovement_ = std::isfinite(points) ? std::max(0.0, points) : 0.0;
}

void LongPressGestureRecognizer::setNumberOfTouchesRequired(int touches) {
    touchesRequired_ = std::max(1, touches);
}

void LongPressGestureRecognizer::reset() {
    starts_.clear();
    GestureRecognizer::reset();
}

void LongPressGestureRecognizer::onTouchesBegan(const TouchSet& touches, const Event&) {
    // The touch pointer serves as a key for finding the start again in onTouchesMoved.
    for (const auto& touch : touches) starts_.push_back({touch.get(), touch->locationInWindow()});
    const int down = static_cast<int>(activeTouches().size());
    if (state() != State::possible) return;
    if (down > touchesRequired_) {
        setState(State::failed);
        return;
    }
    // With two fingers required, the first one waits here, the second arms the timer and a third
    // fails the press.
    if (down < touchesRequired_) return;
    if (minimumPressDuration_ <= 0) {
        setState(State::began);
        return;
    }
    scheduleTimer(minimumPressDuration_, [this] { pressHeld(); });
}

void LongPressGestureRecognizer::pressHeld() {
    // Both conditions are checked again when the time is up, so the press begins only with exactly
    // the required fingers down.
    if (state() == State::possible && static_cast<int>(activeTouches().size()) == touchesRequired_) {
        setState(State::began);
    }
}

void LongPressGestureRecognizer::onTouchesMoved(const TouchSet& touches, const Event&) {
    if (state() != State::possible) {
        setState(State::changed);
        return;
    }
    for (const auto& touch : touches) {
        auto start = std::find_if(starts_.begin(), starts_.end(), [&](const auto& s) { return s.first == touch.get(); });
        if (start == starts_.end()) continue;
        const gfx::Point p = touch->locationInWindow();
        // This is the straight distance from the start, not the path travelled: with a limit of
        // 10, a shift of 6 across and 8 down gives exactly 10 and still passes.
        if (std::hypot(p.x - start->second.x, p.y - start->second.y) > allowableMovement_) {
            setState(State::failed);
            return;
        }
    }
}

void LongPressGestureRecognizer::onTouchesEnded(const TouchSet&, const Event&) {
    // Lifting a finger ends a press under way; before it began, the press was too short.
    setState(state() == State::possible ? State::failed : State::ended);
}

}  // namespace ui
