/*
 * Keeps a stack of view controllers, shows the top one's view under a bar and animates changes of
 * the stack. Pushes, pops and replacements on a loaded view end in transition, which swaps stack_
 * first, runs the animation and settles children, views and stack in its finish closure. While
 * transitioning_ is set, further requests wait in waiting_ and run on a later main-queue turn. An
 * edge swipe starts an ordinary pop whose animation a PercentDrivenInteractiveTransition moves
 * with the finger. Layout passes refresh the bar through updateBar, which skips the work when a
 * string of what it shows is unchanged.
 */
#include "platform/ui/NavigationController.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace ui {

std::optional<NavigationOperation> navigationOperationFromRaw(int raw) {
    if (raw >= 0 && raw <= 2) return static_cast<NavigationOperation>(raw);
    return std::nullopt;
}

std::optional<LargeTitleDisplayMode> largeTitleDisplayModeFromRaw(int raw) {
    if (raw >= 0 && raw <= 2) return static_cast<LargeTitleDisplayMode>(raw);
    return std::nullopt;
}

namespace navigation_controller {

// The standard transition: the incoming view slides in from the right over the outgoing one,
// which moves a third of the way left (the other way for a pop).
class SlideAnimator : public ViewControllerAnimatedTransitioning {
public:
    explicit SlideAnimator(NavigationOperation operation) : operation_(operation) {}

    double transitionDuration(const std::shared_ptr<ContextTransitioning>&) override {
        return NavigationController::standardDuration;
    }

    void animateTransition(const std::shared_ptr<ContextTransitioning>& context) override {
        interruptibleAnimator(context)->startAnimation();
    }

    std::shared_ptr<PropertyAnimator> interruptibleAnimator(const std::shared_ptr<ContextTransitioning>& context) override {
        // Made once per transition and then reused: a second call would otherwise move the views
        // back to their starting places and make a second animator. animationEnded clears it.
        if (animator_) return animator_;
        const auto container = context->containerView();
        const auto from = context->view(TransitionContextKey::from);
        const auto to = context->view(TransitionContextKey::to);
        const double width = container ? container->bounds().size.width : 0;
        const bool push = operation_ != NavigationOperation::pop;
        if (container && to) {
            to->setFrame(container->bounds());
            // A push puts the new view on top; a pop puts the returning view under the one that
            // slides away and uncovers it.
            if (push) {
                container->addSubview(to);
            } else if (from) {
                container->insertSubviewBelow(to, from);
            } else {
                container->addSubview(to);
            }
            // For a container 390 wide, a push starts the incoming view at 390 and ends the
            // outgoing one at −130; a pop starts the incoming view at −130 and ends the outgoing
            // one at 390.
            to->setTransform(gfx::AffineTransform::translation(push ? width : -width / 3, 0));
        }
        animator_ = PropertyAnimator::make(NavigationController::standardDuration, ViewAnimationOptions::curveEaseInOut,
                                           [from, to, width, push] {
                                               if (to) to->setTransform(gfx::AffineTransform::identity());
                                               if (from) {
                                                   from->setTransform(gfx::AffineTransform::translation(
                                                       push ? -width / 3 : width, 0));
                                               }
                                           });
        // Weak, because the context's completion closure holds this object, which holds animator_;
        // a strong pointer here would close the circle.
        std::weak_ptr<ContextTransitioning> weak = context;
        animator_->addCompletion([weak, from, to](ViewAnimatingPosition) {
            // Both transforms are cleared before the context hears of the end, on a cancelled
            // transition too, so that finish works with untransformed views.
            if (from) from->setTransform(gfx::AffineTransform::identity());
            if (to) to->setTransform(gfx::AffineTransform::identity());
            // live keeps the context alive through the call, during which finish drops the
            // controller's own pointer to it.
            if (const auto live = weak.lock()) live->completeTransition(!live->transitionWasCancelled());
        });
        return animator_;
    }

    void animationEnded(bool) override { animator_.reset(); }

private:
    NavigationOperation operation_;
    std::shared_ptr<PropertyAnimator> animator_;
};

}  // namespace navigation_controller

// ---- Interaction ----------------------------------------------------------------------------------

void PercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<ContextTransitioning>& context,
    const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator) {
    context_ = context;
    percent_ = 0;
    ending_ = Ending::none;
    animator_ = animator ? animator->interruptibleAnimator(context) : nullptr;
    if (!animator_) {
        // Nothing to scrub: the transition plays by time.
        if (animator) animator->animateTransition(context);
        return;
    }
    animator_->pauseAnimation();
    animator_->setFractionComplete(0);
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percentComplete) {
    // Updates after finish or cancel are dropped, since the animation is by then running to its
    // end. NaN is dropped because clamp would let it through.
    if (ending_ != Ending::none || !std::isfinite(percentComplete)) return;
    percent_ = std::clamp(percentComplete, 0.0, 1.0);
    if (const auto context = context_.lock()) context->updateInteractiveTransition(percent_);
    if (animator_) animator_->setFractionComplete(percent_);
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition() {
    // The first of finish and cancel decides; a later call to either does nothing.
    if (ending_ != Ending::none) return;
    ending_ = Ending::finish;
    apply();
}

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() {
    if (ending_ != Ending::none) return;
    ending_ = Ending::cancel;
    apply();
}

void PercentDrivenInteractiveTransition::apply() {
    // The context is told the outcome before the animation goes on, because SlideAnimator's
    // completion reads transitionWasCancelled from it to decide whether the new stack stays.
    const auto context = context_.lock();
    if (context) {
        if (ending_ == Ending::cancel) {
            context->cancelInteractiveTransition();
        } else {
            context->finishInteractiveTransition();
        }
    }
    if (!animator_) return;
    const auto animator = animator_;
    animator_.reset();
    // A cancel plays the animation back to its start. completionSpeed goes in as its inverse: 2
    // passes 0.5, and 0 or less passes 1 instead of dividing by zero.
    animator->setReversed(ending_ == Ending::cancel);
    animator->continueAnimation(completionSpeed > 0 ? 1 / completionSpeed : 1);
}

// ---- The stack ------------------------------------------------------------------------------------

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController) {
    // Only stored here; the root becomes a child controller when loadView passes the stack to
    // setViewControllers.
    if (rootViewController) stack_.push_back(std::move(rootViewController));
}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (const auto presented = presentedViewController()) return presented;
    return topViewController();
}

void NavigationController::loadView() {
    const auto view = View::make(Screen::main() ? gfx::Rect{{0, 0}, Screen::main()->bounds().size} : gfx::Rect{});
    // Set before the rest, since setViewControllers below only stores the stack while no view is
    // loaded.
    setView(view);
    bar_ = View::make();
    // The frosted background, under everything the bar shows.
    barBackground_ = VisualEffectView::make();
    barBackground_->setUserInteractionEnabled(false);
    bar_->addSubview(barBackground_);
    titleLabel_ = Label::make();
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    largeTitleLabel_ = Label::make();
    backButton_ = Button::make(ButtonType::system);
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    backButton_->addTarget(
        [weak](Control&) {
            if (const auto self = weak.lock()) self->popViewController(true);
        },
        ControlEvent::touchUpInside);
    // The bar buttons show their images as drawn; each tap runs the item on top at that moment.
    leftButton_ = Button::make(ButtonType::custom);
    rightButton_ = Button::make(ButtonType::custom);
    for (const bool right : {false, true}) {
        (right ? rightButton_ : leftButton_)
            ->addTarget(
                [weak, right](Control&) {
                    if (const auto self = weak.lock()) self->performBarButtonItem(right);
                },
                ControlEvent::touchUpInside);
    }
    bar_->addSubview(titleLabel_);
    bar_->addSubview(largeTitleLabel_);
    bar_->addSubview(backButton_);
    bar_->addSubview(leftButton_);
    bar_->addSubview(rightButton_);
    view->addSubview(bar_);
    interactivePopGestureRecognizer();
    // The controllers given before the view loaded.
    const auto stack = stack_;
    // Cleared so that setViewControllers sees the controllers as new: transition then adds them as
    // children and finish calls didMove for them. Left in place, the unchanged top would count as
    // no operation and didMove would be skipped.
    stack_.clear();
    if (!stack.empty()) {
        std::vector<std::shared_ptr<ViewController>> all(stack.begin(), stack.end());
        setViewControllers(std::move(all), false);
    }
}

std::shared_ptr<View> NavigationController::navigationBar() {
    loadViewIfNeeded();
    return bar_;
}

bool NavigationController::showsLargeTitle() const {
    const auto top = topViewController();
    if (!prefersLargeTitles || !top) return false;
    const auto item = top->navigationItem_;
    const auto mode = item ? item->largeTitleDisplayMode : LargeTitleDisplayMode::automatic;
    if (mode == LargeTitleDisplayMode::never) return false;
    return true;
}

double NavigationController::navigationBarHeight() const {
    const auto view = viewIfLoaded();
    if (!view || barHidden_) return 0;
    // For example, a safe area of 47, a barHeight of 44 and a largeTitleHeight of 52 make a
    // large-title bar 143 high and a small one 91.
    return view->safeAreaInsets().top + barHeight + (showsLargeTitle() ? largeTitleHeight : 0);
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    if (barHidden_ == hidden) return;
    barHidden_ = hidden;
    loadViewIfNeeded();
    if (animated) {
        View::animate(0.2, [this] { bar_->setAlpha(barHidden_ ? 0 : 1); });
    } else {
        bar_->setAlpha(hidden ? 0 : 1);
    }
    // The bar stays in the view tree at alpha 0, so it must also stop taking touches.
    bar_->setUserInteractionEnabled(!hidden);
    setNeedsStatusBarAppearanceUpdate();
}

bool NavigationController::prefersStatusBarHidden() const { return barHidden_; }

void NavigationController::updateBar() {
    const auto view = viewIfLoaded();
    if (!view || !bar_) return;
    const auto bounds = view->bounds();
    const auto safe = view->safeAreaInsets();
    const double top = safe.top;
    // Beside a sensor housing (a notched phone turned) the bar's contents keep within the safe area.
    const double leftEdge = safe.left, rightEdge = bounds.size.width - safe.right;
    const bool large = showsLargeTitle();
    // Only a change of what the bar shows lays it out again (the bar is laid out in the layout
    // pass that calls this).
    const auto topController = topViewController();
    // Ahead of the early return below, so the current items are observed even on a pass that lays
    // nothing out.
    observeBarItems();
    const std::string previousTitle = stack_.size() > 1 ? stack_[stack_.size() - 2]->title() : std::string();
    const std::string state = std::to_string(bounds.size.width) + "|" + std::to_string(top) + "|" +
                              std::to_string(leftEdge) + "|" + std::to_string(rightEdge) + "|" +
                              std::to_string(large) + "|" + (topController ? topController->title() : std::string()) +
                              "|" + std::to_string(stack_.size()) + "|" + previousTitle + "|" +
                              std::to_string(barHidden_) + "|" +
                              std::to_string(topController && topController->navigationItem_ &&
                                             topController->navigationItem_->hidesBackButton) +
                              "|" + barItemsState() + "|" + appearanceState();
    if (state == barState_) {
        // A transition may have put a controller's view over the bar without changing what the bar
        // shows, so the order is checked on this path too.
        keepBarAboveContent();
        return;
    }
    barState_ = state;
    // The bar keeps whatever transform a caller gave it; only its size follows the view.
    const auto transform = bar_->transform();
    // The frame is set with no transform in force, then the transform goes back on; otherwise the
    // frame would be taken as that of the transformed bar.
    bar_->setTransform(gfx::AffineTransform::identity());
    // navigationBarHeight is 0 while the bar is hidden; the other branch then keeps the full
    // height, so the bar fades out and in at its usual size.
    bar_->setFrame({0, 0, bounds.size.width, navigationBarHeight() > 0 ? navigationBarHeight()
                                                                        : top + barHeight + (large ? largeTitleHeight : 0)});
    bar_->setTransform(transform);
    const auto& look = standardAppearance;
    bar_->setBackgroundColor(look.backgroundColor.value_or(gfx::Color::systemBackground().withAlphaComponent(0.92)));
    barBackground_->setEffect(look.blurredBackground
                                  ? BlurEffect::effectWithStyle(BlurEffect::Style::systemUltraThinMaterial)
                                  : nullptr);
    barBackground_->setFrame(bar_->bounds());
    const std::string title = topController ? topController->title() : std::string();
    const auto item = topController ? topController->navigationItem_ : nullptr;
    const auto leftItem = item ? item->leftBarButtonItem : nullptr;
    const auto rightItem = item ? item->rightBarButtonItem : nullptr;
    // Placed before the title, whose margins are measured from these two frames.
    layoutBarButton(leftButton_, leftItem, false, top, leftEdge, rightEdge);
    layoutBarButton(rightButton_, rightItem, true, top, leftEdge, rightEdge);
    // The title keeps clear of the buttons on both sides, centred.
    const double side = std::max({88.0 + std::max(leftEdge, bounds.size.width - rightEdge),
                                  leftItem ? leftButton_->frame().maxX() + 8 : 0.0,
                                  rightItem ? bounds.size.width - rightButton_->frame().minX() + 8 : 0.0});
    titleLabel_->setText(large ? std::string() : title);
    titleLabel_->setFont(look.titleFont.value_or(gfx::Font::systemFont(17, gfx::FontWeight::semibold)));
    titleLabel_->setTextColor(look.titleColor.value_or(gfx::Color::label()));
    // side is taken off both ends, so the title stays centred: a width of 390 with no side insets
    // and no items gives a side of 88 and a title of 214. A right button starting at 300 raises
    // side to 98 and leaves 194.
    titleLabel_->setFrame({side, top, std::max(0.0, bounds.size.width - 2 * side), barHeight});
    largeTitleLabel_->setHidden(!large);
    largeTitleLabel_->setText(title);
    largeTitleLabel_->setFont(look.largeTitleFont.value_or(gfx::Font::systemFont(34, gfx::FontWeight::bold)));
    largeTitleLabel_->setTextColor(look.titleColor.value_or(gfx::Color::label()));
    largeTitleLabel_->setFrame({leftEdge + 16, top + barHeight, std::max(0.0, rightEdge - leftEdge - 32), largeTitleHeight});
    // A left item takes the back button's place.
    const bool back = stack_.size() > 1 && !leftItem && !(item && item->hidesBackButton);
    backButton_->setHidden(!back);
    if (back) {
        const auto& below = stack_[stack_.size() - 2];
        const auto belowItem = below->navigationItem_;
        // The backButtonTitle of the controller below comes before its title. An empty choice
        // becomes Back in the next step, so an empty backButtonTitle gives Back even when title()
        // has text.
        const std::string previous =
            belowItem && belowItem->backButtonTitle ? *belowItem->backButtonTitle : below->title();
        backButton_->setTitle("\u2039 " + (previous.empty() ? std::string("Back") : previous));
        if (look.buttonFont) backButton_->titleLabel()->setFont(*look.buttonFont);
        backButton_->setFrame({leftEdge + 8, top, 120, barHeight});
    }
    keepBarAboveContent();
}

std::string NavigationController::appearanceState() const {
    // A font scaled anew for another text size shows at the next layout pass.
    std::string state;
    // An unset font still adds its separator, so the three places stay distinct: moving one font
    // from titleFont to buttonFont changes the string.
    for (const auto& font : {standardAppearance.titleFont, standardAppearance.largeTitleFont, standardAppearance.buttonFont})
        state += "|" + (font ? font->name() + ":" + std::to_string(font->pointSize()) : std::string());
    return state;
}

std::string NavigationController::barItemsState() const {
    const auto top = topViewController();
    const auto item = top ? top->navigationItem_ : nullptr;
    std::string state;
    for (const auto& barItem : {item ? item->leftBarButtonItem : nullptr, item ? item->rightBarButtonItem : nullptr}) {
        state += "|";
        if (!barItem) continue;
        // The addresses of the item and its image stand for their identity, so that another image
        // under the same title is noticed.
        state += std::to_string(reinterpret_cast<std::uintptr_t>(barItem.get())) + ":" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(barItem->image().get())) + ":" +
                 barItem->title().value_or("") + ":" + std::to_string(barItem->isEnabled());
    }
    if (stack_.size() > 1) {
        const auto below = stack_[stack_.size() - 2]->navigationItem_;
        if (below && below->backButtonTitle) state += "|" + *below->backButtonTitle;
    }
    return state;
}

// Only the top controller's items have buttons, so an item of a lower controller gives null. The
// right side is compared first, which decides for an item set on both sides.
std::shared_ptr<View> NavigationController::viewForBarButtonItem(const std::shared_ptr<BarButtonItem>& barItem) const {
    const auto top = topViewController();
    const auto item = top ? top->navigationItem_ : nullptr;
    if (!item || !barItem) return nullptr;
    if (barItem == item->rightBarButtonItem) return rightButton_;
    if (barItem == item->leftBarButtonItem) return leftButton_;
    return nullptr;
}

void NavigationController::observeBarItems() {
    const auto top = topViewController();
    const auto item = top ? top->navigationItem_ : nullptr;
    if (!item) return;
    // An item changed while shown (an image redrawn for a new appearance, a button disabled) is
    // shown again at the next layout pass.
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    for (const auto& barItem : {item->leftBarButtonItem, item->rightBarButtonItem}) {
        if (!barItem) continue;
        barItem->setChangeObserver([weak] {
            const auto self = weak.lock();
            if (const auto view = self ? self->viewIfLoaded() : nullptr) view->setNeedsLayout();
        });
    }
}

void NavigationController::layoutBarButton(const std::shared_ptr<Button>& button,
                                           const std::shared_ptr<BarButtonItem>& item, bool right, double top,
                                           double left, double rightEdge) {
    button->setHidden(!item);
    if (!item) return;
    const auto& look = standardAppearance;
    button->setImage(item->image());
    button->setTitle(item->title());
    button->setEnabled(item->isEnabled());
    if (look.buttonFont) button->titleLabel()->setFont(*look.buttonFont);
    button->setTitleColor(look.titleColor.value_or(gfx::Color::label()));
    const auto fits = button->sizeThatFits({200, barHeight});
    // At least as wide as the bar is high, at most 200; std::clamp needs barHeight to be no more
    // than 200. On the right, an edge at 390 and a width of 60 put the button at 390 − 8 − 60 =
    // 322.
    const double buttonWidth = std::clamp(fits.width, barHeight, 200.0);
    button->setFrame({right ? rightEdge - 8 - buttonWidth : left + 8, top, buttonWidth, barHeight});
}

void NavigationController::performBarButtonItem(bool right) {
    const auto top = topViewController();
    const auto item = top ? top->navigationItem_ : nullptr;
    // During a transition stack_ already holds the incoming controller while the old screen may
    // still be visible, so taps are dropped, not queued.
    if (!item || transitioning_) return;
    if (const auto barItem = right ? item->rightBarButtonItem : item->leftBarButtonItem) barItem->perform();
}

void NavigationController::insetContent(const std::shared_ptr<ViewController>& controller) {
    if (!controller) return;
    // The bar covers the top of the content: the controller's safe area starts below it.
    double below = 0;
    if (!barHidden_) {
        below = barHeight;
        // The controller's own item decides, by the same rule as showsLargeTitle; the two must
        // agree, or the content would start above or below the bar's lower edge.
        const auto item = controller->navigationItem_;
        const auto mode = item ? item->largeTitleDisplayMode : LargeTitleDisplayMode::automatic;
        if (prefersLargeTitles && mode != LargeTitleDisplayMode::never) below += largeTitleHeight;
    }
    auto insets = controller->additionalSafeAreaInsets();
    // This runs on each layout pass, so an unchanged inset is left alone. Only top is replaced;
    // the other sides keep what they held.
    if (insets.top == below) return;
    insets.top = below;
    controller->setAdditionalSafeAreaInsets(insets);
}

void NavigationController::keepBarAboveContent() {
    const auto view = viewIfLoaded();
    if (!view || !bar_) return;
    const auto& subviews = view->subviews();
    const auto barAt = std::find(subviews.begin(), subviews.end(), bar_);
    // The bar stays above every controller's view; views added above it on purpose stay there.
    for (auto it = barAt; it != subviews.end(); ++it) {
        for (const auto& controller : stack_) {
            if (controller->viewIfLoaded() == *it && *it != bar_) {
                // The walk ends with the first move, since inserting the bar changes the list
                // being walked.
                view->insertSubviewAbove(bar_, *it);
                return;
            }
        }
    }
}

void NavigationController::viewDidLayoutSubviews() {
    const auto view = viewIfLoaded();
    if (!view) return;
    insetContent(topViewController());
    // During a transition, or while its transform is not the identity, the top view is left where
    // the animation or the transform's owner puts it.
    if (const auto top = topViewController(); top && top->isViewLoaded() && !transitioning_) {
        const auto topView = top->viewIfLoaded();
        if (topView->superview() == view && topView->transform() == gfx::AffineTransform::identity()) {
            topView->setFrame(view->bounds());
        }
    }
    updateBar();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    // Checked first: stack_ may still be rolled back by the running transition, so the request
    // waits and is judged against the settled stack.
    if (transitioning_) {
        afterTransition([controllers = std::move(controllers), animated](NavigationController& self) mutable {
            self.setViewControllers(std::move(controllers), animated);
        });
        return;
    }
    if (!isViewLoaded()) {
        // Stored without adding children or telling the delegate; both happen when loadView hands
        // the stack over.
        stack_ = std::move(controllers);
        return;
    }
    const auto previousTop = topViewController();
    const auto newTop = controllers.empty() ? nullptr : controllers.back();
    // From A, B, C: setting A, B is a pop because B was already there, setting A, D is a push, and
    // setting B, C is none because the top stays. An empty list counts as a pop, which transition
    // carries out without animation.
    const bool push = newTop && std::find(stack_.begin(), stack_.end(), newTop) == stack_.end();
    transition(newTop == previousTop ? NavigationOperation::none
                                     : (push ? NavigationOperation::push : NavigationOperation::pop),
               std::move(controllers), animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    // A controller already in the stack is not pushed again. A push held back by a transition
    // meets this check once more when it runs.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto stack = stack_;
    stack.push_back(controller);
    if (!isViewLoaded()) {
        stack_ = std::move(stack);
        return;
    }
    if (transitioning_) {
        afterTransition([controller, animated](NavigationController& self) { self.pushViewController(controller, animated); });
        return;
    }
    transition(NavigationOperation::push, std::move(stack), animated);
}

void NavigationController::show(const std::shared_ptr<ViewController>& controller) {
    pushViewController(controller, true);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (transitioning_) {
        afterTransition([animated](NavigationController& self) { self.popViewController(animated); });
        // Null here means postponed, not refused; the pop still runs later if its checks pass
        // then.
        return nullptr;
    }
    if (stack_.size() < 2) return nullptr;
    const auto popped = stack_.back();
    auto stack = stack_;
    stack.pop_back();
    transition(NavigationOperation::pop, std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated) {
    if (transitioning_) {
        afterTransition([controller, animated](NavigationController& self) { self.popToViewController(controller, animated); });
        return {};
    }
    const auto at = std::find(stack_.begin(), stack_.end(), controller);
    if (at == stack_.end() || at + 1 == stack_.end()) return {};
    // For A, B, C, D and target B, popped is C, D and stack is A, B. Both are copied before
    // transition replaces stack_, which the iterator points into.
    std::vector<std::shared_ptr<ViewController>> popped(at + 1, stack_.end());
    std::vector<std::shared_ptr<ViewController>> stack(stack_.begin(), at + 1);
    transition(NavigationOperation::pop, std::move(stack), animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

void NavigationController::afterTransition(std::function<void(NavigationController&)> request) {
    waiting_.push_back(std::move(request));
}

void NavigationController::runWaitingRequests() {
    if (waiting_.empty()) return;
    // On a later turn, in the order asked, each with the checks of its own call then (a request
    // that starts a transition of its own leaves the rest to wait for that one).
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    dispatch::Queue::main()->async([weak] {
        const auto self = weak.lock();
        if (!self) return;
        // The list is emptied before the requests run. One that must wait again then joins a fresh
        // list, in its old order, and does not change the vector being walked.
        auto waiting = std::exchange(self->waiting_, {});
        for (auto& request : waiting) request(*self);
    });
}

// Callers make sure that no transition is running and that the view is loaded or being loaded. The
// old and new stacks are both copied, since finish needs the two to settle or undo the change.
void NavigationController::transition(NavigationOperation operation,
                                      std::vector<std::shared_ptr<ViewController>> newStack, bool animated) {
    const auto view = this->view();
    const auto self = std::static_pointer_cast<NavigationController>(sharedThis());
    const auto oldStack = stack_;
    const auto from = topViewController();
    const auto to = newStack.empty() ? nullptr : newStack.back();
    // New children join now; those leaving go when the transition has completed.
    for (const auto& controller : newStack) {
        if (controller->parent() != self) addChild(controller);
    }
    // From here on topViewController and the bar answer for the new stack although the old view
    // may still be on screen. willShow thus sees the new top; a cancelled transition puts oldStack
    // back.
    stack_ = newStack;
    const auto delegate = this->delegate();
    if (delegate && to) delegate->willShow(*this, to, animated);

    // The controllers in oldStack and not in newStack: going from A, B, C to A gives B and C,
    // although only C was the top.
    const auto leaving = [oldStack, newStack] {
        std::vector<std::shared_ptr<ViewController>> gone;
        for (const auto& controller : oldStack) {
            if (std::find(newStack.begin(), newStack.end(), controller) == newStack.end()) gone.push_back(controller);
        }
        return gone;
    }();

    const auto finish = [self, from, to, leaving, oldStack, newStack, animated](bool completed) {
        // Cleared before the delegate hears didShow, so that a push or pop it makes there starts
        // at once and does not queue.
        self->transitioning_ = false;
        // The context's completion holds this closure and the closure holds self, a circle that
        // keeps the controller alive until this reset.
        self->context_.reset();
        if (completed) {
            if (from && from != to) {
                if (const auto fromView = from->viewIfLoaded(); fromView && fromView->superview() == self->viewIfLoaded()) {
                    fromView->removeFromSuperview();
                }
            }
            // For those leaving, willMove(nullptr) comes before the view and the parent link go;
            // for those joining, didMove comes after addChild.
            for (const auto& controller : leaving) {
                controller->willMove(nullptr);
                if (const auto v = controller->viewIfLoaded(); v && v->superview() == self->viewIfLoaded()) {
                    v->removeFromSuperview();
                }
                controller->removeFromParent();
            }
            for (const auto& controller : newStack) {
                if (std::find(oldStack.begin(), oldStack.end(), controller) == oldStack.end()) controller->didMove(self);
            }
        } else {
            // Back as it was: the incoming view goes, the stack is restored.
            if (to && to != from) {
                if (const auto toView = to->viewIfLoaded()) toView->removeFromSuperview();
            }
            // A controller whose own view has gone meanwhile (its screen closed during the
            // transition) has nowhere to put the outgoing view back.
            const auto host = self->viewIfLoaded();
            if (from && host) {
                if (const auto fromView = from->viewIfLoaded()) {
                    fromView->setTransform(gfx::AffineTransform::identity());
                    if (fromView->superview() != host) host->insertSubview(fromView, 0);
                    fromView->setFrame(host->bounds());
                }
            }
            // Undoes addChild for the controllers that joined for this transition; those already
            // in oldStack stay children.
            for (const auto& controller : newStack) {
                if (std::find(oldStack.begin(), oldStack.end(), controller) == oldStack.end()) {
                    controller->willMove(nullptr);
                    controller->removeFromParent();
                }
            }
            self->stack_ = oldStack;
        }
        // Only now does stack_ hold its final contents, old or new, so the bar is brought in line
        // before the delegate is told.
        self->updateBar();
        const auto shown = self->topViewController();
        if (const auto told = self->delegate(); told && shown && completed) told->didShow(*self, shown, animated);
        self->runWaitingRequests();
    };

    // With the same top, an empty stack, no animation asked for or a view outside a window, the
    // views are swapped at once and finish runs before this call returns. The first showing from
    // loadView takes this way.
    if (!to || from == to || !animated || operation == NavigationOperation::none || !view->window()) {
        if (from && from != to) {
            if (const auto fromView = from->viewIfLoaded()) fromView->removeFromSuperview();
        }
        if (to) {
            insetContent(to);
            const auto toView = to->view();
            toView->setTransform(gfx::AffineTransform::identity());
            toView->setFrame(view->bounds());
            if (toView->superview() != view) view->insertSubview(toView, 0);
            view->sendSubviewToBack(toView);
        }
        finish(true);
        view->setNeedsLayout();
        return;
    }

    // Set before the delegate is asked for its animator, so that a push or pop made in those calls
    // waits in waiting_.
    transitioning_ = true;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (delegate) animator = delegate->animationController(*this, operation, from, to);
    if (!animator) animator = std::make_shared<navigation_controller::SlideAnimator>(operation);
    std::shared_ptr<ViewControllerInteractiveTransitioning> interaction;
    if (delegate) interaction = delegate->interactionController(*this, animator);
    // edgePop_ is set only while an edge swipe is under way, and the delegate's own interaction
    // comes before it.
    if (!interaction && operation == NavigationOperation::pop && edgePop_) interaction = edgePop_;

    insetContent(to);
    const auto toView = to->view();
    toView->setFrame(view->bounds());
    // The completion closure holds the animator, which is otherwise a local that would go when
    // this method returns. It settles the stack first, then lets the animator clean up.
    auto context = std::make_shared<ContextTransitioning>(
        view, from, to, from ? from->viewIfLoaded() : nullptr, toView, true, ModalPresentationStyle::none,
        [finish, animator, self](bool didComplete) {
            finish(didComplete);
            animator->animationEnded(didComplete);
            self->keepBarAboveContent();
        });
    context->setInitialFrame(from, view->bounds());
    context->setFinalFrame(to, view->bounds());
    context->setInteractive(interaction != nullptr);
    // Keeps the context alive: SlideAnimator and PercentDrivenInteractiveTransition reach it
    // through weak pointers and could not report the end without it.
    context_ = context;
    // The views of the two controllers, kept by the transition until it ends.
    if (interaction) {
        interaction->startInteractiveTransition(context, animator);
    } else {
        animator->animateTransition(context);
    }
    // SlideAnimator's push adds the incoming view above the bar; this lifts the bar over it again
    // at once, without waiting for a layout pass.
    keepBarAboveContent();
}

// ---- The edge-swipe pop ---------------------------------------------------------------------------

namespace navigation_controller {

// Lets the edge pan begin only where it can pop, so that it does not take other drags (a table's
// scrolling) from the views under it.
class EdgePopGate : public GestureRecognizerDelegate {
public:
    explicit EdgePopGate(std::function<bool(GestureRecognizer&)> mayBegin) : mayBegin_(std::move(mayBegin)) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override { return mayBegin_(recognizer); }

private:
    std::function<bool(GestureRecognizer&)> mayBegin_;
};

}  // namespace navigation_controller

bool NavigationController::edgePopMayBegin(GestureRecognizer& recognizer) const {
    const auto view = viewIfLoaded();
    if (!view || stack_.size() < 2 || transitioning_) return false;
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    // Location less translation is where the finger came down: at 60 after moving 40 it began at
    // 20 and may pop, at 200 after moving 40 it began at 160 and may not.
    return pan.location(view.get()).x - pan.translation(view.get()).x <= 24;
}

std::shared_ptr<PanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    if (edgePan_) return edgePan_;
    edgePan_ = std::make_shared<PanGestureRecognizer>();
    {
        std::weak_ptr<NavigationController> gateOwner = std::static_pointer_cast<NavigationController>(sharedThis());
        edgePanGate_ = std::make_shared<navigation_controller::EdgePopGate>([gateOwner](GestureRecognizer& recognizer) {
            const auto self = gateOwner.lock();
            return self && self->edgePopMayBegin(recognizer);
        });
        edgePan_->setDelegate(edgePanGate_);
    }
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    edgePan_->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handleEdgePan(recognizer);
    });
    if (const auto view = viewIfLoaded()) view->addGestureRecognizer(edgePan_);
    return edgePan_;
}

void NavigationController::handleEdgePan(GestureRecognizer& recognizer) {
    auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
    const auto view = viewIfLoaded();
    if (!view) return;
    const double width = std::max(1.0, view->bounds().size.width);
    const auto t = pan.translation(view.get());
    switch (pan.state()) {
        case GestureRecognizer::State::began: {
            const auto start = pan.location(view.get()).x - t.x;
            if (start > 24 || stack_.size() < 2 || transitioning_) return;
            // Made before popViewController is called, since transition looks at edgePop_ to
            // choose the interaction; without it the pop would play by time.
            edgePop_ = std::make_shared<PercentDrivenInteractiveTransition>();
            if (!popViewController(true)) edgePop_.reset();
            break;
        }
        case GestureRecognizer::State::changed:
            // A drag of 98 on a width of 392 gives 0.25; a drag to the left gives a negative
            // value, which the update clamps to 0.
            if (edgePop_) edgePop_->updateInteractiveTransition(t.x / width);
            break;
        case GestureRecognizer::State::ended:
        case GestureRecognizer::State::cancelled:
        case GestureRecognizer::State::failed: {
            if (!edgePop_) return;
            const auto v = pan.velocity(view.get());
            // A fast swipe decides alone: above 500 to the right finishes even at 0.15, and 500 or
            // more to the left cancels even at 0.8. In between, 0.5 must be exceeded, so letting
            // go without speed at 0.55 finishes. A cancelled or failed gesture goes back.
            const bool finish = pan.state() == GestureRecognizer::State::ended &&
                                (v.x > 500 || (v.x > -500 && edgePop_->percentComplete() > 0.5));
            if (finish) {
                edgePop_->finishInteractiveTransition();
            } else {
                edgePop_->cancelInteractiveTransition();
            }
            edgePop_.reset();
            break;
        }
        default: break;
    }
}

}  // namespace ui
