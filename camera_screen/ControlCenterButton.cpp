/*
 * Draws the icon of the button's kind on a rounded tile and turns touches into delegate calls
 * along two separate routes. The touch methods change the look alone: a press shrinks and colours
 * the tile, and its end restores the look that isSelected_ asks for. The recognisers, made in
 * setUp and attached once the view has a superview, report taps and long presses. Because
 * isSelected_ is read at the end of a touch, a selection recorded without drawing shows up then,
 * while select and deselect recolour the layer at once.
 */
#include "camera_screen/ControlCenterButton.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ControlCenterButtonIcons.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Context.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

ControlCenterButton::ControlCenterButton(const gfx::Rect& /*frame*/) : ui::View(gfx::Rect{}) { setUp(); }

std::shared_ptr<ControlCenterButton> ControlCenterButton::make() { return std::make_shared<ControlCenterButton>(); }

void ControlCenterButton::setUp() {
    // During construction this is still the member's default, white at alpha 0; the real tile
    // colour arrives with setUpColors.
    setBackgroundColor(containerColor_);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setCornerRadius(12);
    setClipsToBounds(true);
    layer()->setBorderWidth(1);
    layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
    setExclusiveTouch(true);
    setMultipleTouchEnabled(false);

    // The recognisers belong to this view, so their actions never outlive it.
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->addTarget([this](ui::GestureRecognizer&) { buttonPressed(); });
    longPressGesture_ = std::make_shared<ui::LongPressGestureRecognizer>();
    longPressGesture_->setMinimumPressDuration(0.5);
    longPressGesture_->addTarget([this](ui::GestureRecognizer& recognizer) {
        // A long press passes through several states and runs this action for them; acting on
        // began alone gives one report per press, while the finger is still down.
        if (recognizer.state() == ui::GestureRecognizer::State::began) buttonLongPressed();
    });
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::shared_ptr<ui::GestureRecognizer>(tapGesture_), std::shared_ptr<ui::GestureRecognizer>(longPressGesture_)}) {
        // The touch methods must keep receiving their touches, since they draw the press. With the
        // cancelling left on, a recognised gesture would end the touch as cancelled.
        recognizer->setCancelsTouchesInView(false);
        recognizer->setDelaysTouchesBegan(false);
        recognizer->setDelaysTouchesEnded(false);
    }
}

// Also runs when the view leaves its superview, and again on a later move; the check lets neither
// case attach the recognisers, so they are added once.
void ControlCenterButton::didMoveToSuperview() {
    // The recognisers are attached once the view is owned, when it can be shared with them.
    if (!superview() || !gestureRecognizers().empty()) return;
    addGestureRecognizer(tapGesture_);
    addGestureRecognizer(longPressGesture_);
}

// Call it before select: it paints the container colour even on a selected button. A missing named
// colour falls back to black, also at alpha 0.8. Selected and highlighted share one grey, so
// pressing a selected button changes its size but not its colour.
void ControlCenterButton::setUpColors() {
    containerColor_ = gfx::Color::named("PSBBackground").value_or(gfx::Color::black()).withAlphaComponent(0.8);
    selectedColor_ = gfx::Color::fromWhite(0.4, 0.8);
    highlightedColor_ = gfx::Color::fromWhite(0.4, 0.8);
    layer()->setBackgroundColor(containerColor_);
}

void ControlCenterButton::select(bool animated) {
    isSelected_ = true;
    if (animated) {
        auto fill = layers::BasicAnimation::make("backgroundColor");
        fill->fromValue = containerColor_;
        fill->toValue = selectedColor_;
        fill->duration = 0.2;
        layer()->add(fill);
    }
    // The layer gets its final colours at once and the animation added above merely plays over
    // them, so the colour stays when the animation is removed after 0.2 s.
    writeWithoutAction([this] {
        layer()->setBackgroundColor(selectedColor_);
        layer()->setBorderColor(gfx::Color::fromWhite(1, 0.05));
    });
}

void ControlCenterButton::deselect(bool animated) {
    isSelected_ = false;
    if (animated) {
        auto fill = layers::BasicAnimation::make("backgroundColor");
        // The fade starts from the colour now on screen, so deselecting in the middle of another
        // fade does not jump.
        fill->fromValue = layer()->presentation()->backgroundColor();
        fill->toValue = containerColor_;
        fill->duration = 0.2;
        layer()->add(fill);
    }
    writeWithoutAction([this] {
        layer()->setBackgroundColor(containerColor_);
        layer()->setBorderColor(gfx::Color::fromWhite(1, 0));
    });
}

// The kind must be set before this call, as the redraw reads it. The transition is on the layer
// before the new drawing arrives, so the old icon changes into the new one over 0.2 s.
void ControlCenterButton::updateIcon(const std::string& transitionType) {
    auto change = layers::Transition::make(transitionType, layers::TransitionSubtype::fromTop);
    change->duration = 0.2;
    change->timingFunction = layers::MediaTimingFunction::easeIn();
    layer()->add(change);
    setNeedsDisplay();
}

// Runs the change at once inside its own transaction, so implicit animations are off for these
// writes and not for others around them.
void ControlCenterButton::writeWithoutAction(const std::function<void()>& change) {
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    change();
    layers::Transaction::commit();
}

// A scale below 1 means a press, any other the end of a touch. The owner's turn is read from the
// layer first and joined to the new scale, since setting a scale alone would wipe it out: a button
// turned by 90 degrees goes to 0.95 with that turn and back to 1 with it.
void ControlCenterButton::animatePress(double scale, double duration, ui::ViewAnimationOptions options) {
    const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    const auto self = std::static_pointer_cast<ControlCenterButton>(sharedView());
    const bool pressed = scale < 1;
    ui::View::animate(duration, 0, options, [self, scale, angle, pressed] {
        if (pressed) {
            self->layer()->setBackgroundColor(self->highlightedColor_);
        } else {
            self->layer()->setBackgroundColor(self->isSelected_ ? self->selectedColor_ : self->containerColor_);
            self->layer()->setBorderColor(gfx::Color::fromWhite(1, self->isSelected_ ? 0.05 : 0));
        }
        self->setTransform(gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(angle)));
    });
}

void ControlCenterButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    if (buttonType_ == ControlCenterButtonType::none) return;
    // Interaction stays allowed so a quick release is not lost during the 0.2 s shrink, and
    // starting from the current state keeps rapid taps from jumping.
    animatePress(0.95, 0.2,
                 ui::ViewAnimationOptions::allowUserInteraction | ui::ViewAnimationOptions::beginFromCurrentState |
                     ui::ViewAnimationOptions::curveEaseOut);
}

void ControlCenterButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    foundation::logMessage(foundation::LogLevel::Debug, "touchesEnded");
    ui::View::touchesEnded(touches, event);
    if (buttonType_ == ControlCenterButtonType::none) return;
    // Both recognisers are enabled at the end of the touch, so one switched off while the finger
    // was down does not stay off.
    tapGesture_->setEnabled(true);
    longPressGesture_->setEnabled(true);
    animatePress(1, 0.3, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn);
}

void ControlCenterButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    foundation::logMessage(foundation::LogLevel::Debug, "touchesCancelled");
    ui::View::touchesCancelled(touches, event);
    if (buttonType_ == ControlCenterButtonType::none) return;
    tapGesture_->setEnabled(true);
    longPressGesture_->setEnabled(true);
    // A cancelled touch springs back in 0.15 s, half the time of a normal release.
    animatePress(1, 0.15, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn);
}

void ControlCenterButton::buttonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
    if (const auto owner = delegate_.lock())
        owner->controlCenterButtonPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

// Unlike a tap, a long press gives no impact here.
void ControlCenterButton::buttonLongPressed() {
    if (const auto owner = delegate_.lock())
        owner->controlCenterButtonLongPressed(std::static_pointer_cast<ControlCenterButton>(sharedView()));
}

void ControlCenterButton::draw(const gfx::Rect& rect) {
    // A button not laid out yet has no room for its icon.
    const auto ctx = gfx::currentContext();
    // There is no current context outside a drawing pass.
    if (!ctx || rect.isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    // This flag comes from setIconHighlighted and is not the pressed state; a press leaves the
    // icon's colours alone.
    drawControlCenterButtonIcon(buttonType_, rect, isHighlighted_);
    ctx->restoreGState();
}
