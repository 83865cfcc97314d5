/*
 * Runs a view controller's life: loading its view on demand, telling it when it appears and
 * disappears, holding child controllers, and presenting or dismissing another controller over it.
 * Children hang from a parent, while presentations link containment roots, so many queries walk up
 * the parents before looking at the presentation links. A presentation or dismissal sets up its
 * links, container and context, gives both controllers one shared coordinator, begins their
 * appearance changes, then animates; a closure named finish undoes or settles that state at the
 * end. While that coordinator is unfinished, further requests are queued behind it or refused.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/CurrentTraits.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewControllerTransitioning.h"
#include "platform/ui/Window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace ui {

namespace view_controller {

// Refusals are logged as warnings and the caller carries on; nothing is thrown, and a refused
// request's completion does not run.
void refuse(const std::string& text) { foundation::logMessage(foundation::LogLevel::Warning, text); }

// A controller's class, for the messages of refusals.
std::string typeName(const ViewController& controller) {
    // Through a reference to a polymorphic object, typeid gives the dynamic type, so the message
    // names the subclass and not ViewController.
    const char* mangled = typeid(controller).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The demangler allocates its result with malloc, so it must be released with free, after the
    // copy into name. When demangling fails the pointer is null, which free accepts, and the
    // mangled name is used.
    std::free(demangled);
    return name;
}

// Runs a caller's completion on a later turn of the main queue.
void later(std::function<void()> completion) {
    // An empty completion is dropped here, so callers can pass theirs on without testing it.
    if (completion) dispatch::Queue::main()->async(std::move(completion));
}

}  // namespace view_controller

// Converts an integer to a style only when it lies in -2 to 7, both included; -3 or 8 gives
// nullopt instead of an enum value that no case handles.
std::optional<ModalPresentationStyle> modalPresentationStyleFromRaw(int raw) {
    if (raw < -2 || raw > 7) return std::nullopt;
    return static_cast<ModalPresentationStyle>(raw);
}

std::optional<ModalTransitionStyle> modalTransitionStyleFromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<ModalTransitionStyle>(raw);
}

std::optional<StatusBarAnimation> statusBarAnimationFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<StatusBarAnimation>(raw);
}

std::optional<StatusBarStyle> statusBarStyleFromRaw(int raw) {
    // The accepted values have a gap: 2 is refused although 1 and 3 pass, so a plain range test
    // would not do here.
    if (raw == 0 || raw == 1 || raw == 3) return static_cast<StatusBarStyle>(raw);
    return std::nullopt;
}

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

// ---- The view -----------------------------------------------------------------------------------

std::shared_ptr<View> ViewController::view() {
    // Asking for the view is what loads it. Code that must not trigger loading, such as window()
    // or traitCollection(), reads view_ directly.
    loadViewIfNeeded();
    return view_;
}

// Loads at most once per view. The loading_ flag stops recursion: a loadView override that calls
// view() gets whatever view_ holds at that moment, possibly null, instead of starting a second
// load.
void ViewController::loadViewIfNeeded() {
    if (view_ || loading_) return;
    auto keep = sharedThis();
    loading_ = true;
    loadView();
    // An override of loadView that sets nothing still ends up with a plain view of the screen's
    // size, so viewDidLoad can count on one being there.
    if (!view_) setView(View::make(Screen::main()->bounds()));
    // Cleared before viewDidLoad, which runs with view_ already set and may therefore call view()
    // freely.
    loading_ = false;
    viewDidLoad();
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view == view_) return;
    // The old view's link back is cut only while it still points here; if another controller has
    // taken that view over, its link is left alone.
    if (view_ && view_->viewController().get() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) {
        // A view belongs to one controller at a time, so taking it from another empties that one's
        // view_. The former controller would load a new view the next time it is asked for one.
        if (auto former = view_->viewController(); former && former.get() != this) former->view_.reset();
        view_->setViewController(sharedThis());
        // A view that is already in a window counts as having been there, so
        // rootViewDidMoveToWindow does not report its first traits again.
        wasInWindow_ = view_->window() != nullptr;
    }
}

void ViewController::loadView() { setView(View::make(Screen::main()->bounds())); }

void ViewController::didReceiveMemoryWarning() {
    // Iterates over a copy, because a child's handler may add or remove children and would
    // otherwise invalidate the loop.
    for (const auto& child : std::vector(children_)) child->didReceiveMemoryWarning();
    if (presented_) presented_->didReceiveMemoryWarning();
}

// ---- Appearance ---------------------------------------------------------------------------------

std::vector<std::shared_ptr<ViewController>> ViewController::childrenInViewTree() const {
    std::vector<std::shared_ptr<ViewController>> inTree;
    if (!view_) return inTree;
    for (const auto& child : children_) {
        if (child->view_ && child->view_->isDescendantOf(view_.get())) inTree.push_back(child);
    }
    return inTree;
}

// First half of an appearance change; endAppearanceTransition is the second. Repeating the current
// direction does nothing, but reversing is allowed midway: from appearing, a call with false moves
// to disappearing, which is how a called-off transition is unwound. This controller's own hook
// runs before its children are told.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated) {
    auto keep = sharedThis();
    if (isAppearing) {
        if (appearance_ == Appearance::appearing || appearance_ == Appearance::appeared) return;
        appearance_ = Appearance::appearing;
        appearanceAnimated_ = animated;
        // The view has to exist before viewWillAppear, and before the children are looked up,
        // since childrenInViewTree returns nothing without it.
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::disappearing || appearance_ == Appearance::disappeared) return;
        appearance_ = Appearance::disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (const auto& child : childrenInViewTree()) child->beginAppearanceTransition(isAppearing, animated);
    }
}

// Finishes whichever direction was begun, passing on the animated flag remembered from the start.
// With no change under way it returns early, so an unmatched call sends no callbacks and leaves
// the moving flags as they are.
void ViewController::endAppearanceTransition() {
    auto keep = sharedThis();
    if (appearance_ == Appearance::appearing) {
        appearance_ = Appearance::appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::disappearing) {
        appearance_ = Appearance::disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    if (shouldAutomaticallyForwardAppearanceMethods()) {
        for (const auto& child : childrenInViewTree()) child->endAppearanceTransition();
    }
    // The moving flags last until the appearance change ends, so viewDidAppear and
    // viewDidDisappear can still read them.
    movingToParent_ = false;
    movingFromParent_ = false;
}

// Starts a child's appearance change when its view enters or leaves a window by itself. Without a
// parent there is nothing to do here: a presentation drives its controllers' changes directly.
void ViewController::rootViewWillMoveToWindow(const std::shared_ptr<Window>& window) {
    auto parent = parent_.lock();
    if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods()) return;
    // A child comes and goes with its view while its parent is on screen.
    const bool parentShown = parent->appearance_ == Appearance::appeared || parent->appearance_ == Appearance::appearing;
    // When the parent is not shown yet, nothing begins here; the parent's own transition reaches
    // the child later through childrenInViewTree. Leaving needs no such test, as a child that has
    // already disappeared ignores the call.
    if (window && parentShown) {
        beginAppearanceTransition(true, false);
    } else if (!window) {
        beginAppearanceTransition(false, false);
    }
}

void ViewController::rootViewDidMoveToWindow() {
    auto keep = sharedThis();
    const bool inWindow = view_ && view_->window();
    if (inWindow && !wasInWindow_) {
        // Told in the traits it now has, as every trait change is.
        const CurrentTraits traits(view_->traitCollection());
        // The first entry into a window has no earlier traits to compare with, hence nullopt.
        traitCollectionDidChange(std::nullopt);
    }
    // Once true it stays true until setView installs another view, so taking the view out of the
    // window and putting it back does not report first traits again.
    wasInWindow_ = wasInWindow_ || inWindow;
    auto parent = parent_.lock();
    if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods()) return;
    // The parent's own transition ends the child's along with it.
    if (parent->appearance_ == Appearance::appearing || parent->appearance_ == Appearance::disappearing) return;
    // Laid out before it has appeared.
    if (inWindow && appearance_ == Appearance::appearing) view_->layoutIfNeeded();
    // Completes what rootViewWillMoveToWindow began. If nothing was begun, the call returns
    // without any callback.
    endAppearanceTransition();
}

// ---- Children -----------------------------------------------------------------------------------

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child) return;
    // Walks from this controller up to the root. Because the walk starts at this, it refuses
    // adding a controller to itself as well as adding an ancestor, either of which would make the
    // loops over parent() endless.
    for (auto p = sharedThis(); p; p = p->parent()) {
        if (p == child) {
            view_controller::refuse("addChild: a view controller cannot be its own descendant");
            return;
        }
    }
    // Adding a child that is already here is silently accepted and keeps its place in the order.
    if (child->parent().get() == this) return;
    if (child->presenting_.lock()) {
        view_controller::refuse("addChild: a presented view controller cannot become a child");
        return;
    }
    // A child has one parent, so it leaves the old one first and receives didMove(nullptr) from it
    // before willMove for the new one.
    if (child->parent()) child->removeFromParent();
    child->movingToParent_ = true;
    // Called before parent_ is set, so during willMove the child's parent() is still empty. No
    // didMove follows from here, and the child's view is not added to any view tree.
    child->willMove(sharedThis());
    child->parent_ = sharedThis();
    children_.push_back(child);
}

// Takes this controller out of its parent's list and then reports didMove(nullptr), when parent()
// is already empty. The view stays where it is.
void ViewController::removeFromParent() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last strong reference; this one keeps the controller alive
    // through the erase and the callback.
    auto keep = sharedThis();
    movingFromParent_ = true;
    std::erase(parent->children_, keep);
    parent_.reset();
    didMove(nullptr);
}

void ViewController::willMove(const std::shared_ptr<ViewController>& parent) {}
void ViewController::didMove(const std::shared_ptr<ViewController>& parent) {}

// Finds the nearest enclosing navigation controller. The search starts at the parent, so a
// navigation controller does not find itself.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto controller = parent(); controller; controller = controller->parent()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(controller)) return navigation;
    }
    return nullptr;
}

std::shared_ptr<NavigationItem> ViewController::navigationItem() {
    // Created on first use. setTitle goes through here and so creates it, while title() only reads
    // and leaves it uncreated.
    if (!navigationItem_) navigationItem_ = std::make_shared<NavigationItem>();
    return navigationItem_;
}

const std::string& ViewController::title() const {
    // The function returns a reference, so the empty title needs storage that outlives the call.
    static const std::string none;
    return navigationItem_ ? navigationItem_->title : none;
}

void ViewController::setTitle(std::string title) { navigationItem()->title = std::move(title); }

std::shared_ptr<ViewController> ViewController::containmentRoot() {
    auto root = sharedThis();
    while (auto p = root->parent()) root = p;
    return root;
}

// ---- Presentation -------------------------------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    for (auto p = std::const_pointer_cast<ViewController>(sharedThis()); p; p = p->parent()) {
        if (auto presenting = p->presenting_.lock()) return presenting;
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    for (auto p = std::const_pointer_cast<ViewController>(sharedThis()); p; p = p->parent()) {
        if (p->presented_) return p->presented_;
    }
    return nullptr;
}

// Follows the presentations upward until nothing more is presented. If A presents B and B presents
// C, asking A, B or a child of either gives C.
std::shared_ptr<ViewController> ViewController::topmostPresentedViewController() {
    auto top = sharedThis();
    while (auto above = top->presentedViewController()) top = std::move(above);
    return top;
}

// Replaces the two placeholder styles with concrete ones: automatic becomes pageSheet and none
// becomes fullScreen. Code that compares styles should use this result and not the raw field.
ModalPresentationStyle ViewController::resolvedPresentationStyle() const {
    if (modalPresentationStyle_ == ModalPresentationStyle::automatic) return ModalPresentationStyle::pageSheet;
    if (modalPresentationStyle_ == ModalPresentationStyle::none) return ModalPresentationStyle::fullScreen;
    return modalPresentationStyle_;
}

// Tells whether the presenter's view leaves the screen once this controller covers it. An existing
// presentation controller decides; the style is consulted only when there is none, so the answer
// can change after tearDownPresentation drops it.
bool ViewController::removesPresentersView() const {
    if (presentationController_) return presentationController_->shouldRemovePresentersView();
    const auto style = resolvedPresentationStyle();
    return style == ModalPresentationStyle::fullScreen || style == ModalPresentationStyle::currentContext;
}

std::shared_ptr<PresentationController> ViewController::presentationController() {
    if (presentationController_) return presentationController_;
    // Already presented but without a presentation controller: none is made now, since it would
    // have no part in the running presentation.
    if (presenting_.lock()) return nullptr;
    // Made ahead of a presentation; the presenter is filled in when it happens.
    presentationController_ = std::make_shared<PresentationController>(sharedThis(), nullptr);
    return presentationController_;
}

bool ViewController::isInTransition() const { return coordinator_ && !coordinator_->isCompleted(); }

void ViewController::releaseCoordinator(const std::shared_ptr<TransitionCoordinator>& coordinator) {
    // Drops the coordinator only if it is the one that ended, so a late call cannot clear the
    // coordinator of a newer transition.
    if (coordinator_ == coordinator) coordinator_.reset();
}

std::shared_ptr<TransitionCoordinator> ViewController::transitionCoordinator() const {
    for (auto p = std::const_pointer_cast<ViewController>(sharedThis()); p; p = p->parent()) {
        if (p->isInTransition()) return p->coordinator_;
    }
    return nullptr;
}

// Presents over the root of this controller's containment tree, even when a child asks. After the
// checks it links the two controllers, adds a container to the window, builds the context and
// coordinator, and then lets either the delegate's animator or the standard transition run. The
// completion runs on a later turn, and only if the presentation goes through.
void ViewController::present(const std::shared_ptr<ViewController>& viewController, bool animated,
                             std::function<void()> completion) {
    if (!viewController || viewController.get() == this) {
        view_controller::refuse("present: nothing to present");
        return;
    }
    auto presenter = containmentRoot();
    // Tests on the controller to be shown: it may have neither a presenter nor a parent, and it
    // may not be the root that would present it, which happens when a child tries to present its
    // own container.
    if (viewController->presenting_.lock() || viewController->parent() || viewController == presenter) {
        view_controller::refuse("present: the view controller is already presented or is a child");
        return;
    }
    // Asked while a presentation or dismissal runs (a tap as a sheet goes): it comes once that
    // has ended, on a later turn, with the same checks then. When the asking screen went with
    // that transition, it comes over the screen beneath it instead (over whatever that one shows
    // on top by then), so that it is not lost with the screen.
    if (const auto running = presenter->isInTransition() ? presenter->coordinator_
                             : isInTransition()           ? coordinator_
                                                          : nullptr) {
        // The asker and the screen beneath are held weakly, so waiting does not keep a dismissed
        // screen alive; the controller to be shown is held strongly, as the caller may have let go
        // of it.
        std::weak_ptr<ViewController> weak = sharedThis();
        std::weak_ptr<ViewController> beneath = presenter->presentingViewController();
        // Queues an empty animation just for its completion. When the coordinator does not accept
        // it, the request is refused below.
        if (running->animate({}, [weak, beneath, viewController, animated, completion](TransitionCoordinator&) {
                view_controller::later([weak, beneath, viewController, animated, completion] {
                    auto asker = weak.lock();
                    if (!asker) return;
                    if (const auto below = beneath.lock(); below && !asker->containmentRoot()->window()) {
                        asker = below->topmostPresentedViewController();
                    }
                    asker->present(viewController, animated, completion);
                });
            }))
            return;
        view_controller::refuse("present: a transition is under way");
        return;
    }
    // A root presents one controller at a time. To stack another, it has to be presented from the
    // one on top.
    if (presenter->presented_) {
        view_controller::refuse("present: the view controller already presents another (" + view_controller::typeName(*presenter->presented_) +
               "; asked for " + view_controller::typeName(*viewController) + ")");
        return;
    }
    auto window = presenter->window();
    if (!window) {
        view_controller::refuse("present: the presenting view controller's view is not in a window");
        return;
    }

    auto presented = viewController;
    const auto style = presented->resolvedPresentationStyle();
    auto delegate = presented->transitioningDelegate();

    // The presentation controller: the delegate's for a custom presentation, else a plain one.
    std::shared_ptr<PresentationController> presentation;
    if (style == ModalPresentationStyle::custom && delegate) {
        presentation = delegate->presentationControllerForPresented(presented, presenter, sharedThis());
    }
    // A presentation controller that was asked for and configured ahead of time is reused here,
    // and the assignments below fill in its presenter.
    if (!presentation) presentation = presented->presentationController_;
    if (!presentation) presentation = std::make_shared<PresentationController>(presented, presenter);
    presentation->presented_ = presented;
    presentation->presenting_ = presenter;
    presented->presentationController_ = presentation;

    // Both directions are linked before any callback or delegate question that follows, so
    // presentingViewController and presentedViewController already answer correctly there.
    presented->presenting_ = presenter;
    presenter->presented_ = presented;
    presented->beingPresented_ = true;

    auto container = View::make(window->bounds());
    // The container must be in the window and known to the presentation controller before the
    // frames below are worked out, since they are expressed in the container's coordinates.
    window->addSubview(container);
    presentation->containerView_ = container;
    const bool removesPresenter = presentation->shouldRemovePresentersView();

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (animated && delegate) animator = delegate->animationControllerForPresented(presented, presenter, sharedThis());

    // This call loads the presented view if needed, so viewDidLoad runs after the presentation
    // links are set.
    auto presentedView = presented->view();
    auto presenterView = presenter->view();
    // The presenter's view is handed over only when it is going to leave; otherwise null tells the
    // animator that there is no departing view.
    auto context = std::make_shared<ContextTransitioning>(container, presenter, presented,
                                                          removesPresenter ? presenterView : nullptr, presentedView,
                                                          animated, style, nullptr);
    const gfx::Rect finalFrame = presentation->frameOfPresentedViewInContainerView();
    context->setInitialFrame(presenter, presenterView->convertRectTo(presenterView->bounds(), container.get()));
    context->setFinalFrame(presenter, presenterView->convertRectTo(presenterView->bounds(), container.get()));
    context->setFinalFrame(presented, finalFrame);
    // Without animation the duration is 0 even if the delegate exists; no animator is asked for in
    // that case.
    const double duration = !animated         ? 0.0
                            : animator ? animator->transitionDuration(context)
                                       : standardTransitionDuration;

    auto coordinator = TransitionCoordinator::make(duration, animated, container);
    coordinator->setViewControllers(presenter, presented);
    coordinator->setViews(context->view(TransitionContextKey::from), presentedView);
    coordinator->setPresentationStyle(style);
    // Both sides get the same coordinator, so isInTransition holds for either one, and a request
    // made from either waits for this transition.
    presenter->coordinator_ = coordinator;
    presented->coordinator_ = coordinator;

    // The one leaving is told before the one arriving. A sheet that leaves its presenter visible
    // sends the presenter no appearance calls.
    if (removesPresenter) presenter->beginAppearanceTransition(false, animated);
    presented->beginAppearanceTransition(true, animated);
    presentation->presentationTransitionWillBegin();

    std::weak_ptr<ViewController> weakPresenter = presenter;
    // Settles the presentation once the animation ends. The presenter is held weakly and may be
    // gone by then, so each use of it is tested; the presented controller and its presentation are
    // held strongly until this has run.
    auto finish = [weakPresenter, presented, presentation, coordinator, removesPresenter, animator,
                   completion = std::move(completion)](bool didComplete) mutable {
        auto presenterNow = weakPresenter.lock();
        // The coordinator is completed and released before the appearance callbacks, so a
        // viewDidAppear that presents or dismisses something is not treated as arriving during a
        // transition.
        coordinator->complete(!didComplete);
        presented->releaseCoordinator(coordinator);
        if (presenterNow) presenterNow->releaseCoordinator(coordinator);
        presented->beingPresented_ = false;
        if (didComplete) {
            presented->endAppearanceTransition();
            if (presenterNow && removesPresenter) {
                presenterNow->endAppearanceTransition();
                // Off screen under the presented view, until the dismissal puts it back.
                if (auto v = presenterNow->view_; v && v->superview()) {
                    auto superview = v->superview();
                    const auto& siblings = superview->subviews();
                    // Remembers where the view was so that a dismissal can put it back at the same
                    // depth. Among siblings background, view, overlay the index is 1, and
                    // inserting at 1 later restores that order. It has to be read before the
                    // removal.
                    presenterNow->presenterViewSuperview_ = superview;
                    presenterNow->presenterViewIndex_ = static_cast<std::size_t>(
                        std::find(siblings.begin(), siblings.end(), v) - siblings.begin());
                    v->removeFromSuperview();
                }
            }
        } else {
            // Called off: everything back as it was.
            presented->beginAppearanceTransition(false, false);
            // The presented controller goes from appearing through disappearing to disappeared,
            // and a departing presenter makes the opposite turn back to appeared, so each
            // will-callback gets its matching did-callback.
            presented->endAppearanceTransition();
            if (presenterNow && removesPresenter) {
                presenterNow->beginAppearanceTransition(true, false);
                presenterNow->endAppearanceTransition();
            }
            if (presenterNow) presenterNow->tearDownPresentation(presented);
        }
        // The captured reference matters here: after a called-off presentation,
        // tearDownPresentation has already made the presented controller drop this object.
        presentation->presentationTransitionDidEnd(didComplete);
        if (didComplete) presentation->installSwipeToDismiss();
        if (animator) animator->animationEnded(didComplete);
        if (didComplete) view_controller::later(std::move(completion));
    };

    if (animator) {
        // Set before the animator starts, because it may complete the context within
        // animateTransition itself. The isCompleted test below covers the same case: the alongside
        // animations are not started for a transition that is already over.
        context->completion_ = std::move(finish);
        animator->animateTransition(context);
        if (presentedView->superview()) presentedView->layoutIfNeeded();
        if (!context->isCompleted()) {
            if (duration > 0) {
                View::animate(duration, [&] { coordinator->runAlongsideAnimations(); });
            } else {
                View::performWithoutAnimation([&] { coordinator->runAlongsideAnimations(); });
            }
        }
        return;
    }

    // The standard transition: up from the bottom edge, or a cross-fade.
    const auto transition = presented->modalTransitionStyle_;
    // Sets the starting state without animating it. The view is first laid out at its final size,
    // so its contents do not shift during the motion, and then moved away: with a final top edge
    // of 50 in a container 800 high, it starts at 850.
    View::performWithoutAnimation([&] {
        presentedView->setFrame(finalFrame);
        container->addSubview(presentedView);
        presentedView->setNeedsLayout();
        presentedView->layoutIfNeeded();
        if (animated) {
            if (transition == ModalTransitionStyle::crossDissolve) {
                presentedView->setAlpha(0);
            } else {
                presentedView->setFrame(finalFrame.offsetBy(0, container->bounds().height()));
            }
        }
    });
    coordinator->perform(
        [&] {
            presentedView->setFrame(finalFrame);
            // Needed for the slide as well: a dismissal by cross-fade leaves the alpha at 0, and
            // the same view may be presented again with another style.
            presentedView->setAlpha(1);
        },
        [finish = std::move(finish)]() mutable { finish(true); });
}

// If A presents B and B presents C, calling this on A removes B and C, and calling it on B removes
// only C, as does calling it on C. With nothing presented and no presenter, only the completion
// runs.
void ViewController::dismiss(bool animated, std::function<void()> completion) {
    // What this controller presents, or else this controller itself.
    auto presenter = containmentRoot();
    if (!presenter->presented_) {
        auto presenting = presentingViewController();
        if (!presenting) {
            view_controller::later(std::move(completion));
            return;
        }
        presenter = presenting;
    }
    presenter->dismissPresented(animated, std::move(completion));
}

// Called on the presenter to undo the links and views of a presentation; afterwards the controller
// can be presented again. Pass a reference held elsewhere, never presented_ itself: that member is
// reset halfway through, and the lines after it still use the argument.
void ViewController::tearDownPresentation(const std::shared_ptr<ViewController>& presented) {
    auto presentation = presented->presentationController_;
    if (presented->view_) presented->view_->removeFromSuperview();
    if (presentation && presentation->containerView_) {
        presentation->containerView_->removeFromSuperview();
        presentation->containerView_.reset();
    }
    if (presented_ == presented) presented_.reset();
    presented->presenting_.reset();
    presented->presentationController_.reset();
    presented->beingPresented_ = false;
    presented->beingDismissed_ = false;
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    // Asked while a presentation or dismissal runs: it is done once that has ended, on a later
    // turn (and what is presented then goes; when nothing is, the completion runs).
    const auto presented = presented_;
    // Either side may be busy: this controller with its own transition, or the presented one while
    // presenting something further. If the coordinator does not take the request, it falls through
    // to beginDismissal, which makes its own check.
    if (const auto running = isInTransition()                         ? coordinator_
                             : presented && presented->isInTransition() ? presented->coordinator_
                                                                        : nullptr) {
        std::weak_ptr<ViewController> weak = sharedThis();
        if (running->animate({}, [weak, animated, completion](TransitionCoordinator&) {
                view_controller::later([weak, animated, completion] {
                    if (const auto self = weak.lock()) self->dismissPresented(animated, completion);
                });
            }))
            return;
    }
    // The returned function starts the animation, and false means not cancelled. It is null when
    // there was nothing to dismiss or the request was refused.
    if (auto run = beginDismissal(animated, std::move(completion), false)) run(false);
}

// Prepares a dismissal and returns the function that plays it, so an interactive caller can decide
// the outcome in between. By the time it returns, the coordinator is in place and the
// will-callbacks have been sent, so a non-null result has to be called, with true if the dismissal
// was called off.
std::function<void(bool cancelled)> ViewController::beginDismissal(bool animated, std::function<void()> completion,
                                                                   bool interactive) {
    auto keep = sharedThis();
    auto presented = presented_;
    if (!presented) {
        view_controller::later(std::move(completion));
        return nullptr;
    }
    if (isInTransition() || presented->isInTransition()) {
        view_controller::refuse("dismiss: a transition is under way");
        return nullptr;
    }
    // Whatever the presented controller presents in turn goes at once, the topmost first.
    if (presented->presented_) {
        std::vector<std::shared_ptr<ViewController>> above;
        // Collects what lies above the presented controller. If this one presents B, B presents C
        // and C presents D, the list is C, D; it is then walked backwards, so D goes first, then
        // C, and B is left for the animated part below.
        for (auto p = presented->presented_; p; p = p->presented_) above.push_back(p);
        for (auto it = above.rbegin(); it != above.rend(); ++it) {
            auto top = *it;
            auto below = top->presenting_.lock();
            top->beginAppearanceTransition(false, false);
            top->endAppearanceTransition();
            if (below) {
                // A full-screen presentation had taken this view off screen. It goes back before
                // the teardown, so the next layer down is in place when the one above it is gone.
                if (auto v = below->view_; v && below->presenterViewSuperview_.lock()) {
                    auto superview = below->presenterViewSuperview_.lock();
                    superview->insertSubview(v, below->presenterViewIndex_);
                    below->presenterViewSuperview_.reset();
                }
                below->tearDownPresentation(top);
            }
        }
    }

    auto presentation = presented->presentationController_;
    auto container = presentation ? presentation->containerView_ : nullptr;
    const auto style = presented->resolvedPresentationStyle();
    // Read now and captured, because the presentation controller that answers this is dropped in
    // the teardown.
    const bool removesPresenter = presented->removesPresentersView();
    auto delegate = presented->transitioningDelegate();
    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    // An interactive dismissal asks for no animator and uses the standard motion, which is the
    // branch that handles the end of an interaction.
    if (animated && delegate && !interactive) animator = delegate->animationControllerForDismissed(presented);

    presented->beingDismissed_ = true;
    // A presenter taken off screen comes back under the presented view.
    if (removesPresenter && view_) {
        if (auto superview = presenterViewSuperview_.lock()) {
            // This must come before the frames are measured and before viewWillAppear, so the
            // returning view is back in its view tree by then.
            superview->insertSubview(view_, presenterViewIndex_);
            presenterViewSuperview_.reset();
        }
    }

    // Reads the member directly, since a dismissal should not load a view; the uses below
    // therefore allow for null.
    auto presentedView = presented->view_;
    // The roles are reversed from a presentation: the presented controller is the one left, and
    // this one is the destination.
    auto context = std::make_shared<ContextTransitioning>(container, presented, keep, presentedView,
                                                          removesPresenter ? view_ : nullptr, animated, style, nullptr);
    if (presentedView) context->setInitialFrame(presented, presentedView->frame());
    if (view_ && container) {
        const gfx::Rect frame = view_->convertRectTo(view_->bounds(), container.get());
        context->setInitialFrame(keep, frame);
        context->setFinalFrame(keep, frame);
    }
    const double duration = !animated         ? 0.0
                            : animator ? animator->transitionDuration(context)
                                       : standardTransitionDuration;
    auto coordinator = TransitionCoordinator::make(duration, animated, container);
    coordinator->setInteractive(interactive);
    coordinator->setViewControllers(presented, keep);
    coordinator->setViews(presentedView, removesPresenter ? view_ : nullptr);
    coordinator->setPresentationStyle(style);
    coordinator_ = coordinator;
    presented->coordinator_ = coordinator;

    presented->beginAppearanceTransition(false, animated);
    if (removesPresenter) beginAppearanceTransition(true, animated);
    if (presentation) presentation->dismissalTransitionWillBegin();

    std::weak_ptr<ViewController> weakPresenter = keep;
    // Counterpart of the closure in present. On success the presentation controller hears of the
    // end before the teardown, while its container still exists. When called off, the links stay,
    // no completion runs, and the presented controller turns back from disappearing to appeared.
    auto finish = [weakPresenter, presented, presentation, coordinator, removesPresenter, animator,
                   completion = std::move(completion)](bool didComplete) mutable {
        auto presenterNow = weakPresenter.lock();
        coordinator->complete(!didComplete);
        presented->releaseCoordinator(coordinator);
        if (presenterNow) presenterNow->releaseCoordinator(coordinator);
        if (didComplete) {
            presented->endAppearanceTransition();
            if (presenterNow && removesPresenter) presenterNow->endAppearanceTransition();
            if (presentation) {
                presentation->uninstallSwipeToDismiss();
                presentation->dismissalTransitionDidEnd(true);
            }
            if (presenterNow) {
                presenterNow->tearDownPresentation(presented);
            } else {
                presented->presenting_.reset();
            }
        } else {
            // Called off: the presented controller stays.
            presented->beingDismissed_ = false;
            presented->beginAppearanceTransition(true, false);
            presented->endAppearanceTransition();
            if (presenterNow && removesPresenter) {
                presenterNow->beginAppearanceTransition(false, false);
                presenterNow->endAppearanceTransition();
            }
            if (presentation) presentation->dismissalTransitionDidEnd(false);
        }
        if (animator) animator->animationEnded(didComplete);
        if (didComplete) {
            view_controller::later(std::move(completion));
            // A screen that kept the interface from turning with the device has gone: the
            // interface follows the device now, unless what the completion shows keeps it too.
            view_controller::later([] { Application::shared()->attemptRotationToDeviceOrientation(); });
        }
    };

    if (animator) {
        context->completion_ = std::move(finish);
        // The cancelled argument is ignored, as an interactive dismissal never reaches this
        // branch; the animator reports the outcome through the context's completion.
        return [animator, context, coordinator, duration](bool) {
            animator->animateTransition(context);
            if (context->isCompleted()) return;
            if (duration > 0) {
                View::animate(duration, [&] { coordinator->runAlongsideAnimations(); });
            } else {
                View::performWithoutAnimation([&] { coordinator->runAlongsideAnimations(); });
            }
        };
    }

    const auto transition = presented->modalTransitionStyle_;
    // The closure changes its captures when called, which a copy held inside the const call
    // operator below could not do. One shared instance also stays alive until the animation's
    // completion has called it.
    auto shared = std::make_shared<decltype(finish)>(std::move(finish));
    return [coordinator, presentedView, container, animated, transition, shared, duration](bool cancelled) {
        if (coordinator->isInteractive()) {
            // The animations alongside an interactive dismissal run while the finger moves the
            // view, before anyone knows how the interaction ends; then it ends. An interaction that
            // was called off leaves the presented view where it is.
            if (animated && duration > 0) {
                View::animate(duration, [&] { coordinator->runAlongsideAnimations(); });
            } else {
                View::performWithoutAnimation([&] { coordinator->runAlongsideAnimations(); });
            }
            coordinator->endInteraction(cancelled);
        }
        coordinator->perform(
            [&] {
                // When cancelled or not animated there is nothing to move here; finish, called
                // with the negated flag, then settles which controller stays.
                if (cancelled || !animated || !presentedView || !container) return;
                if (transition == ModalTransitionStyle::crossDissolve) {
                    presentedView->setAlpha(0);
                } else {
                    // Moves on from the current frame, not from the resting one, so a view dragged
                    // to 300 in a container 800 high continues down to 1100.
                    presentedView->setFrame(presentedView->frame().offsetBy(0, container->bounds().height()));
                }
            },
            [shared, cancelled] { (*shared)(!cancelled); });
    };
}

// ---- Size, traits and rotation ------------------------------------------------------------------

void ViewController::viewWillTransition(gfx::Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) {
    // Passes a coming size change to the children, again over a copy, and to the presented
    // controller.
    for (const auto& child : std::vector(children_)) {
        gfx::Size childSize = size;
        if (child->view_ && view_ && child->view_ != view_) {
            // A child that fills its parent changes with it; another keeps its size.
            const gfx::Size own = view_->bounds().size;
            const gfx::Size childNow = child->view_->bounds().size;
            // Compared with the size before the change. When a parent goes from 400 by 800 to 800
            // by 400, a child that measures 400 by 800 is told 800 by 400, while one of 200 by 100
            // is told its own size. A child without a loaded view is told the parent's new size.
            if (!(childNow == own)) childSize = childNow;
        }
        child->viewWillTransition(childSize, coordinator);
    }
    if (auto presented = presented_) {
        // The presentation's container follows the window; the presented view takes its new frame.
        auto presentation = presented->presentationController_;
        if (presentation && coordinator) {
            // The new frames are set inside the coordinator's animations, so they move along with
            // the size change. The container may have been torn down by then, hence the test.
            // Without a coordinator the frames are left alone.
            coordinator->animate([presentation, size](TransitionCoordinator&) {
                auto container = presentation->containerView();
                if (!container) return;
                container->setFrame({container->frame().origin, size});
                if (auto v = presentation->presentedView()) v->setFrame(presentation->frameOfPresentedViewInContainerView());
            });
        }
        presented->viewWillTransition(size, coordinator);
    }
}

TraitCollection ViewController::traitCollection() const {
    // Falls back to the screen's traits while there is no view, so asking does not load one.
    if (view_) return view_->traitCollection();
    return Screen::main()->traitCollection();
}

unsigned ViewController::supportedInterfaceOrientations() const {
    return traitCollection().userInterfaceIdiom == UserInterfaceIdiom::pad ? interfaceOrientationMaskAll
                                                                           : interfaceOrientationMaskAllButUpsideDown;
}

// Only raises a counter; the status bar itself is not touched here.
void ViewController::setNeedsStatusBarAppearanceUpdate() { ++statusBarUpdates_; }

std::shared_ptr<ViewController> ViewController::statusBarController() {
    auto governing = sharedThis();
    for (auto p = presented_; p; p = p->presented_) {
        // The walk does not stop at a controller that leaves the status bar alone, so the last one
        // that qualifies wins. With a full-screen B under a sheet C the answer is B, unless C asks
        // to capture the status bar; with only a plain sheet it is this controller.
        if (p->modalPresentationCapturesStatusBarAppearance || p->removesPresentersView()) governing = p;
    }
    return governing;
}

void ViewController::setAdditionalSafeAreaInsets(const EdgeInsets& insets) {
    // Setting equal insets requests no layout, so a caller may repeat the same value during layout
    // without causing another pass.
    if (insets == additionalSafeAreaInsets_) return;
    additionalSafeAreaInsets_ = insets;
    // The view reads them; its next layout pass tells whoever listens.
    if (view_) view_->setNeedsLayout();
}

// ---- Responder chain ----------------------------------------------------------------------------

std::shared_ptr<Responder> ViewController::nextResponder() const {
    // For a presented controller the chain continues at its presenter and passes over the
    // container view. Otherwise it goes to the superview of its view, or ends when there is none.
    if (auto presenting = presenting_.lock()) return presenting;
    if (view_) {
        if (auto superview = view_->superview()) return superview;
    }
    return nullptr;
}

// Null when the view is not loaded or not in a window; present uses this to refuse an off-screen
// presenter.
std::shared_ptr<Window> ViewController::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace ui
