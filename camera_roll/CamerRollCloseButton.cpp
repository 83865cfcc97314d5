/*
 * Shows a close glyph centred in a clipped effect view and runs a stored action when a touch ends
 * within its bounds. Layout and trait changes both lead to renderGlyph(), which redraws the
 * layer's bitmap. Touches go through pressed(), which shrinks and tints the button while a finger
 * is down; an ended and a cancelled touch both undo that.
 */
#include "camera_roll/CamerRollCloseButton.h"

#include "artwork/ButtonGlyphs.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TraitCollection.h"

CamerRollCloseButton::CamerRollCloseButton() : ui::VisualEffectView(nullptr), drawLayer_(layers::Layer::make()) {
    setClipsToBounds(true);
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    drawLayer_->setFrame({0, 0, 32, 32});
    drawLayer_->setBackgroundColor(gfx::Color::clear());
    drawLayer_->setContentsScale(scale);
    drawLayer_->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    drawLayer_->setMasksToBounds(true);
    drawLayer_->setOpacity(0.5);
    contentView()->layer()->addSublayer(drawLayer_);
    renderGlyph();
}

// The glyph is drawn in the label colour as the button's own traits resolve it (dark on a light
// disc, light on a dark one), so it is drawn again whenever they may have changed.
void CamerRollCloseButton::renderGlyph() {
    const double scale = ui::Screen::main() ? ui::Screen::main()->scale() : 2.0;
    // The drawing call is given no colour and depends on the current traits, which are shared
    // state. Without putting the saved ones back, later drawing elsewhere would resolve its
    // colours with this button's traits.
    const ui::TraitCollection saved = ui::TraitCollection::current();
    ui::TraitCollection::setCurrent(traitCollection());
    drawLayer_->setContents(gfx::renderImage({32, 32}, scale, false, [] { drawCloseButtonIcon({0, 0, 32, 32}); }));
    ui::TraitCollection::setCurrent(saved);
}

void CamerRollCloseButton::layoutSubviews() {
    ui::VisualEffectView::layoutSubviews();
    const auto b = bounds();
    // The layer keeps its 32 by 32 size and is moved by its centre: in a 48 by 48 button it sits
    // at 24, 24 with 8 points to spare on each side.
    drawLayer_->setPosition({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
    renderGlyph();
}

void CamerRollCloseButton::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::VisualEffectView::traitCollectionDidChange(previous);
    renderGlyph();
}

void CamerRollCloseButton::pressed(bool down) {
    const auto self = sharedView();
    const auto content = contentView();
    // A quick release starts from wherever the press animation has got to, so the button does not
    // jump.
    ui::View::animate(0.2, 0,
                      ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState |
                          ui::ViewAnimationOptions::allowUserInteraction,
                      [self, content, down] {
                          self->setTransform(down ? gfx::AffineTransform::scaling(0.9, 0.9) : gfx::AffineTransform::identity());
                          content->setBackgroundColor(down ? gfx::Color::white().withAlphaComponent(0.2) : gfx::Color::clear());
                      });
}

void CamerRollCloseButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::VisualEffectView::touchesBegan(touches, event);
    pressed(true);
}

void CamerRollCloseButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::VisualEffectView::touchesEnded(touches, event);
    pressed(false);
    // The pressed look is undone before this return, so an empty touch set cannot leave the button
    // small; it just runs no action.
    if (touches.empty()) return;
    const auto point = touches.front()->locationInView(this);
    const auto b = bounds();
    // The edges count as inside. A finger that slides off before lifting closes nothing.
    const bool inside = point.x >= b.origin.x && point.y >= b.origin.y && point.x <= b.origin.x + b.size.width &&
                        point.y <= b.origin.y + b.size.height;
    if (inside && didPressCloseButton_) didPressCloseButton_();
}

void CamerRollCloseButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::VisualEffectView::touchesCancelled(touches, event);
    pressed(false);
}
