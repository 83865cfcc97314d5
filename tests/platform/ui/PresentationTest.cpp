// Presentations: custom transitions through a transitioning delegate and its animator, the
// context the animator gets, custom presentation controllers, the transition coordinator of a
// presentation, what each presentation style does with the presenter's view, and sheets swiped
// away by the user.
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace presentation_tests {
namespace {

using ::testing::ElementsAre;
using ui::ContextTransitioning;
using ui::ModalPresentationStyle;
using ui::TransitionContextKey;
using ui::ViewController;

// Fades the presented view in or out over `duration` and reports what it was given.
class FadeAnimator : public ui::ViewControllerAnimatedTransitioning {
public:
    // The log is held by reference, so the vector must outlive the animator. Passing completes as
    // false makes the animator run its whole fade and then report the transition as cancelled.
    FadeAnimator(bool presenting, double duration, std::vector<std::string>& log, bool completes = true)
        : presenting_(presenting), duration_(duration), log_(log), completes_(completes) {}

    double transitionDuration(const std::shared_ptr<ContextTransitioning>&) override { return duration_; }

    // Starts the fade and returns at once. The transition is not over until the fade's completion
    // calls completeTransition, so dropping that call would leave the presentation or dismissal
    // pending.
    void animateTransition(const std::shared_ptr<ContextTransitioning>& given) override {
        log_.push_back(presenting_ ? "animate presentation" : "animate dismissal");
        // Kept so that a test can question the context during the transition and again once it is
        // over.
        context = given;
        auto container = given->containerView();
        // Picks the presented controller's view in both directions: it is the "to" side when
        // presenting and the "from" side when dismissing. The presenter's side may have no view
        // here, as a custom presentation gives none for it.
        auto moving = given->view(presenting_ ? TransitionContextKey::to : TransitionContextKey::from);
        // Only a presentation has to place the view and put it in the container. On dismissal the
        // view is already there and just fades out.
        if (presenting_) {
            // The frame is taken from the context rather than worked out here, which is how a
            // rectangle chosen by CardPresentation reaches the view.
            moving->setFrame(given->finalFrame(given->viewController(TransitionContextKey::to)));
            // Set outside the animation block so that it becomes the starting value. The block
            // below then fades from 0 to 1.
            moving->setAlpha(0);
            container->addSubview(moving);
        }
        // Copied into a local so that the completion captures no this. Alert replaces its animator
        // when it is dismissed, so the completion should not depend on the animator still
        // existing.
        const bool completes = completes_;
        // The animation block captures locals by reference and so has to run before this method
        // returns. The completion runs later and therefore holds the context and the flag by
        // value.
        ui::View::animate(
            duration_, [&] { moving->setAlpha(presenting_ ? 1 : 0); },
            [given, completes](bool) { given->completeTransition(completes); });
    }

    // Called after the controller's own appearance callback and before the completion given to
    // present() or dismiss(), which is the order the tests check in the log.
    void animationEnded(bool completed) override { log_.push_back(completed ? "ended" : "ended, cancelled"); }

    std::shared_ptr<ContextTransitioning> context;

private:
    bool presenting_;
    double duration_;
    std::vector<std::string>& log_;
    bool completes_;
};

// A small centred card.
class CardPresentation : public ui::PresentationController {
public:
    CardPresentation(const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
                     std::vector<std::string>& log)
        : PresentationController(presented, presenting), log_(log) {}
    // Needs the container view to exist, as it is dereferenced without a check. The card is
    // centred: in a container of 400 by 800 the middle is (200, 400), so the card's origin is
    // (100, 350) and its size 200 by 100.
    gfx::Rect frameOfPresentedViewInContainerView() const override {
        const gfx::Rect b = containerView()->bounds();
        return {b.midX() - 100, b.midY() - 50, 200, 100};
    }
    // The four hooks bracket the animator's work: a "will begin" is logged before the animator
    // starts, and a "did end" after the controller's appearance callback but before the animator's
    // animationEnded.
    void presentationTransitionWillBegin() override { log_.push_back("presentation will begin"); }
    void presentationTransitionDidEnd(bool completed) override {
        log_.push_back(std::string("presentation did end ") + (completed ? "completed" : "cancelled"));
    }
    void dismissalTransitionWillBegin() override { log_.push_back("dismissal will begin"); }
    void dismissalTransitionDidEnd(bool completed) override {
        log_.push_back(std::string("dismissal did end ") + (completed ? "completed" : "cancelled"));
    }

private:
    std::vector<std::string>& log_;
};

// A controller that is its own transitioning delegate, as the application's alerts are.
class Alert : public ViewController, public ui::ViewControllerTransitioningDelegate {
public:
    explicit Alert(std::vector<std::string>& log) : log_(log) {}
    // Asked while present() is still running, so a test can read the animator and both recorded
    // controllers as soon as that call returns.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) override {
        presentedAsked = presented;
        presentingAsked = presenting;
        // The flag is read when the animator is made, so presentationCompletes must be set before
        // present() and later changes affect only the next presentation.
        return animator = std::make_shared<FadeAnimator>(true, 0.25, log_, presentationCompletes);
    }
    // Replaces the stored animator. A test that still needs the presentation's context has to copy
    // it before calling dismiss().
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ViewController>& dismissed) override {
        return animator = std::make_shared<FadeAnimator>(false, 0.2, log_);
    }
    std::shared_ptr<ui::PresentationController> presentationControllerForPresented(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) override {
        // With null the alert still gets a presentation controller, and its presented view then
        // fills the window instead of being a card.
        if (!withCard) return nullptr;
        return std::make_shared<CardPresentation>(presented, presenting, log_);
    }
    void viewDidAppear(bool) override { log_.push_back("alert did appear"); }
    void viewDidDisappear(bool) override { log_.push_back("alert did disappear"); }

    std::shared_ptr<FadeAnimator> animator;
    // Weak because presentedAsked refers to the alert itself; a strong pointer would make the
    // alert own itself and never be freed.
    std::weak_ptr<ViewController> presentedAsked, presentingAsked;
    bool withCard = false;
    bool presentationCompletes = true;

private:
    std::vector<std::string>& log_;
};

// Counts appearance callbacks, which tells the tests whether a presentation took the presenter's
// view off the screen or left it underneath.
class Presenter : public ViewController {
public:
    void viewWillDisappear(bool) override { ++disappearances; }
    void viewWillAppear(bool) override { ++appearances; }
    int appearances = 0, disappearances = 0;
};

// Gives each test a fresh shared application and a visible key window whose root is the presenter.
// Time moves only when a test advances the clock, so durations can be checked closely.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        root = std::make_shared<Presenter>();
        window = ui::Window::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Advancing by zero runs what is already due without moving time on.
        dispatch::Clock::advance(0);
        // Showing the window makes the root appear for the first time. Clearing the count leaves
        // only the appearances that presentations cause.
        root->appearances = 0;
    }
    // An alert that is its own transitioning delegate, with the custom style. The fixture's log is
    // shared by the alert, its animators and its card, so one list shows the order across all of
    // them.
    std::shared_ptr<Alert> makeAlert() {
        auto alert = std::make_shared<Alert>(log);
        alert->setModalPresentationStyle(ModalPresentationStyle::custom);
        alert->setTransitioningDelegate(alert);
        return alert;
    }

    std::shared_ptr<Presenter> root;
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

TEST_F(PresentationTest, CustomTransitionGetsItsContextAndEndsAfterTheAnimatorsDuration) {
    auto alert = makeAlert();
    root->present(alert, true, [&] { log.push_back("presented"); });
    ASSERT_NE(alert->animator, nullptr);
    EXPECT_EQ(alert->presentedAsked.lock(), alert);
    EXPECT_EQ(alert->presentingAsked.lock(), root);
    // Copied here because the dismissal below stores another animator, while this context is
    // examined once more at the very end.
    auto context = alert->animator->context;
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->viewController(TransitionContextKey::from), root);
    EXPECT_EQ(context->viewController(TransitionContextKey::to), alert);
    EXPECT_EQ(context->view(TransitionContextKey::to), alert->view());
    EXPECT_EQ(context->view(TransitionContextKey::from), nullptr) << "a custom presentation leaves the presenter";
    EXPECT_EQ(context->containerView()->window(), window);
    // Without a card the presented view's final frame is the whole window.
    EXPECT_EQ(context->finalFrame(alert), window->bounds());
    EXPECT_TRUE(context->isAnimated());
    EXPECT_EQ(context->presentationStyle(), ModalPresentationStyle::custom);
    auto container = context->containerView();
    EXPECT_EQ(alert->presentationController()->containerView(), container);

    // The fade lasts 0.25 seconds, so at 0.24 only its start may be logged. The next 0.02 brings
    // the time to 0.26 and everything else follows.
    dispatch::Clock::advance(0.24);
    EXPECT_THAT(log, ElementsAre("animate presentation"));
    dispatch::Clock::advance(0.02);
    EXPECT_THAT(log, ElementsAre("animate presentation", "alert did appear", "ended", "presented"));
    // The presenter's view stays in the window under a custom presentation, so the presenter must
    // not be told that it disappears.
    EXPECT_EQ(root->disappearances, 0);
    EXPECT_EQ(root->view()->window(), window);

    log.clear();
    alert->dismiss(true, [&] { log.push_back("dismissed"); });
    // On dismissal the alert has changed sides and its view is found under "from". This reads the
    // new animator's context, not the one copied above.
    EXPECT_EQ(alert->animator->context->view(TransitionContextKey::from), alert->view());
    dispatch::Clock::advance(0.21);
    EXPECT_THAT(log, ElementsAre("animate dismissal", "alert did disappear", "ended", "dismissed"));
    EXPECT_EQ(alert->view()->window(), nullptr);
    EXPECT_EQ(container->window(), nullptr);
    // This local pointer keeps the container alive. It has to go before the next check, which
    // shows that the finished context does not own the container either.
    container.reset();
    EXPECT_EQ(context->containerView(), nullptr) << "a finished context keeps nothing alive";
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(root->appearances, 0);
}

TEST_F(PresentationTest, ACustomPresentationControllerPlacesThePresentedView) {
    auto alert = makeAlert();
    // Must be set before present(), which is when the delegate is asked for a presentation
    // controller.
    alert->withCard = true;
    root->present(alert, true);
    auto presentation = alert->presentationController();
    ASSERT_NE(std::dynamic_pointer_cast<CardPresentation>(presentation), nullptr);
    EXPECT_EQ(presentation->presentingViewController(), root);
    const gfx::Rect b = window->bounds();
    // Checked before the clock moves: the animator gives the view its final frame at the start and
    // only the alpha is animated.
    EXPECT_EQ(alert->view()->frame(), gfx::Rect(b.midX() - 100, b.midY() - 50, 200, 100));
    // 0.3 seconds is longer than both fades, 0.25 in and 0.2 out, so the same step finishes either
    // of them.
    dispatch::Clock::advance(0.3);
    alert->dismiss(true);
    dispatch::Clock::advance(0.3);
    // The card's "did end" falls between the alert's appearance callback and the animator's
    // "ended", in both directions.
    EXPECT_THAT(log, ElementsAre("presentation will begin", "animate presentation", "alert did appear",
                                 "presentation did end completed", "ended", "dismissal will begin",
                                 "animate dismissal", "alert did disappear", "dismissal did end completed", "ended"));
}

TEST_F(PresentationTest, ACancelledPresentationLeavesEverythingAsItWas) {
    auto alert = makeAlert();
    // Makes the animator finish with completeTransition(false), so the fade runs to its end but
    // the presentation counts as cancelled.
    alert->presentationCompletes = false;
    bool completed = false;
    root->present(alert, true, [&] { completed = true; });
    dispatch::Clock::advance(1);
    // The completion given to present() is not called for a cancelled presentation.
    EXPECT_FALSE(completed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(alert->presentingViewController(), nullptr);
    EXPECT_EQ(alert->view()->window(), nullptr);
    EXPECT_FALSE(alert->isAppeared());
    // A cancelled presentation tells the alert that it disappeared, though it never logged that it
    // had appeared.
    EXPECT_THAT(log, ElementsAre("animate presentation", "alert did disappear", "ended, cancelled"));
    // The presenter can present again.
    alert->presentationCompletes = true;
    // The flag is still false from the cancelled attempt, so finding it true shows that this
    // second presentation finished. Without animation, no time has to pass.
    root->present(alert, false, [&] { completed = true; });
    dispatch::Clock::advance(0);
    EXPECT_TRUE(completed);
}

TEST_F(PresentationTest, TheCoordinatorRunsBlocksAlongsideAndAfterThePresentation) {
    // The coordinator has to behave alike whether the transition is the platform's own or comes
    // from a delegate's animator.
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "custom" : "standard");
        std::shared_ptr<ViewController> presented = custom ? std::shared_ptr<ViewController>(makeAlert())
                                                           : std::make_shared<ViewController>();
        std::vector<std::string> order;
        root->present(presented, true, [&] { order.push_back("present completion"); });
        auto coordinator = presented->transitionCoordinator();
        ASSERT_NE(coordinator, nullptr);
        // Presenter and presented controller share one coordinator for as long as the transition
        // lasts.
        EXPECT_EQ(root->transitionCoordinator(), coordinator);
        EXPECT_EQ(coordinator->viewController(TransitionContextKey::to), presented);
        EXPECT_TRUE(coordinator->isAnimated());
        bool animated = false;
        coordinator->animate(
            [&](ui::TransitionCoordinator&) {
                // True only if the block runs while view changes are being captured into an
                // animation, so changes made alongside are animated too.
                animated = ui::ViewAnimation::isCapturing();
                order.push_back("alongside");
            },
            [&](ui::TransitionCoordinator& c) {
                order.push_back(c.isCancelled() ? "cancelled" : "completion");
            });
        EXPECT_TRUE(animated) << "alongside blocks added after present() join its animation";
        // The length is asked of the coordinator because the two kinds of transition need not last
        // equally long. The extra 0.01 takes the clock just past the end.
        dispatch::Clock::advance(coordinator->transitionDuration() + 0.01);
        EXPECT_THAT(order, ElementsAre("alongside", "completion", "present completion"));
        // The coordinator exists only during a transition, so code that wants it must ask before
        // the end.
        EXPECT_EQ(presented->transitionCoordinator(), nullptr);
        // Clears the presentation so that the next pass starts with a presenter that presents
        // nothing.
        root->dismiss(false);
        dispatch::Clock::advance(0);
    }
}

struct StyleCase {
    ModalPresentationStyle style;
    bool presenterLeaves;
    // A negative value marks a sheet. The test replaces it by the window's top safe-area inset
    // plus 10, which cannot be written in the table because no window exists when the cases are
    // listed.
    double top;  // of the presented view, in the window; a sheet's below the safe area
};

class PresentationStyles : public PresentationTest, public ::testing::WithParamInterface<StyleCase> {};

// Presents and dismisses once with each style, letting a second pass after either step so that the
// transitions are over before anything is checked.
TEST_P(PresentationStyles, PresenterViewAndPresentedFrame) {
    const StyleCase c = GetParam();
    auto presented = std::make_shared<ViewController>();
    presented->setModalPresentationStyle(c.style);
    root->present(presented, true);
    dispatch::Clock::advance(1);
    // Compares two truths: the presenter's view has no window exactly when the style is one that
    // removes it.
    EXPECT_EQ(root->view()->window() == nullptr, c.presenterLeaves);
    EXPECT_EQ(root->disappearances, c.presenterLeaves ? 1 : 0);
    const double top = c.top < 0 ? window->safeAreaInsets().top + 10 : c.top;
    // The view reaches down to the window's bottom whatever its top is. With an inset of 20 a
    // sheet starts at 30 and is 30 shorter than the window.
    EXPECT_EQ(presented->view()->frame(),
              gfx::Rect(0, top, window->bounds().width(), window->bounds().height() - top));
    root->dismiss(true);
    dispatch::Clock::advance(1);
    EXPECT_EQ(root->view()->window(), window);
    // The presenter is told that it appears again only if it was told that it disappeared, so the
    // two counts match for each style.
    EXPECT_EQ(root->appearances, c.presenterLeaves ? 1 : 0);
    // Also shows that the transition's container was taken out of the window, not just the
    // presented view.
    EXPECT_EQ(window->subviews().size(), 1u) << "only the root view is left";
}

// Only fullScreen removes the presenter's view. The two "over" styles cover the window but keep
// that view in it, and automatic gives the same result as formSheet.
INSTANTIATE_TEST_SUITE_P(Presentation, PresentationStyles,
                         ::testing::Values(StyleCase{ModalPresentationStyle::fullScreen, true, 0},
                                           StyleCase{ModalPresentationStyle::overFullScreen, false, 0},
                                           StyleCase{ModalPresentationStyle::overCurrentContext, false, 0},
                                           StyleCase{ModalPresentationStyle::automatic, false, -1},
                                           StyleCase{ModalPresentationStyle::formSheet, false, -1}));

// Numbers without a matching style give no value instead of a fallback. Negative numbers cannot be
// ruled out as a group, since -2 is a valid style.
TEST(Presentation, StyleRawValues) {
    EXPECT_EQ(ui::modalPresentationStyleFromRaw(4), ModalPresentationStyle::custom);
    EXPECT_EQ(ui::modalPresentationStyleFromRaw(6), ModalPresentationStyle::overCurrentContext);
    EXPECT_EQ(ui::modalPresentationStyleFromRaw(-2), ModalPresentationStyle::automatic);
    EXPECT_EQ(ui::modalPresentationStyleFromRaw(8), std::nullopt);
    EXPECT_EQ(ui::statusBarAnimationFromRaw(2), ui::StatusBarAnimation::slide);
    EXPECT_EQ(ui::statusBarStyleFromRaw(2), std::nullopt);
}

// Records what a sheet's presentation-controller delegate hears, and what the coordinator tells
// it, as the settings sheet does.
class SheetListener : public ui::AdaptivePresentationControllerDelegate {
public:
    explicit SheetListener(std::vector<std::string>& log) : log_(log) {}
    // Asked before a swipe starts a dismissal. When it answers false, the listener hears only the
    // attempt and no "will dismiss".
    bool presentationControllerShouldDismiss(ui::PresentationController&) override { return allow; }
    void presentationControllerDidAttemptToDismiss(ui::PresentationController&) override { log_.push_back("attempt"); }
    // By this time the dismissal's coordinator already exists, so the delegate can add its own
    // work to the transition from here.
    void presentationControllerWillDismiss(ui::PresentationController& controller) override {
        log_.push_back("will dismiss");
        auto coordinator = controller.presentedViewController()->transitionCoordinator();
        ASSERT_NE(coordinator, nullptr);
        EXPECT_TRUE(coordinator->isInteractive());
        // These blocks capture this and run later, so the listener has to live until the
        // transition has ended.
        coordinator->notifyWhenInteractionChanges([this](ui::TransitionCoordinator& c) {
            log_.push_back(c.isCancelled() ? "interaction cancelled" : "interaction ended");
        });
        coordinator->animate(
            [this](ui::TransitionCoordinator& c) {
                // While the finger is still moving the outcome is open and isCancelled() is false.
                // That is why "alongside" is logged even for a swipe that is cancelled afterwards.
                if (!c.isCancelled()) log_.push_back("alongside");
            },
            [this](ui::TransitionCoordinator& c) { log_.push_back(c.isCancelled() ? "cancelled" : "completed"); });
    }
    void presentationControllerDidDismiss(ui::PresentationController&) override { log_.push_back("did dismiss"); }
    bool allow = true;

private:
    std::vector<std::string>& log_;
};

TEST_F(PresentationTest, SwipingASheetAway) {
    auto sheet = std::make_shared<ViewController>();
    // No style is set, and the default gives a sheet that can be swiped away, unlike fullScreen.
    root->present(sheet, true);
    dispatch::Clock::advance(1);
    auto listener = std::make_shared<SheetListener>(log);
    auto presentation = sheet->presentationController();
    presentation->setDelegate(listener);

    // Let go halfway back: the sheet stays. What runs alongside ran with the finger, before the
    // interaction's outcome was known.
    EXPECT_TRUE(presentation->userDidSwipeToDismiss(true));
    dispatch::Clock::advance(1);
    // A cancelled swipe reports its end to the coordinator's blocks but gives the delegate no "did
    // dismiss".
    EXPECT_THAT(log, ElementsAre("will dismiss", "alongside", "interaction cancelled", "cancelled"));
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_TRUE(sheet->isAppeared());
    EXPECT_EQ(sheet->view()->window(), window);

    // Not allowed: the delegate hears the attempt.
    log.clear();
    listener->allow = false;
    // The refusal is reported during the call itself, so the clock does not have to move.
    EXPECT_FALSE(presentation->userDidSwipeToDismiss());
    EXPECT_THAT(log, ElementsAre("attempt"));

    log.clear();
    listener->allow = true;
    EXPECT_TRUE(presentation->userDidSwipeToDismiss());
    // Everything up to the finger's release happens within the call. The completion and "did
    // dismiss" come only once the rest of the animation has run.
    EXPECT_THAT(log, ElementsAre("will dismiss", "alongside", "interaction ended"));
    dispatch::Clock::advance(1);
    EXPECT_THAT(log, ElementsAre("will dismiss", "alongside", "interaction ended", "completed", "did dismiss"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_FALSE(sheet->isAppeared());
}

TEST_F(PresentationTest, FullScreenPresentationsCannotBeSwipedAway) {
    auto modal = std::make_shared<ViewController>();
    modal->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    root->present(modal, false);
    dispatch::Clock::advance(0);
    auto listener = std::make_shared<SheetListener>(log);
    modal->presentationController()->setDelegate(listener);
    // The listener would allow a dismissal, so the refusal comes from the style. The empty log
    // shows that the delegate is not even told of an attempt.
    EXPECT_FALSE(modal->presentationController()->userDidSwipeToDismiss());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(root->presentedViewController(), modal);
}

}  // namespace
}  // namespace presentation_tests
