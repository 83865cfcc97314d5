/*
 * Draws one strip button and runs its press animation. A touch shrinks the view, and both ways a
 * touch can finish go through releaseStep(), which restores the size and the resting colour. Only
 * a touch that ends inside the bounds is passed to the weakly held delegate. The strip turns
 * buttons through the same layer transform that the press animation replaces, so the current angle
 * is read back before each change.
 */
#include "manual_screens/ControlStripButton.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/View+PointerInteraction.h"
#include "artwork/ManualControlIcons.h"
#include "common/PreviewButtonType.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

namespace control_strip_button {

gfx::Color highlightColor() {
    return gfx::Color::named("PSBHighlight").value_or(gfx::Color(1, 0.58, 0)).withAlphaComponent(0.3);
}
gfx::Color clearColor() { return gfx::Color::fromWhite(0, 0); }

// Reads the turn from the layer, so the button needs no angle field of its own; 0 when the key
// path yields no number.
double currentAngle(const ui::View& view) {
    return view.layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
}

}  // namespace control_strip_button

ControlStripButton::ControlStripButton(const gfx::Rect& frame) : ui::View(frame) { setUp(); }

std::shared_ptr<ControlStripButton> ControlStripButton::make(const gfx::Rect& frame) {
    auto button = std::make_shared<ControlStripButton>(frame);
    // The constructor's set-up runs before the button can be anyone's delegate.
    app::addPointerInteractionOnPad(*button, button->pointerInteraction);
    return button;
}

void ControlStripButton::setUp() {
    setBackgroundColor(control_strip_button::clearColor());
    setOpaque(false);
    setClipsToBounds(true);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setCornerRadius(9);
    setUserInteractionEnabled(true);
    // The constructor's call finds no labels yet; they exist once setUpValueLabels() has run.
    if (label1) label1->setOpacity(1.0);
    if (label2) label2->setOpacity(1.0);
    app::addPointerInteractionOnPad(*this, pointerInteraction);
}

// The containers cover 0 to 54 and 58 to 112, which fills a 112-point button with a 4-point gap.
// Label frames are relative to their container, so turning a container carries the number and its
// unit together.
void ControlStripButton::setUpValueLabels() {
    const double scale = ui::Screen::main()->scale();
    leftContainer = std::make_shared<layers::Layer>();
    leftContainer->setFrame({0, 0, 54, 54});
    rightContainer = std::make_shared<layers::Layer>();
    rightContainer->setFrame({58, 0, 54, 54});
    layer()->addSublayer(leftContainer);
    layer()->addSublayer(rightContainer);
    const auto makeText = [scale](const gfx::Rect& frame, const std::shared_ptr<layers::Layer>& parent) {
        auto text = layers::TextLayer::make();
        text->setAlignmentMode(layers::TextLayerAlignment::center);
        text->setContentsScale(scale);
        text->setFrame(frame);
        parent->addSublayer(text);
        return text;
    };
    label1 = makeText({0, 12, 54, 18}, leftContainer);
    unitLabel1 = makeText({0, 26, 54, 15}, leftContainer);
    label2 = makeText({0, 12, 54, 18}, rightContainer);
    unitLabel2 = makeText({0, 26, 54, 15}, rightContainer);
    // Tells the strip to turn the two containers and leave the button itself unturned.
    shouldRotateInternally = true;
    touchInScale = 0.9;
}

void ControlStripButton::updateIcon() {
    // What a screen reader names follows the kind the button now shows.
    setAccessibilityLabel(preview_button_type::name(buttonType));
    auto fade = layers::Transition::make(layers::TransitionType::fade);
    fade->duration = 0.3;
    layer()->add(fade);
    setNeedsDisplay();
}

// Leaves isHighlighted alone. releaseStep() picks its colour from that flag, so an owner that
// wants the colour to outlast a touch has to set the flag as well.
void ControlStripButton::setHighlightedBackground() {
    setBackgroundColor(control_strip_button::highlightColor());
    if (divider) divider->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
}

void ControlStripButton::setNormalBackground() {
    setBackgroundColor(control_strip_button::clearColor());
    if (divider) divider->setBackgroundColor(gfx::Color(1, 1, 1, 0.2));
}

void ControlStripButton::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    ctx->saveGState();
    drawControlStripButtonIcon(buttonType, bounds(), rect);
    ctx->restoreGState();
}

void ControlStripButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    const auto self = std::static_pointer_cast<ControlStripButton>(sharedView());
    const double angle = control_strip_button::currentAngle(*this);
    const double scale = touchInScale;
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                      [self, angle, scale] {
                          // Setting a transform replaces the old one, so the turn is put back in
                          // along with the scale: a 40-point button turned by a quarter shrinks to
                          // 32 points and stays turned.
                          self->setTransform(gfx::AffineTransform::scaling(scale, scale)
                                                 .concatenating(gfx::AffineTransform::rotation(angle)));
                      });
}

void ControlStripButton::releaseStep() {
    // A pure rotation brings the scale back to 1 and keeps the turn.
    setTransform(gfx::AffineTransform::rotation(control_strip_button::currentAngle(*this)));
    setBackgroundColor(isHighlighted ? control_strip_button::highlightColor() : control_strip_button::clearColor());
}

void ControlStripButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    const auto self = std::static_pointer_cast<ControlStripButton>(sharedView());
    ui::View::animate(0.5, 0, 0.7, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                      [self] { self->releaseStep(); });
    if (touches.empty()) return;
    const auto& touch = touches.front();
    // A finger lifted outside the button gets the release animation but causes no tap and no
    // haptic.
    if (!bounds().contains(touch->locationInView(this))) return;
    // lock() keeps the owner alive during the call; if it is already gone, the haptic still plays.
    if (const auto owner = delegate.lock()) owner->controlStripButtonTapped(*this);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
}

// Restores the button as touchesEnded() does, but a cancelled touch never counts as a tap.
void ControlStripButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    const auto self = std::static_pointer_cast<ControlStripButton>(sharedView());
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn,
                      [self] { self->releaseStep(); });
}
