/*
 * Draws an on/off control by hand and toggles it on a tap. The value lives in on_; setOn() changes
 * it and asks for a redraw, and draw() derives the track's colour and the thumb's place from it,
 * so no second state has to be kept in step. A touch that ends inside goes through setOn() first
 * and then reports the change.
 */
#include "platform/ui/Switch.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"

#include <algorithm>

namespace ui {

Switch::Switch() : Switch(gfx::Rect{0, 0, kWidth, kHeight}) {}

Switch::Switch(const gfx::Rect& frame) : Control(frame) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
}

std::shared_ptr<Switch> Switch::make(const gfx::Rect& frame) { return std::make_shared<Switch>(frame); }

void Switch::setOn(bool on, bool animated) {
    if (on_ == on) return;
    on_ = on;
    if (animated) {
        const auto fade = layers::Transition::make();
        fade->duration = 0.25;
        layer()->add(fade, "contents");
    }
    setNeedsDisplay();
}

void Switch::setOnTintColor(std::optional<gfx::Color> color) {
    onTint_ = color;
    setNeedsDisplay();
}

void Switch::draw(const gfx::Rect&) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto b = bounds();
    // The track keeps its proportions, centred in the bounds.
    const double h = std::min(b.size.height, b.size.width * kHeight / kWidth);
    // For bounds of 102 × 31, h is min(31, 62) = 31 and w is 51, so the track starts at x 25.5 and
    // the thumb, 27 across, at 27.5 when off or 47.5 when on.
    const double w = h * kWidth / kHeight;
    const gfx::Rect track{(b.size.width - w) / 2, (b.size.height - h) / 2, w, h};
    const auto offColor = gfx::Color::dynamic(gfx::Color(0.47, 0.47, 0.5, 0.16), gfx::Color(0.47, 0.47, 0.5, 0.32));
    ctx->setFillColor(on_ ? onTint_.value_or(gfx::Color::named("Green").value_or(gfx::Color(0.2, 0.78, 0.35))) : offColor);
    ctx->fillPath(gfx::Path::roundedRect(track, h / 2));
    const double inset = 2;
    const double d = h - 2 * inset;
    const double x = on_ ? track.origin.x + w - inset - d : track.origin.x + inset;
    ctx->setFillColor(isEnabled() ? gfx::Color::white() : gfx::Color::fromWhite(0.95));
    ctx->fillPath(gfx::Path::oval({x, track.origin.y + inset, d, d}));
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base call, which may end the tracking these depend on.
    const bool inside = isTracking() && isTouchInside();
    Control::touchesEnded(touches, event);
    if (!inside || !isEnabled()) return;
    setOn(!on_, true);
    sendActions(ControlEvent::valueChanged);
}

}  // namespace ui
