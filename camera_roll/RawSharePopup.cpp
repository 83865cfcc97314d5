/*
 * Runs a two-button popup that tracks its touches itself and acts as its own transition animator.
 * The start of a touch stores a button in selectedButton_, leaving that button clears it, and
 * lifting on it dismisses the popup and runs its action; a start outside both buttons dismisses at
 * once. The two animationController methods set presenting_, which animateTransition() reads to
 * choose the direction. The buttons start without blur, and the transitions add and remove it.
 */
#include "camera_roll/RawSharePopup.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/SharedBlurEffects.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Touch.h"
#include "platform/ui/VisualEffectView.h"

namespace raw_share_popup {

// The effect is null at first because the presentation animates the blur in. Clipping makes the
// blurred content follow the rounded corners.
std::shared_ptr<ui::VisualEffectView> makeButton() {
    auto button = std::make_shared<ui::VisualEffectView>(nullptr);
    button->layer()->setCornerRadius(14);
    button->layer()->setCornerCurve(layers::CornerCurve::continuous);
    button->setClipsToBounds(true);
    return button;
}

// The label has the button's exact size, so it fills the content view from the origin without
// constraints. If the named font cannot be found, the bold system font of the same size stands in.
std::shared_ptr<ui::Label> makeLabel(const std::string& title) {
    auto label = ui::Label::make({0, 0, RawSharePopup::kButtonWidth, RawSharePopup::kButtonHeight});
    label->setText(title);
    label->setFont(gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", 16).value_or(gfx::Font::systemFont(16, gfx::FontWeight::bold)));
    label->setTextColor(gfx::Color::fromWhite(1, 1));
    label->setTextAlignment(ui::TextAlignment::center);
    return label;
}

// 36 points above its place at 90 % of its size (a translation, then a scale).
gfx::AffineTransform lifted(double dy) { return gfx::AffineTransform::translation(0, dy).concatenating(gfx::AffineTransform::scaling(0.9, 0.9)); }

}  // namespace raw_share_popup

RawSharePopup::RawSharePopup(std::string button1Title, std::string button2Title)
    : button1View_(raw_share_popup::makeButton()), button2View_(raw_share_popup::makeButton()), label1_(raw_share_popup::makeLabel(button1Title)), label2_(raw_share_popup::makeLabel(button2Title)) {}

void RawSharePopup::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    // With multiple touch off the root view tracks one touch at a time, which is why the handlers
    // look only at the first touch of the set.
    root->setMultipleTouchEnabled(false);
    button1View_->contentView()->addSubview(label1_);
    button2View_->contentView()->addSubview(label2_);
    const auto margins = root->layoutMarginsGuide();
    // Centres lie 90 and 158 points below the top margin: 68 apart, less the height of 48, leaves
    // a gap of 20. Sideways, a centre 50 points inside the trailing margin puts the right edge 2
    // points from it.
    double top = 90;
    for (const auto& button : {button1View_, button2View_}) {
        root->addSubview(button);
        button->setExclusiveTouch(true);
        // Without this the autoresizing mask would add constraints of its own that clash with the
        // four below.
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        ui::LayoutConstraint::activate({button->widthAnchor().constraintEqualToConstant(kButtonWidth),
                                        button->heightAnchor().constraintEqualToConstant(kButtonHeight),
                                        button->centerXAnchor().constraintEqualTo(margins->trailingAnchor(), -50),
                                        button->centerYAnchor().constraintEqualTo(margins->topAnchor(), top)});
        top = 158;
    }
}

// The point must be in the root view's coordinates, the space in which the button frames are
// expressed. The result uses the numbering of selectedButton_, with 0 for a point on neither
// button.
int RawSharePopup::buttonAt(gfx::Point point) const {
    if (button1View_->frame().contains(point)) return 1;
    if (button2View_->frame().contains(point)) return 2;
    return 0;
}

// Starts the animated dismissal, then calls `then` directly and not from the completion, so the
// action does not wait for the animation. An unset action is skipped.
void RawSharePopup::dismissThen(const std::function<void()>& then) {
    // The completion holds only a weak reference, so it does not keep the popup alive by itself.
    std::weak_ptr<ui::ViewController> weak = sharedThis();
    dismiss(true, [weak] {
        if (const auto self = weak.lock()) {
            // viewIfLoaded() avoids loading a view merely to remove it.
            if (const auto root = self->viewIfLoaded()) root->removeFromSuperview();
            self->removeFromParent();
        }
    });
    if (then) then();
}

void RawSharePopup::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::ViewController::touchesBegan(touches, event);
    if (touches.empty()) return;
    const int pressed = buttonAt((*touches.begin())->locationInView(view().get()));
    if (pressed == 0) {
        dismissThen(didDismiss_);
        return;
    }
    // Remembered for the rest of the touch: touchesMoved() may clear it, and touchesEnded()
    // compares the release with it.
    selectedButton_ = pressed;
    const auto button = pressed == 1 ? button1View_ : button2View_;
    ui::View::animate(0.2, [button] { button->setBackgroundColor(gfx::Color::fromWhite(1, 0.3)); });
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
}

void RawSharePopup::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    ui::ViewController::touchesMoved(touches, event);
    if (touches.empty() || selectedButton_ == 0) return;
    const auto button = selectedButton_ == 1 ? button1View_ : button2View_;
    // Once the finger leaves the button the press is given up for good: with selectedButton_ at 0,
    // sliding back does nothing until a new touch begins.
    if (button->frame().contains((*touches.begin())->locationInView(view().get()))) return;
    selectedButton_ = 0;
    ui::View::animate(0.2, [button] { button->setBackgroundColor(gfx::Color::fromWhite(1, 0)); });
}

void RawSharePopup::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::ViewController::touchesEnded(touches, event);
    if (touches.empty() || selectedButton_ == 0) return;
    const int released = buttonAt((*touches.begin())->locationInView(view().get()));
    // Covers a touch that ends away from its button without an earlier move having cleared the
    // selection; buttonAt() then gives 0 or the other number.
    if (released != selectedButton_) return;
    const auto button = released == 1 ? button1View_ : button2View_;
    button->setBackgroundColor(gfx::Color::fromWhite(1, 0));
    dismissThen(released == 1 ? didPressButton1_ : didPressButton2_);
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> RawSharePopup::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&) {
    presenting_ = true;
    // The popup hands itself out as the animator; the cast gets from the shared controller pointer
    // to the class that implements that interface, with ownership still shared.
    return std::dynamic_pointer_cast<RawSharePopup>(sharedThis());
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> RawSharePopup::animationControllerForDismissed(const std::shared_ptr<ui::ViewController>&) {
    presenting_ = false;
    return std::dynamic_pointer_cast<RawSharePopup>(sharedThis());
}

void RawSharePopup::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    const auto root = view();
    std::shared_ptr<ui::PropertyAnimator> animator;
    if (presenting_) {
        if (const auto container = context->containerView()) {
            // The root must be in the container, at its full size, before its buttons can be seen
            // moving.
            root->setFrame(container->bounds());
            container->addSubview(root);
        }
        root->setBackgroundColor(gfx::Color::fromWhite(0, 0));
        // The start state is set outside the animation block, so it applies at once and the
        // animator has something to move from. The scale also acts on the shift: 40 points times
        // 0.9 gives the 36 points of lift.
        for (const auto& button : {button1View_,
                                   button2View_}) button->setTransform(raw_share_popup::lifted(-40));
        label1_->setAlpha(0);
        label2_->setAlpha(0);
        animator = ui::PropertyAnimator::make(0.5, 0.7, [this, root] {
            root->setBackgroundColor(gfx::Color::fromWhite(0, 0.8));
            button1View_->setTransform(gfx::AffineTransform::identity());
            button1View_->setEffect(app::lightBlurEffect());
            label1_->setAlpha(1);
        });
        // The second button repeats the first one's changes as a separate, delayed block, so it
        // lands slightly later.
        animator->addAnimations(
            [this] {
                button2View_->setTransform(gfx::AffineTransform::identity());
                button2View_->setEffect(app::lightBlurEffect());
                label2_->setAlpha(1);
            },
            0.1);
        // The transition counts as finished only after this call. The lambda holds the context
        // until then.
        animator->addCompletion([context](ui::ViewAnimatingPosition) { context->completeTransition(true); });
    } else {
        animator = ui::PropertyAnimator::make(0.2, ui::ViewAnimationOptions::curveEaseIn, [this, root] {
            root->setBackgroundColor(gfx::Color::fromWhite(0, 0));
            // Leaving, the buttons rise 18 points (20 times 0.9), half the distance they dropped
            // on arrival.
            button2View_->setTransform(raw_share_popup::lifted(-20));
            button2View_->setEffect(nullptr);
            label2_->setAlpha(0);
        });
        animator->addAnimations(
            [this] {
                button1View_->setTransform(raw_share_popup::lifted(-20));
                button1View_->setEffect(nullptr);
                label1_->setAlpha(0);
            },
            0.2);
        // The view and the controller leave their parents before the transition is reported
        // complete.
        animator->addCompletion([this, root, context](ui::ViewAnimatingPosition) {
            root->removeFromSuperview();
            removeFromParent();
            context->completeTransition(true);
        });
    }
    // Both settings are made before the start, so the animation runs through to its completion
    // without being paused by a touch.
    animator->setInterruptible(false);
    animator->setManualHitTestingEnabled(false);
    animator->startAnimation();
}
