/*
 * Shows a dark alert with an icon, a title, a body and one or two buttons, and acts as the
 * animator of its own arrival and departure. The constructor fills the views, loadView styles and
 * constrains them, and later trait changes and layout passes adjust fonts and button direction. A
 * press runs through buttonPressed, which may wait for a running transition, into act, which calls
 * the handler and then dismisses. Callbacks that may run later hold the alert weakly and do
 * nothing to it once it is gone.
 */
#include "common/AlertVC.h"

#include "common/CatalogColors.h"
#include "platform/ui/TransitionCoordinator.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <utility>
#include <vector>

namespace app {

namespace alert_vc {

// The size at the standard text size; applyFonts multiplies it by textSizeFactor.
constexpr double kFontSize = 18;
constexpr const char* kBoldFontName = "SofiaSansSemiCondensed-Regular_Bold";
constexpr const char* kRegularFontName = "SofiaSansSemiCondensed-Regular";

// The alert is dark whatever the screen behind it: its colours are taken in their dark appearance.
constexpr gfx::InterfaceStyle kStyle = gfx::InterfaceStyle::dark;

gfx::Color accentColor() {
    return app::orange().resolved(kStyle);
}

gfx::Color backgroundColor() {
    // The opacity is applied last, to the resolved colour, and lets a trace of the screen behind
    // show through. Without the named colour a near-black grey stands in.
    return gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.07)).resolved(kStyle).withAlphaComponent(0.94);
}

// The factor by which text of the headline and body styles grows or shrinks from its size at the
// standard text size. The alert lets the text grow no further than extra-extra-extra-large.
double textSizeFactor(ui::ContentSizeCategory category) {
    using C = ui::ContentSizeCategory;
    // Each factor is the text size of that category divided by 17, the size at `large`. The
    // alert's 18 points thus become about 14.8 at extraSmall (18 × 14 / 17) and at most about 24.4
    // (18 × 23 / 17).
    switch (category) {
        case C::extraSmall: return 14.0 / 17;
        case C::small: return 15.0 / 17;
        case C::medium: return 16.0 / 17;
        case C::unspecified:
        case C::large: return 1.0;
        case C::extraLarge: return 19.0 / 17;
        case C::extraExtraLarge: return 21.0 / 17;
        default: return 23.0 / 17;  // extra-extra-extra-large and every larger size
    }
}

// A font that cannot be found by name is replaced by the system font in the given weight, so the
// caller gets a usable font either way.
gfx::Font namedFont(const char* name, gfx::FontWeight fallbackWeight, double size) {
    if (auto font = gfx::Font::named(name, size)) return *font;
    return gfx::Font::systemFont(size, fallbackWeight);
}

// The contents arrive from this scale and leave towards it, so both animations mirror each other.
gfx::AffineTransform enlarged() { return gfx::AffineTransform::scaling(1.1, 1.1); }

}  // namespace alert_vc

// Only fills in the contents; the root view is not touched here, and styling and constraints wait
// for loadView.
AlertVC::AlertVC(std::shared_ptr<ui::Image> image, std::optional<std::string> title, std::string body,
                 std::string button1Title, std::optional<std::string> button2Title, double iconWidth,
                 double iconTopMargin)
    : iconView_(ui::ImageView::make()),
      titleMain_(ui::Label::make()),
      body_(ui::Label::make()),
      button1_(std::make_shared<AlertButton>()),
      button2_(std::make_shared<AlertButton>()),
      topStack_(ui::StackView::make()),
      bottomStack_(ui::StackView::make()) {
    iconView_->setImage(std::move(image));
    iconWidth_ = iconWidth;
    iconTopMargin_ = iconTopMargin;

    // Without a title the label gets an empty text but stays in the stack.
    titleMain_->setText(title.value_or(""));
    body_->setText(std::move(body));

    button1_->setTitle(std::move(button1Title), ui::ControlState::normal);
    // Read before the title is moved into the button, after which the optional's content can no
    // longer be relied on.
    const bool hasSecondButton = button2Title.has_value();
    button2_->setTitle(std::move(button2Title), ui::ControlState::normal);
    // Hidden, it takes no room: the bottom stack lays out button 1 alone.
    if (!hasSecondButton) button2_->setHidden(true);
}

std::shared_ptr<AlertVC> AlertVC::make(std::shared_ptr<ui::Image> image, std::optional<std::string> title,
                                       std::string body, std::string button1Title,
                                       std::optional<std::string> button2Title, double iconWidth,
                                       double iconTopMargin) {
    // The alert hands shared and weak references to itself to its callbacks and transitions, so it
    // has to be owned by a shared_ptr.
    return std::make_shared<AlertVC>(std::move(image), std::move(title), std::move(body), std::move(button1Title),
                                     std::move(button2Title), iconWidth, iconTopMargin);
}

AlertVC::~AlertVC() = default;

// Replaces both handlers together. Either may be empty: act tests the function before calling it,
// and the press still closes the alert.
void AlertVC::setButtonHandlers(std::function<void()> button1, std::function<void()> button2) {
    didPressButton1 = std::move(button1);
    didPressButton2 = std::move(button2);
}

// ---- Layout ------------------------------------------------------------------------------------

void AlertVC::loadView() {
    // The base class has to run first, since the view fetched next is the root that everything
    // below is added to.
    ui::ViewController::loadView();
    const auto root = view();

    const gfx::Color accent = alert_vc::accentColor();
    // A fifth of each accent component, fully opaque: a component of 1.0 becomes 0.2, a dark shade
    // of the title colour.
    const gfx::Color buttonFill(accent.red() * 0.2, accent.green() * 0.2, accent.blue() * 0.2, 1.0);
    root->setTintColor(accent);

    iconView_->setContentMode(ui::ContentMode::scaleAspectFit);
    // Turned off for the icon and both stacks; otherwise their autoresizing masks would become
    // constraints that conflict with the ones activated below.
    iconView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(iconView_);

    topStack_->setAxis(ui::LayoutConstraintAxis::vertical);
    topStack_->setSpacing(16);
    topStack_->setAlignment(ui::StackView::Alignment::center);
    topStack_->setDistribution(ui::StackView::Distribution::fill);
    topStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(topStack_);

    bottomStack_->setAxis(ui::LayoutConstraintAxis::vertical);
    bottomStack_->setSpacing(12);
    bottomStack_->setAlignment(ui::StackView::Alignment::fill);
    // Equal shares let the height set for button 1 hold for button 2 as well when they are
    // stacked.
    bottomStack_->setDistribution(ui::StackView::Distribution::fillEqually);
    bottomStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(bottomStack_);

    titleMain_->setTextAlignment(ui::TextAlignment::center);
    titleMain_->setTextColor(accent);
    titleMain_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    topStack_->addArrangedSubview(titleMain_);

    body_->setTextAlignment(ui::TextAlignment::center);
    // Zero lifts the limit on lines, so a long body wraps instead of being cut off.
    body_->setNumberOfLines(0);
    body_->setTextColor(gfx::Color::label().resolved(alert_vc::kStyle));
    body_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    topStack_->addArrangedSubview(body_);

    // The alert owns the buttons and the buttons own their target closures; a strong reference in
    // there would keep the alert alive for ever.
    const std::weak_ptr<AlertVC> weakSelf = sharedAlert();
    for (const auto& button : {button1_, button2_}) {
        button->layer()->setCornerCurve(layers::CornerCurve::continuous);
        button->layer()->setCornerRadius(10);
        button->setTitleColor(accent, ui::ControlState::normal);
        button->setBackgroundColor(buttonFill);
        const auto& label = button->titleLabel();
        label->setNumberOfLines(1);
        label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        label->setAdjustsFontSizeToFitWidth(true);
        // A long title shrinks to fit its one line, down to half its size: 18 points may become 9.
        label->setMinimumScaleFactor(0.5);
        button->layer()->setBorderColor(accent.withAlphaComponent(0.05));
        button->layer()->setBorderWidth(1);
        button->setContentEdgeInsets({8, 24, 8, 24});
        // The closure keeps this flag instead of the button, which would otherwise hold a
        // reference to itself.
        const bool first = button == button1_;
        button->addTarget(
            [weakSelf, first](ui::Control& sender) {
                const auto self = weakSelf.lock();
                if (!self) return;
                if (first) {
                    self->button1Pressed(sender);
                } else {
                    self->button2Pressed(sender);
                }
            },
            ui::ControlEvent::touchUpInside);
        bottomStack_->addArrangedSubview(button);
    }
    applyFonts();

    // The body sits at the vertical centre, the title right above it, the icon above the title and
    // the buttons 32 points below the body.
    const auto safeArea = root->safeAreaLayoutGuide();
    // The body, not the whole stack, is centred, so a taller title pushes the icon up and leaves
    // the body in place. The top stack is at most 304 wide and the buttons at least 0.8 of its
    // width, 243.2 at the full 304. iconTopMargin_ is in effect the gap below the icon: 24 puts
    // its lower edge 24 points above the stack. A missing icon width gives an icon of zero size.
    ui::LayoutConstraint::activate({
        body_->centerYAnchor().constraintEqualTo(root->centerYAnchor()),
        topStack_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        topStack_->widthAnchor().constraintLessThanOrEqualToConstant(304),
        bottomStack_->centerXAnchor().constraintEqualTo(topStack_->centerXAnchor()),
        bottomStack_->widthAnchor().constraintGreaterThanOrEqualTo(topStack_->widthAnchor(), 0.8, 0),
        bottomStack_->topAnchor().constraintEqualTo(topStack_->bottomAnchor(), 32),
        bottomStack_->bottomAnchor().constraintLessThanOrEqualTo(safeArea->bottomAnchor(), -20),
        bottomStack_->leftAnchor().constraintGreaterThanOrEqualTo(safeArea->leftAnchor(), 20),
        iconView_->widthAnchor().constraintEqualToConstant(iconWidth_.value_or(0)),
        iconView_->heightAnchor().constraintEqualToConstant(iconWidth_.value_or(0)),
        iconView_->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
        iconView_->bottomAnchor().constraintEqualTo(topStack_->topAnchor(), -iconTopMargin_.value_or(0)),
        button1_->heightAnchor().constraintEqualToConstant(40),
    });
}

void AlertVC::applyFonts() {
    // Computed from the base size each time, never from the current font, so repeated changes of
    // text size do not add up.
    const double size = alert_vc::kFontSize * alert_vc::textSizeFactor(traitCollection().preferredContentSizeCategory);
    const gfx::Font bold = alert_vc::namedFont(alert_vc::kBoldFontName, gfx::FontWeight::bold,
                                               size);
    const gfx::Font regular = alert_vc::namedFont(alert_vc::kRegularFontName,
                                                  gfx::FontWeight::regular, size);
    titleMain_->setFont(bold);
    body_->setFont(regular);
    button1_->titleLabel()->setFont(bold);
    button2_->titleLabel()->setFont(bold);
}

void AlertVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A pointer over a button highlights the button itself.
    button1_->setPointerInteractionEnabled(true);
    button2_->setPointerInteractionEnabled(true);
}

void AlertVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    // Side by side on a phone in landscape, stacked otherwise; side by side they share the width
    // equally.
    const bool compact = traitCollection().verticalSizeClass == ui::UserInterfaceSizeClass::compact;
    // Set on each layout pass, so a rotation changes the direction without a handler of its own.
    bottomStack_->setAxis(compact ? ui::LayoutConstraintAxis::horizontal : ui::LayoutConstraintAxis::vertical);
}

void AlertVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // Traits can change before the view exists; loadView then applies the fonts itself.
    if (!isViewLoaded()) return;
    // Other trait changes, such as a rotation, leave the fonts alone. With no previous traits to
    // compare, they are set again to be sure.
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) {
        applyFonts();
    }
}

// ---- Buttons -----------------------------------------------------------------------------------

void AlertVC::button1Pressed(ui::Control&) {
    // The member itself is passed, not a copy, because buttonPressed tells the two buttons apart
    // by its address.
    buttonPressed(didPressButton1);
}

void AlertVC::button2Pressed(ui::Control&) {
    buttonPressed(didPressButton2);
}

void AlertVC::buttonPressed(const std::function<void()>& handler) {
    if (pressWaiting_) return;  // a press already waits for the alert to have come
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    // Given at the press itself, even when the action has to wait for the transition.
    hapticImpact(generator);
    const std::weak_ptr<AlertVC> weakSelf = sharedAlert();
    // A button pressed while the alert is still coming in acts once it has come: the alert
    // cannot go while it comes.
    if (const auto coordinator = transitionCoordinator(); coordinator && !coordinator->isCompleted()) {
        // Kept as a flag so that the handler is looked up when the wait ends: one set in the
        // meantime is the one that runs.
        const bool first = &handler == &didPressButton1;
        // Nothing is animated alongside; only the completion is wanted. When the coordinator does
        // not accept it, the code falls through and acts at once.
        if (coordinator->animate({}, [weakSelf, first](ui::TransitionCoordinator&) {
                const auto self = weakSelf.lock();
                if (!self) return;
                // Cleared before acting, so the buttons respond again afterwards.
                self->pressWaiting_ = false;
                self->act(first ? self->didPressButton1 : self->didPressButton2);
            })) {
            // Set only once the completion is accepted; otherwise nothing would clear it and both
            // buttons would stay dead.
            pressWaiting_ = true;
            return;
        }
    }
    act(handler);
}

// The handler runs first, while the alert is still presented, and the dismissal begins after it
// returns. An empty handler only dismisses.
void AlertVC::act(const std::function<void()>& handler) {
    // The closure may replace the handlers; keep the one being called alive while it runs.
    if (const std::function<void()> call = handler) call();
    const std::weak_ptr<AlertVC> weakSelf = sharedAlert();
    // The completion takes the alert out just as animateDismissal does at its end; removing a view
    // that has no superview any more changes nothing.
    dismiss(true, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        if (const auto shown = self->viewIfLoaded()) shown->removeFromSuperview();
        self->removeFromParent();
    });
}

// ---- Transitions -------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> AlertVC::contentParts() const {
    // The parts that scale and fade together. The root view is not among them, because its
    // background fades on its own timing.
    return {topStack_, bottomStack_, iconView_};
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> AlertVC::animationControllerForPresented(
    const std::shared_ptr<ui::ViewController>&, const std::shared_ptr<ui::ViewController>&,
    const std::shared_ptr<ui::ViewController>&) {
    // One object animates both directions, so the direction is noted here, before
    // animateTransition reads it.
    presenting_ = true;
    return sharedAlert();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> AlertVC::animationControllerForDismissed(
    const std::shared_ptr<ui::ViewController>&) {
    presenting_ = false;
    return sharedAlert();
}

double AlertVC::transitionDuration(const std::shared_ptr<ui::ContextTransitioning>&) {
    // Matches the longest animation in either direction: a delay of 0.2 plus a duration of 0.3.
    // Change it together with those numbers.
    return 0.5;
}

void AlertVC::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    // Without a context there is neither a container to animate in nor a transition to complete.
    if (!context) return;
    if (presenting_) {
        animatePresentation(context);
    } else {
        animateDismissal(context);
    }
}

void AlertVC::animatePresentation(const std::shared_ptr<ui::ContextTransitioning>& context) {
    using Options = ui::ViewAnimationOptions;
    const auto shown = view();
    const auto container = context->containerView();
    if (container) {
        container->addSubview(shown);
        container->bringSubviewToFront(shown);
        const gfx::Rect frame = context->finalFrame(sharedAlert());
        // An empty final frame means no usable size was given, so the alert fills the container.
        shown->setFrame(frame.isEmpty() ? container->bounds() : frame);
    }

    // The starting state is set outside any animation block, so it applies at once and the
    // animations below have something to start from.
    shown->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    for (const auto& part : contentParts()) {
        part->setTransform(alert_vc::enlarged());
        part->setAlpha(0);
    }

    // The background darkens from 0 to 0.3 seconds while the contents come in from 0.2 to 0.5, so
    // the two overlap for 0.1.
    ui::View::animate(0.3, 0, Options::curveEaseOut,
                      [shown] { shown->setBackgroundColor(alert_vc::backgroundColor()); });

    const std::weak_ptr<AlertVC> weakSelf = sharedAlert();
    // Duration 0.3, delay 0.2, damping 0.7 and initial velocity 20: with damping below 1 the
    // contents swing slightly past their final size before settling.
    ui::View::animate(
        0.3, 0.2, 0.7, 20, Options::curveEaseOut,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self) return;
            for (const auto& part : self->contentParts()) {
                part->setTransform(gfx::AffineTransform::identity());
                part->setAlpha(1);
            }
        },
        // The transition ends however the spring ended, even when the alert has already left its
        // window: an unfinished transition would refuse every later presentation.
        [context](bool) { context->completeTransition(true); });
}

void AlertVC::animateDismissal(const std::shared_ptr<ui::ContextTransitioning>& context) {
    using Options = ui::ViewAnimationOptions;
    const std::weak_ptr<AlertVC> weakSelf = sharedAlert();
    // The contents leave first, from 0 to 0.2 seconds; the background follows from 0.2 to 0.5. The
    // transition is therefore completed by the second animation, which ends last.
    ui::View::animate(0.2, 0, Options::curveEaseIn, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        for (const auto& part : self->contentParts()) {
            part->setAlpha(0);
            part->setTransform(alert_vc::enlarged());
        }
    });
    // The view is captured strongly, so the background can still fade when the alert itself is
    // already gone.
    const auto shown = view();
    ui::View::animate(
        0.3, 0.2, Options::curveEaseIn, [shown] { shown->setBackgroundColor(gfx::Color::fromWhite(0, 0)); },
        [weakSelf, context](bool) {
            if (const auto self = weakSelf.lock()) {
                // The icon is given up here, so an alert object serves for one showing: presented
                // again, it would come without its image.
                self->iconView_->setImage(nullptr);
                if (const auto gone = self->viewIfLoaded()) gone->removeFromSuperview();
                self->removeFromParent();
            }
            // Outside the test above, so the transition is closed even when the alert no longer
            // exists, and after the view has been taken out.
            context->completeTransition(true);
        });
}

}  // namespace app
