/*
 * Follows the distance between the first two active touches and gives the scale as that span over
 * the span at the start, times factor_. Touches coming down fix the starting span, moves update
 * the scale and the state, and the pair breaking ends the gesture or clears the span for another
 * pair. An initialSpan_ of zero means no pair is followed.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace pinch_gesture_recognizer {

// Below this the fingers are taken to be this far apart, so that the scale stays finite.
constexpr double kSmallestSpan = 1;

}  // namespace pinch_gesture_recognizer

// Zero is kept for fewer than two touches; a real pair gives at least kSmallestSpan.
double PinchGestureRecognizer::spanNow() const {
    const TouchSet& touches = activeTouches();
    if (touches.size() < 2) return 0;
    const gfx::Point a = touches[0]->locationInWindow();
    const gfx::Point b = touches[1]->locationInWindow();
    return std::max(pinch_gesture_recognizer::kSmallestSpan, std::hypot(a.x - b.x, a.y - b.y));
}

// Adjusts factor_ so that later moves carry on from the given scale. With a starting span of 100
// and 150 now, setting 1 makes the factor 0.667, and a span of 180 then gives 1.2.
void PinchGestureRecognizer::setScale(double scale) {
    if (!std::isfinite(scale)) return;
    const double span = spanNow();
    if (span > 0 && initialSpan_ > 0) factor_ = scale * initialSpan_ / span;
    scale_ = scale;
}

double PinchGestureRecognizer::velocity() const {
    if (samples_.size() < 2 || !(initialSpan_ > 0)) return 0;
    const Sample& newest = samples_.back();
    const Sample& oldest = samples_.front();
    const double dt = newest.time - oldest.time;
    if (!(dt > 0)) return 0;
    // In scale units per second: from 100 to 120 points in 0.1 s, with a starting span of 100 and
    // a factor of 1, is 2.
    return factor_ * (newest.span - oldest.span) / initialSpan_ / dt;
}

void PinchGestureRecognizer::reset() {
    initialSpan_ = 0;
    factor_ = 1;
    scale_ = 1;
    samples_.clear();
    GestureRecognizer::reset();
}

void PinchGestureRecognizer::onTouchesBegan(const TouchSet&, const Event& event) {
    // A third finger finds the span already set and does not restart the pinch.
    if (activeTouches().size() >= 2 && initialSpan_ == 0) {
        initialSpan_ = spanNow();
        factor_ = 1;
        scale_ = 1;
        samples_.clear();
        samples_.push_back({event.timestamp(), initialSpan_});
    }
}

void PinchGestureRecognizer::onTouchesMoved(const TouchSet&, const Event& event) {
    if (activeTouches().size() < 2 || !(initialSpan_ > 0)) return;
    const double span = spanNow();
    scale_ = factor_ * span / initialSpan_;
    samples_.push_back({event.timestamp(), span});
    while (samples_.size() > 2 && event.timestamp() - samples_[1].time >= kVelocityWindow) samples_.pop_front();
    if (state() == State::possible) {
        // Spreading and closing both count, measured in points of span rather than in scale.
        if (std::fabs(span - initialSpan_) >= kMinimumDistanceChange) setState(State::began);
        return;
    }
    setState(State::changed);
}

void PinchGestureRecognizer::onTouchesEnded(const TouchSet& touches, const Event&) {
    const bool underway = state() == State::began || state() == State::changed;
    const TouchSet& active = activeTouches();
    // Lifting touches are still in the active set here, so the first two entries are the followed
    // pair; other fingers may lift freely.
    const bool pairBroken = std::any_of(touches.begin(), touches.end(), [&](const auto& t) {
        return (active.size() > 0 && active[0] == t) || (active.size() > 1 && active[1] == t);
    });
    if (!pairBroken) return;
    if (underway) {
        setState(State::ended);
        return;
    }
    // Not begun: wait for a new pair.
    initialSpan_ = 0;
    samples_.clear();
}

}  // namespace ui
