/*
 * Draws one social network's mark and answers touches with a light wash and a slight shrink. The
 * three touch handlers call the base button first, then press with their own duration: 0.2 seconds
 * going down, 0.3 on release, 0.5 on a cancelled touch. The constructor and each draw call
 * applyLook, which also clears a wash.
 */
#include "settings/SettingsFooterButton.h"

#include "artwork/SocialNetworkIcons.h"
#include "platform/gfx/Context.h"
#include "platform/layers/Layer.h"

SettingsFooterButton::SettingsFooterButton() : ui::Button(ui::ButtonType::custom) {
    setDrawsContent(true);
    applyLook();
}

void SettingsFooterButton::applyLook() {
    layer()->setCornerRadius(10);
    // White at alpha 0, so press changes only the alpha, to 0.1 and back.
    setBackgroundColor(gfx::Color::fromWhite(1, 0));
    setExclusiveTouch(true);
}

void SettingsFooterButton::draw(const gfx::Rect& rect) {
    ui::Button::draw(rect);
    if (const auto ctx = gfx::currentContext()) {
        ctx->saveGState();
        // The picture of its number: one of the four networks' marks. The footer's picture table
        // also holds the privacy switches under 5, which this button does not show.
        if (buttonNumber_ >= 1 && buttonNumber_ <= 4) drawSettingsFooterButtonIcon(buttonNumber_, rect);
        ctx->restoreGState();
    }
    applyLook();
}

void SettingsFooterButton::press(double duration, double wash, bool down) {
    using O = ui::ViewAnimationOptions;
    // Beginning from the current state lets a quick release grow back from the scale reached so
    // far instead of jumping to 0.95 first.
    ui::View::animate(duration, 0, O::allowUserInteraction | O::beginFromCurrentState | O::curveEaseOut, [this, wash, down] {
        setBackgroundColor(gfx::Color::fromWhite(1, wash));
        setTransform(down ? gfx::AffineTransform::scaling(0.95, 0.95) : gfx::AffineTransform::identity());
    });
}

void SettingsFooterButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesBegan(touches, event);
    press(0.2, 0.1, true);
}

void SettingsFooterButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesEnded(touches, event);
    press(0.3, 0, false);
}

void SettingsFooterButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesCancelled(touches, event);
    press(0.5, 0, false);
}
