/*
 * Turns highlight changes into an animated press: controlStateDidChange compares the current
 * highlight with the last one it handled, so that other state changes go straight to the base
 * class and start no animation.
 */
#include "onboarding/PermissionsButton.h"

#include "platform/gfx/AffineTransform.h"
#include "platform/layers/Layer.h"

std::optional<PermissionsButton::ButtonKind> PermissionsButton::kindFromRaw(int raw) {
    // The bounds are the enum's first and last values: 3 gives locationPermission, while -1 or 4
    // gives nullopt.
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<ButtonKind>(raw);
}

PermissionsButton::PermissionsButton() : ui::Button(ui::ButtonType::custom) {}

void PermissionsButton::controlStateDidChange() {
    if (isHighlighted() != shownHighlighted_) {
        shownHighlighted_ = isHighlighted();
        // Only a button on screen (and so shared) animates.
        if (!window()) return ui::Button::controlStateDidChange();
        const auto self = std::static_pointer_cast<PermissionsButton>(sharedView());
        const auto options = ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut;
        if (shownHighlighted_) {
            // Drops a release spring still in flight, so that it doesn't compete with the press.
            layer()->removeAllAnimations();
            ui::View::animate(0.3, 0, options, [self] {
                self->setTransform(gfx::AffineTransform::scaling(0.98, 0.98));
                self->setAlpha(0.8);
            });
        } else {
            ui::View::animate(0.5, 0, 0.7, 2, options, [self] {
                self->setTransform(gfx::AffineTransform::identity());
                self->setAlpha(1);
            });
        }
    }
    ui::Button::controlStateDidChange();
}
