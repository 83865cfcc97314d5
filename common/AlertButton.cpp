/*
 * Scales a button in answer to touches: to 0.95 in 0.2 seconds when a finger lands, back to 1 in
 * 0.3 when it lifts and in 0.1 when the touch is cancelled. Each override calls the base class
 * first, so the button's own touch handling still takes place.
 */
#include "common/AlertButton.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/layers/AnimationValue.h"
#include "platform/layers/Layer.h"
#include "platform/ui/ViewAnimation.h"

namespace app {

AlertButton::AlertButton() : ui::Button(ui::ButtonType::custom) {}

AlertButton::AlertButton(const gfx::Rect& frame) : ui::Button(frame) {}

void AlertButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesBegan(touches, event);
    animateScale(0.2, 0.95);
}

void AlertButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesEnded(touches, event);
    animateScale(0.3, 1.0);
}

void AlertButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesCancelled(touches, event);
    animateScale(0.1, 1.0);
}

void AlertButton::animateScale(double duration, double scale) {
    using Options = ui::ViewAnimationOptions;
    // Beginning from the current state lets a quick tap turn around mid-shrink without a jump.
    ui::View::animate(duration, 0, Options::curveEaseOut | Options::beginFromCurrentState, [this, scale] {
        // setTransform replaces the whole transform, so the angle is read back first and built in
        // again; without it a turned button would snap upright.
        const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        setTransform(gfx::AffineTransform::rotation(angle).scaled(scale, scale));
    });
}

}  // namespace app
