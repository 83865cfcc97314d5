/*
 * Shows one icon in a transparent view and answers touches with a change of size and a callback.
 * The chosen icon is kept until draw reads it, and the touch handlers share one scaling routine,
 * so a press, a release and a cancelled touch differ in size and time but treat the rotation
 * alike.
 */
#include "camera_screen/NotchButton.h"

#include "artwork/NotchShootingModeIcons.h"
#include "platform/gfx/Context.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Touch.h"

NotchButton::NotchButton() : ui::View(gfx::Rect{}) {
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setOpaque(false);
    setMultipleTouchEnabled(false);
    setExclusiveTouch(true);
}

// The transform is replaced as a whole, so the rotation is first read back from the layer and
// joined to the new scale. With the scale alone, a badge turned by 90 degrees would swing upright
// on a press.
void NotchButton::animateScale(double scale, double duration) {
    const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    const auto self = sharedView();
    ui::View::animate(duration, 0,
                      ui::ViewAnimationOptions::allowUserInteraction | ui::ViewAnimationOptions::beginFromCurrentState |
                          ui::ViewAnimationOptions::curveEaseOut,
                      [self, scale, angle] {
                          self->setTransform(
                              gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(angle)));
                      });
}

void NotchButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    animateScale(0.8, 0.1);
}

void NotchButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    animateScale(1, 0.3);
    // A finger lifted outside the bounds restores the size but runs nothing, and so does a release
    // with no action set.
    if (!touches.empty() && bounds().contains(touches.front()->locationInView(this)) && didPressButton_) didPressButton_();
}

void NotchButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    animateScale(1, 0.3);
}

void NotchButton::draw(const gfx::Rect& /*rect*/) {
    // Nothing before its owner has chosen what it shows.
    if (std::holds_alternative<std::monostate>(icon_)) return;
    // A badge not laid out yet has no room for its icon.
    const auto ctx = gfx::currentContext();
    if (!ctx || bounds().isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    if (const auto* mode = std::get_if<ShootingMode>(&icon_)) drawNotchShootingModeIcon(*mode, bounds());
    if (const auto* format = std::get_if<FileFormat>(&icon_)) drawNotchFileFormatIcon(*format);
    ctx->restoreGState();
}
