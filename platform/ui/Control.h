// The base of the controls: a view with enabled, selected and highlighted states that turns the
// touches it receives into control events, and calls the actions registered for them.
//
// Touch tracking follows the first finger that comes down on the control: touch-down highlights
// it and sends touchDown; moves send touchDragInside or touchDragOutside (the touch counts as
// inside up to kTrackingSlop points beyond the bounds, and the highlight follows); lifting sends
// touchUpInside (then primaryActionTriggered, for controls whose tap is their primary action) or
// touchUpOutside; a cancelled touch sends touchCancel. A disabled control ignores touches.
// Subclasses that override the touch methods call these first.
#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// Control states, as bits (normal is none of them).
enum class ControlState : unsigned { normal = 0, highlighted = 1u << 0, disabled = 1u << 1, selected = 1u << 2 };
std::optional<ControlState> controlStateFromRaw(unsigned raw);

constexpr ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr ControlState operator&(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}

// Control events, as bits, so that one action can be registered for several.
enum class ControlEvent : unsigned {
    touchDown = 1u << 0,
    touchDragInside = 1u << 2,
    touchDragOutside = 1u << 3,
    touchUpInside = 1u << 6,
    touchUpOutside = 1u << 7,
    touchCancel = 1u << 8,
    valueChanged = 1u << 12,
    primaryActionTriggered = 1u << 13,
};
std::optional<ControlEvent> controlEventFromRaw(unsigned raw);

constexpr ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool intersects(ControlEvent a, ControlEvent b) {
    return (static_cast<unsigned>(a) & static_cast<unsigned>(b)) != 0;
}

class Control : public View {
public:
    static constexpr double kTrackingSlop = 70;

    // An action: called with the control that sent the event.
    using Action = std::function<void(Control& sender)>;

    Control();
    explicit Control(const gfx::Rect& frame);
    ~Control() override;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // The state bits: highlighted, disabled, selected.
    ControlState state() const;

    // Registers the action for every event among `events`. Actions run in the order added.
    void addTarget(Action action, ControlEvent events);
    // Runs the actions registered for any of the events.
    void sendActions(ControlEvent events);

    // Whether a touch is being tracked, and whether it is (within the slop) inside.
    bool isTracking() const { return tracking_ != nullptr; }
    bool isTouchInside() const { return touchInside_; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // For controls with a layer of their own kind.
    Control(std::shared_ptr<layers::Layer> layer, const gfx::Rect& frame);

    // Told after enabled, selected or highlighted changed.
    virtual void controlStateDidChange() {}
    // Whether a tap (touch up inside) is also the control's primary action.
    virtual bool triggersPrimaryActionOnTap() const { return false; }

private:
    struct Target {
        Action action;
        ControlEvent events;
    };
    bool isInside(const Touch& touch) const;
    const Touch* trackedAmong(const TouchSet& touches) const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<Target> targets_;
    std::shared_ptr<Touch> tracking_;
    bool touchInside_ = false;
};

}  // namespace ui
