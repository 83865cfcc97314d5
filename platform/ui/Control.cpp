/*
 * Turns the touches on a view into control events for registered targets and keeps the enabled,
 * selected and highlighted flags. One touch is tracked at a time, from touchesBegan until it ends,
 * is cancelled or the control is disabled; other touches are ignored meanwhile. Each change of a
 * flag is announced once through controlStateDidChange.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Touch.h"

#include <algorithm>

namespace ui {

// Zero, the normal state, and each mix of the three known bits pass: 5 is accepted, 8 is not.
std::optional<ControlState> controlStateFromRaw(unsigned raw) {
    constexpr unsigned known = 1u | 2u | 4u;
    if ((raw & ~known) != 0) return std::nullopt;
    return static_cast<ControlState>(raw);
}

// Unlike a state, an event of zero is refused, since it could match no target. Combined known bits
// pass (65 is bits 0 and 6); one unknown bit, as in 2, refuses the whole value.
std::optional<ControlEvent> controlEventFromRaw(unsigned raw) {
    constexpr unsigned known = (1u << 0) | (1u << 2) | (1u << 3) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 12) |
                               (1u << 13);
    if (raw == 0 || (raw & ~known) != 0) return std::nullopt;
    return static_cast<ControlEvent>(raw);
}

Control::Control() = default;

Control::Control(const gfx::Rect& frame) : View(frame) {}

Control::Control(std::shared_ptr<layers::Layer> layer, const gfx::Rect& frame) : View(std::move(layer), frame) {}

Control::~Control() = default;

// The flags are cleared directly, not through setHighlighted, so one call reports the whole
// change. No touchCancel is sent, and the rest of the touch is ignored because nothing is tracked
// any more.
void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) {
        // A control switched off in the middle of a touch lets it go.
        tracking_.reset();
        touchInside_ = false;
        highlighted_ = false;
    }
    controlStateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    controlStateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    controlStateDidChange();
}

ControlState Control::state() const {
    ControlState s = ControlState::normal;
    if (highlighted_) s = s | ControlState::highlighted;
    if (!enabled_) s = s | ControlState::disabled;
    if (selected_) s = s | ControlState::selected;
    return s;
}

// An empty action is dropped here because sendActions calls without checking, and an empty
// std::function throws. Nothing is merged: an action added twice runs twice.
void Control::addTarget(Action action, ControlEvent events) {
    if (!action || static_cast<unsigned>(events) == 0) return;
    targets_.push_back({std::move(action), events});
}

void Control::sendActions(ControlEvent events) {
    // A copy, and a reference to this control, so that an action may add targets or release the
    // control's owner.
    auto keepAlive = weak_from_this().lock();
    // Targets run in the order they were added; one added by an action first hears the next event.
    const std::vector<Target> targets = targets_;
    for (const Target& target : targets) {
        if (intersects(target.events, events)) target.action(*this);
    }
}

// Negative insets enlarge the bounds by kTrackingSlop on each side, so a finger may drift slightly
// off the control and still count as inside.
bool Control::isInside(const Touch& touch) const {
    const gfx::Point p = touch.locationInView(this);
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(p);
}

const Touch* Control::trackedAmong(const TouchSet& touches) const {
    if (!tracking_) return nullptr;
    auto found = std::find(touches.begin(), touches.end(), tracking_);
    return found == touches.end() ? nullptr : found->get();
}

// The highlight is set before touchDown is sent, so actions see the pressed state.
void Control::touchesBegan(const TouchSet& touches, const Event&) {
    if (!enabled_ || tracking_ || touches.empty()) return;
    tracking_ = touches.front();
    touchInside_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::touchDown);
}

// Leaving the enlarged bounds only drops the highlight; the touch stays tracked, and coming back
// restores it.
void Control::touchesMoved(const TouchSet& touches, const Event&) {
    const Touch* touch = trackedAmong(touches);
    if (!touch) return;
    touchInside_ = isInside(*touch);
    setHighlighted(touchInside_);
    sendActions(touchInside_ ? ControlEvent::touchDragInside : ControlEvent::touchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event&) {
    const Touch* touch = trackedAmong(touches);
    if (!touch) return;
    // Tested again at the final position rather than taken from touchInside_, which dates from the
    // last move. The tracking is then cleared before the events go out, so actions find the
    // control at rest and may disable it.
    const bool inside = isInside(*touch);
    tracking_.reset();
    touchInside_ = false;
    setHighlighted(false);
    if (inside) {
        sendActions(ControlEvent::touchUpInside);
        if (triggersPrimaryActionOnTap()) sendActions(ControlEvent::primaryActionTriggered);
    } else {
        sendActions(ControlEvent::touchUpOutside);
    }
}

// No touch-up event is sent, so targets that wait for touchUpInside, such as the context menu's
// rows, do not fire.
void Control::touchesCancelled(const TouchSet& touches, const Event&) {
    if (!trackedAmong(touches)) return;
    tracking_.reset();
    touchInside_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::touchCancel);
}

}  // namespace ui
