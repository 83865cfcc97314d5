/*
 * Runs a rounded button that draws an icon for its type, can carry two value and unit pairs, and
 * reports taps to a weakly held delegate. Two paths run side by side on a touch: the tap
 * recogniser leads to the delegate call and the haptic, while the raw touch handlers only animate
 * the shrink, the colour and a halo. The halo lives in the superview's layer and is removed when
 * its animation stops. The resting colour after a touch comes from the highlight flag, not from
 * the colour before it.
 */
#include "camera_screen/PreviewScreenButton.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/View+PointerInteraction.h"
#include "artwork/ManualControlIcons.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace preview_screen_button {

gfx::Color highlightColor() { return gfx::Color::named("PSBHighlight").value_or(gfx::Color(1, 0.58, 0)); }
gfx::Color normalColor() { return gfx::Color::named("PSBBackground").value_or(gfx::Color::fromWhite(0.17, 0.8)); }

}  // namespace preview_screen_button

PreviewScreenButton::PreviewScreenButton(const gfx::Rect& frame)
    : ui::View(frame), tapGesture(std::make_shared<ui::TapGestureRecognizer>()) {
    tapGesture->addTarget([this](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() == ui::GestureRecognizer::State::ended) buttonPressed();
    });
    setUp();
}

std::shared_ptr<PreviewScreenButton> PreviewScreenButton::make(const gfx::Rect& frame) {
    auto button = std::make_shared<PreviewScreenButton>(frame);
    // The constructor's set-up runs before the button can be anyone's delegate.
    app::addPointerInteractionOnPad(*button, button->pointerInteraction);
    return button;
}

PreviewScreenButton::~PreviewScreenButton() { delegate.reset(); }

void PreviewScreenButton::setUp() {
    setExclusiveTouch(true);
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setOpaque(false);
    setClipsToBounds(true);
    layer()->setCornerCurve(layers::CornerCurve::continuous);
    layer()->setCornerRadius(10);
    // The recogniser neither cancels nor delays touches, so touchesBegan and touchesEnded still
    // reach the view and the press animation starts at once, while the same touch is also judged
    // as a tap.
    tapGesture->setCancelsTouchesInView(false);
    tapGesture->setDelaysTouchesBegan(false);
    tapGesture->setDelaysTouchesEnded(false);
    setUserInteractionEnabled(true);
    tapGesture->setEnabled(true);
    // The labels exist only after setUpValueLabels has run, so a button without values passes over
    // these lines.
    if (label1) label1->setOpacity(1.0);
    if (label2) label2->setOpacity(1.0);
    app::addPointerInteractionOnPad(*this, pointerInteraction);
}

void PreviewScreenButton::didMoveToSuperview() {
    // The recogniser is attached once the button is owned, when it can be shared with it.
    if (superview() && !tapGesture->view()) addGestureRecognizer(tapGesture);
}

// The transition has to be on the layer when its content changes: the redraw requested after it
// then cross-fades from the old icon to the new one instead of swapping at once.
void PreviewScreenButton::updateIcon() {
    auto fade = layers::Transition::make(layers::TransitionType::fade);
    fade->duration = 0.3;
    layer()->add(fade);
    setNeedsDisplay();
}

// Sets the colours only and leaves isHighlighted alone. The flag must agree with the colour,
// because release() paints the resting background from the flag and would undo a mismatch after
// the next touch.
void PreviewScreenButton::setHighlightedBackground() {
    layer()->setBackgroundColor(preview_screen_button::highlightColor());
    if (divider) divider->setBackgroundColor(gfx::Color::fromWhite(1, 0.5));
}

void PreviewScreenButton::setNormalBackground() {
    layer()->setBackgroundColor(preview_screen_button::normalColor());
    if (divider) divider->setBackgroundColor(gfx::Color(1, 1, 1, 0.2));
}

// Splits the button into two columns, each with a value above its unit. For w = 100 and h = 50 the
// columns span x from 10 to 44 and from 56 to 90, the values start at y = 8 and the units at y =
// 23, and the divider stands at x = 49.5. Each call adds new layers without removing earlier ones,
// so it is meant to run once per button.
void PreviewScreenButton::setUpValueLabels(double w, double h) {
    const double scale = ui::Screen::main()->scale();
    const gfx::Rect frames[] = {{10, h / 2 - 17, w / 2 - 16, 18},
                                {10, h / 2 - 2, w / 2 - 16, h / 2 - 6},
                                {w / 2 + 6, h / 2 - 17, w / 2 - 16, 18},
                                {w / 2 + 6, h / 2 - 2, w / 2 - 16, h / 2 - 6}};
    // The order matches the frames above: left value, left unit, right value, right unit.
    std::shared_ptr<layers::TextLayer>* labels[] = {&label1, &unitLabel1, &label2, &unitLabel2};
    for (int i = 0; i < 4; ++i) {
        auto text = layers::TextLayer::make();
        text->setAlignmentMode(layers::TextLayerAlignment::center);
        text->setContentsScale(scale);
        text->setAttributedString(gfx::AttributedString(""));
        text->setFrame(frames[i]);
        layer()->addSublayer(text);
        *labels[i] = text;
    }
    divider = std::make_shared<layers::Layer>();
    divider->setContentsScale(scale);
    divider->setFrame({w / 2 - 0.5, 5, 1, h - 10});
    divider->setBackgroundColor(gfx::Color(1, 1, 1, 0.2));
    layer()->addSublayer(divider);
    touchInScale = 0.9;
    touchIndicatorScale = 1.1;
}

// The haptic plays even when the delegate is gone, since only the call to it depends on the lock.
void PreviewScreenButton::buttonPressed() {
    if (const auto owner = delegate.lock()) owner->previewScreenButtonPressed(buttonType);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
}

void PreviewScreenButton::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    drawPreviewScreenButtonIcon(buttonType, bounds(), rect);
    ctx->restoreGState();
}

void PreviewScreenButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    // The new transform replaces the old one whole, so the current turn is read first and combined
    // with the scale; otherwise a rotated button would turn upright while pressed.
    const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    const auto self = std::static_pointer_cast<PreviewScreenButton>(sharedView());
    const double scale = touchInScale;
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
                      [self, angle, scale] {
                          self->setTransform(gfx::AffineTransform::scaling(scale, scale)
                                                 .concatenating(gfx::AffineTransform::rotation(angle)));
                          self->layer()->setBackgroundColor(preview_screen_button::highlightColor());
                      });

    // The halo: a copy of the button's shape in its superview, growing in from larger and fading.
    const auto holder = superview();
    // Without a superview there is no layer to hold the halo, but the button's own press animation
    // has already been started.
    if (!holder) return;
    const auto size = bounds().size;
    const auto middle = center();
    auto halo = std::make_shared<layers::Layer>();
    // Built from the centre and the bounds because the frame already reflects the shrink set
    // above. A 100 by 50 button centred at (60, 40) gives a halo at (10, 15) in full size.
    halo->setFrame({middle.x - size.width / 2, middle.y - size.height / 2, size.width, size.height});
    halo->setMaskedCorners(layer()->maskedCorners());
    halo->setCornerRadius(layer()->cornerRadius());
    halo->setBackgroundColor(preview_screen_button::highlightColor().withAlphaComponent(0.3));
    holder->layer()->addSublayer(halo);
    auto grow = layers::BasicAnimation::make("transform.scale");
    grow->fromValue = touchIndicatorScale;
    grow->toValue = 1.0;
    auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;
    auto group = layers::AnimationGroup::make();
    group->animations = {grow, fade};
    group->timingFunction = layers::MediaTimingFunction::easeIn();
    group->duration = 0.3;
    group->repeatCount = 1;
    // The delegate brings the end of the group to animationDidStop. The group carries its own
    // halo, so with quick repeated presses each ending removes the right layer without a field to
    // track them.
    group->delegate = std::static_pointer_cast<layers::AnimationDelegate>(self);
    group->setValue(foundation::Value("previewScreenButtonTouchDown"), "id");
    group->setObject(halo, "animationLayer");
    halo->add(group, "PreviewTouch");
    // The layer's own opacity is zero, so the halo stays invisible between the end of the
    // animation and its removal; while the fade runs, its values from 1 to 0 show instead.
    halo->setOpacity(0);
}

// Shared ending of a touch: a lifted finger gets a spring with damping 0.7, a cancelled touch a
// plain, shorter ease. Both start from the current state, so a quick tap reverses smoothly from a
// half-finished shrink.
void PreviewScreenButton::release(double duration, bool spring) {
    const auto self = std::static_pointer_cast<PreviewScreenButton>(sharedView());
    const auto restore = [self] {
        // Read here and not at the press, so a turn given to the button while the finger was down
        // is kept.
        const double angle = self->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        self->setTransform(gfx::AffineTransform::rotation(angle));
        self->layer()->setBackgroundColor(self->isHighlighted ? preview_screen_button::highlightColor() : preview_screen_button::normalColor());
    };
    if (spring) {
        ui::View::animate(duration, 0, 0.7, 0, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
                          restore);
    } else {
        ui::View::animate(duration, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                          restore);
    }
}

void PreviewScreenButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    release(0.3, true);
}

void PreviewScreenButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    release(0.2, false);
}

// Stops of animations without this id are ignored. The finished flag is not consulted, so an
// interrupted halo is removed as well.
void PreviewScreenButton::animationDidStop(const layers::Animation& animation, bool /*finished*/) {
    if (animation.value("id").stringValue().value_or("") != "previewScreenButtonTouchDown") return;
    if (const auto halo = animation.object<layers::Layer>("animationLayer")) halo->removeFromSuperlayer();
}
