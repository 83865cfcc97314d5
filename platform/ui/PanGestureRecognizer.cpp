/*
 * Follows the centroid of the active fingers in window coordinates and derives both readings from
 * it: the translation is the centroid less origin_, the velocity is the slope between the oldest
 * and newest of samples_. The touch handlers update these two fields before they set the state, so
 * a target called for a state change reads current values. When the set of fingers changes during
 * tracking, origin_ moves by the centroid's jump and samples_ starts afresh.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace pan_gesture_recognizer {

// The callers pass an active set that still holds the touches being joined or lifted, so these are
// left out by hand. With nobody left the result is the zero point, which avoids a division by
// zero.
gfx::Point centroidWithout(const TouchSet& active, const TouchSet& leaving) {
    gfx::Point sum;
    int n = 0;
    for (const auto& touch : active) {
        const bool left = std::any_of(leaving.begin(), leaving.end(), [&](const auto& t) { return t == touch; });
        if (left) continue;
        const gfx::Point p = touch->locationInWindow();
        sum.x += p.x;
        sum.y += p.y;
        ++n;
    }
    if (n == 0) return {};
    return {sum.x / n, sum.y / n};
}

}  // namespace pan_gesture_recognizer

void PanGestureRecognizer::setMinimumNumberOfTouches(int touches) {
    minimumTouches_ = std::max(1, touches);
}

void PanGestureRecognizer::setMaximumNumberOfTouches(int touches) {
    maximumTouches_ = std::max(1, touches);
}

gfx::Point PanGestureRecognizer::translation(const View* view) const {
    if (!tracking_) return {};
    const gfx::Point c = centroidInWindow();
    return vectorInView({c.x - origin_.x, c.y - origin_.y}, view);
}

// Moves the origin rather than storing a translation. With the centroid at x 120, setting 30 puts
// the origin at 90, and the next reading is 120 - 90 = 30.
void PanGestureRecognizer::setTranslation(gfx::Point translation, const View* view) {
    const gfx::Point inWindow = vectorToWindow(translation, view);
    const gfx::Point c = centroidInWindow();
    origin_ = {c.x - inWindow.x, c.y - inWindow.y};
}

gfx::Point PanGestureRecognizer::velocity(const View* view) const {
    if (samples_.size() < 2) return {};
    const Sample& newest = samples_.back();
    const Sample& oldest = samples_.front();
    const double dt = newest.time - oldest.time;
    if (!(dt > 0)) return {};
    return vectorInView({(newest.centroid.x - oldest.centroid.x) / dt, (newest.centroid.y - oldest.centroid.y) / dt},
                        view);
}

void PanGestureRecognizer::reset() {
    tracking_ = false;
    origin_ = {};
    samples_.clear();
    GestureRecognizer::reset();
}

void PanGestureRecognizer::addSample(double time) {
    // Trimming tests the second sample, so the first may lie just outside the window and still
    // anchor the slope. With samples at 0, 0.05, 0.12 and 0.16, the one at 0 goes and 0.05 stays.
    samples_.push_back({time, centroidInWindow()});
    while (samples_.size() > 2 && time - samples_[1].time >= kVelocityWindow) samples_.pop_front();
    // Past the window even the older of two samples is stale: a finger that rested has no speed.
    if (samples_.size() == 2 && time - samples_.front().time > kVelocityWindow) samples_.pop_front();
}

void PanGestureRecognizer::onTouchesBegan(const TouchSet& touches, const Event& event) {
    const int down = static_cast<int>(activeTouches().size());
    if (state() == State::possible && down > maximumTouches_) {
        setState(State::failed);
        return;
    }
    if (!tracking_) {
        tracking_ = true;
        origin_ = centroidInWindow();
    } else {
        // A finger joining moves the centroid: move the origin with it, so nothing jumps.
        const gfx::Point before = pan_gesture_recognizer::centroidWithout(activeTouches(), touches);
        const gfx::Point after = centroidInWindow();
        origin_.x += after.x - before.x;
        origin_.y += after.y - before.y;
    }
    // Samples from before the join belong to another set of fingers; the centroid's jump would
    // read as speed.
    samples_.clear();
    addSample(event.timestamp());
}

void PanGestureRecognizer::onTouchesMoved(const TouchSet&, const Event& event) {
    addSample(event.timestamp());
    if (state() == State::possible) {
        const int down = static_cast<int>(activeTouches().size());
        const gfx::Point t = translation(nullptr);
        // The distance is straight-line: 6 points across and 8 down make 10, which is enough.
        if (down >= minimumTouches_ && down <= maximumTouches_ && std::hypot(t.x, t.y) >= kMinimumDistance) {
            setState(State::began);
        }
        return;
    }
    setState(State::changed);
}

void PanGestureRecognizer::onTouchesEnded(const TouchSet& touches, const Event& event) {
    const int remaining = static_cast<int>(activeTouches().size()) - static_cast<int>(touches.size());
    const bool underway = state() == State::began || state() == State::changed;
    if (remaining <= 0) {
        addSample(event.timestamp());
        setState(underway ? State::ended : State::failed);
        return;
    }
    if (underway && remaining < minimumTouches_) {
        addSample(event.timestamp());
        setState(State::ended);
        return;
    }
    const gfx::Point before = centroidInWindow();
    const gfx::Point after = pan_gesture_recognizer::centroidWithout(activeTouches(), touches);
    origin_.x += after.x - before.x;
    origin_.y += after.y - before.y;
    samples_.clear();
    // Not addSample, because centroidInWindow still counts the lifting fingers here.
    samples_.push_back({event.timestamp(), after});
}

}  // namespace ui
