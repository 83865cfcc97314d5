// A view controller: it owns a view tree, loaded on first use, hears the life-cycle callbacks of
// that tree, holds child controllers and presents other controllers modally.
//
// Loading: view() calls loadView() (by default a plain view the size of the screen) and then
// viewDidLoad(), once. The controller becomes its view's view controller, so the view's next
// responder is the controller.
//
// Appearance, in this order when a controller's view comes on screen:
//   viewWillAppear(animated), viewWillLayoutSubviews, viewDidLayoutSubviews, viewDidAppear(animated)
// and when it leaves: viewWillDisappear(animated), viewDidDisappear(animated). The layout pair is
// called by the view's layout pass (View calls viewWillLayoutSubviews before and
// viewDidLayoutSubviews after laying out a view that belongs to a controller). Whoever puts the
// view on screen calls beginAppearanceTransition(true, animated) before and
// endAppearanceTransition() after (the window for its root controller; present and dismiss for the
// controllers they show and hide; a container for its children). A controller forwards the
// appearance calls to its children unless shouldAutomaticallyForwardAppearanceMethods() is false,
// in which case it calls their begin/endAppearanceTransition itself. Calls that would not change
// the appearance state (a second "will appear") are ignored.
//
// Containment: addChild calls child->willMove(this) and links it (the caller adds the child's view
// and then calls child->didMove(this)); removeFromParent unlinks and calls
// child->didMove(nullptr) (the caller calls willMove(nullptr) before). A child whose view enters
// or leaves the window while its parent is on screen appears or disappears with it (laid out
// before it has appeared).
//
// Presentation: present() shows a controller over this one (a child presents from the root of its
// containment); the presented view goes into a container view on top of the window and is
// animated in by the transitioning delegate's animator (or the standard slide up or fade), and
// the completion runs on the main queue once the transition ends, after its duration on the
// dispatch clock (on the next turn when not animated). dismiss() on the presenting controller
// dismisses what it presents (and everything above it); on a presented controller without a
// presented one, it dismisses itself. Presenting from a controller that already presents, whose
// view is in no window, or while one of them is in a transition, is refused with a log message
// and the completion does not run.
//
// Full-screen presentations (full screen, current context) take the presenter's view off screen
// once shown, so the presenter disappears and reappears; the other styles (sheets, over full
// screen, over the current context, custom) leave it under the presented view and call none of
// its appearance callbacks. `automatic` is a page sheet.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TraitCollection.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class NavigationItem;
class PresentationController;
class TransitionCoordinator;
class View;
class ViewControllerTransitioningDelegate;
class Window;

enum class ModalPresentationStyle {
    automatic = -2,
    none = -1,
    fullScreen = 0,
    pageSheet = 1,
    formSheet = 2,
    currentContext = 3,
    custom = 4,
    overFullScreen = 5,
    overCurrentContext = 6,
    popover = 7,
};
std::optional<ModalPresentationStyle> modalPresentationStyleFromRaw(int raw);

enum class ModalTransitionStyle { coverVertical = 0, flipHorizontal = 1, crossDissolve = 2, partialCurl = 3 };
std::optional<ModalTransitionStyle> modalTransitionStyleFromRaw(int raw);

enum class StatusBarAnimation { none = 0, fade = 1, slide = 2 };
std::optional<StatusBarAnimation> statusBarAnimationFromRaw(int raw);

enum class StatusBarStyle { standard = 0, lightContent = 1, darkContent = 3 };
std::optional<StatusBarStyle> statusBarStyleFromRaw(int raw);

class ViewController : public Responder {
public:
    // The length of the standard presentation and dismissal transitions.
    static constexpr double standardTransitionDuration = 0.5;

    ViewController();
    ~ViewController() override;
    static std::shared_ptr<ViewController> make() { return std::make_shared<ViewController>(); }

    // ---- The view ----------------------------------------------------------------------------
    // Loads the view when needed (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();
    // Replaces the view (nullptr unloads it; the next view() loads again).
    void setView(std::shared_ptr<View> view);

    // Makes the view; the default makes a plain view with the screen's bounds. An override sets
    // it with setView() and does not call the base.
    virtual void loadView();
    virtual void viewDidLoad() {}

    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    // The view's safe area changed (its window's insets or additionalSafeAreaInsets).
    virtual void viewSafeAreaInsetsDidChange() {}
    // Forwarded to the children and the presented controller by the default.
    virtual void didReceiveMemoryWarning();

    // The size the controller would like when shown in a container that asks (a preview).
    gfx::Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(gfx::Size size) { preferredContentSize_ = size; }

    // ---- Appearance --------------------------------------------------------------------------
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Whether the view is on screen as far as the appearance calls go (between viewDidAppear and
    // viewWillDisappear, or appearing).
    bool isAppearing() const { return appearance_ == Appearance::appearing; }
    bool isAppeared() const { return appearance_ == Appearance::appeared; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParent() const { return movingToParent_; }
    bool isMovingFromParent() const { return movingFromParent_; }

    // ---- Children ----------------------------------------------------------------------------
    // Adds a child (removing it from a former parent first). Adding oneself or an ancestor is
    // refused with a log message.
    void addChild(const std::shared_ptr<ViewController>& child);
    void removeFromParent();
    // Called with the new parent (nullptr when leaving) before and after the move.
    virtual void willMove(const std::shared_ptr<ViewController>& parent);
    virtual void didMove(const std::shared_ptr<ViewController>& parent);
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    // The nearest navigation controller among this controller's ancestors.
    std::shared_ptr<NavigationController> navigationController() const;

    // ---- Navigation: the title and item a navigation bar shows for this controller ------------
    const std::string& title() const;
    void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();

    // ---- Presentation ------------------------------------------------------------------------
    void present(const std::shared_ptr<ViewController>& viewController, bool animated,
                 std::function<void()> completion = {});
    void dismiss(bool animated, std::function<void()> completion = {});
    // The controller that presented this one (or one of its ancestors), and the one this
    // presents; both for this controller or, for a child, for its nearest presented ancestor.
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const;
    // The last of the chain of presented controllers above this one: where a new presentation
    // goes to be seen; this controller itself when it presents nothing.
    std::shared_ptr<ViewController> topmostPresentedViewController();

    ModalPresentationStyle modalPresentationStyle() const { return modalPresentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { modalPresentationStyle_ = style; }
    ModalTransitionStyle modalTransitionStyle() const { return modalTransitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle style) { modalTransitionStyle_ = style; }
    // Held weakly: a controller may be its own transitioning delegate.
    std::shared_ptr<ViewControllerTransitioningDelegate> transitioningDelegate() const {
        return transitioningDelegate_.lock();
    }
    void setTransitioningDelegate(const std::shared_ptr<ViewControllerTransitioningDelegate>& delegate) {
        transitioningDelegate_ = delegate;
    }
    // Whether the presented controller takes over the status bar's appearance from the presenter
    // (full-screen presentations always do).
    bool modalPresentationCapturesStatusBarAppearance = false;

    // The presentation controller of the presentation that shows this controller (made on first
    // read for a controller about to be presented, kept while it is presented).
    std::shared_ptr<PresentationController> presentationController();
    // The coordinator of the transition that involves this controller, while one runs (a
    // presentation, a dismissal, a size change); for a child, its parent's.
    std::shared_ptr<TransitionCoordinator> transitionCoordinator() const;

    // ---- Size, traits and rotation -----------------------------------------------------------
    // The view is about to change to `size` within the coordinator's transition. The default
    // forwards to the children and the presented controller, whatever
    // shouldAutomaticallyForwardRotationMethods() answers: that answer concerns only the older
    // rotation callbacks, which this platform does not have, and is kept for the controllers that
    // state it.
    virtual void viewWillTransition(gfx::Size size, const std::shared_ptr<TransitionCoordinator>& coordinator);
    // The traits changed; `previous` is absent for the first collection.
    virtual void traitCollectionDidChange(const std::optional<TraitCollection>& previous) {}
    // The view's traits (its window's, or the screen's before it has one).
    TraitCollection traitCollection() const;

    // Overridable answers.
    virtual unsigned supportedInterfaceOrientations() const;  // InterfaceOrientationMask bits
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::portrait;
    }
    virtual bool shouldAutomaticallyForwardRotationMethods() const { return true; }
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::standard; }
    virtual StatusBarAnimation preferredStatusBarUpdateAnimation() const { return StatusBarAnimation::fade; }
    virtual bool prefersHomeIndicatorAutoHidden() const { return false; }

    // Asks the system to read the status-bar answers again (of statusBarController()).
    void setNeedsStatusBarAppearanceUpdate();
    // How many times the status bar's appearance was asked to update (what the host reads to
    // redraw the bar).
    int statusBarAppearanceUpdateCount() const { return statusBarUpdates_; }
    // The controller whose answers govern the status bar when this one is the window's root:
    // the topmost presented controller that captures the status bar, else this one.
    std::shared_ptr<ViewController> statusBarController();
    // Asks the system to read prefersHomeIndicatorAutoHidden() again / the screen edges whose
    // system gestures wait for the application's; each counts the requests.
    void setNeedsUpdateOfHomeIndicatorAutoHidden() { ++homeIndicatorUpdates_; }
    int homeIndicatorUpdateCount() const { return homeIndicatorUpdates_; }
    void setNeedsUpdateOfScreenEdgesDeferringSystemGestures() { ++screenEdgesUpdates_; }
    int screenEdgesDeferringSystemGesturesUpdateCount() const { return screenEdgesUpdates_; }

    // ---- Safe area ---------------------------------------------------------------------------
    // Added to the safe-area insets the view gets from its window and superviews.
    EdgeInsets additionalSafeAreaInsets() const { return additionalSafeAreaInsets_; }
    void setAdditionalSafeAreaInsets(const EdgeInsets& insets);

    // ---- Responder chain ---------------------------------------------------------------------
    // The view's superview; for a window's root or a presented controller with no superview, the
    // presenting controller or the window.
    std::shared_ptr<Responder> nextResponder() const override;

    // The window the view is in, if any.
    std::shared_ptr<Window> window() const;

    // ---- Called by the view ------------------------------------------------------------------
    // The controller's view is about to enter or leave a window / has done so. A child whose
    // parent forwards appearance appears or disappears with it; the first entry into a window
    // tells traitCollectionDidChange with no previous collection.
    void rootViewWillMoveToWindow(const std::shared_ptr<Window>& window);
    void rootViewDidMoveToWindow();

protected:
    std::shared_ptr<ViewController> sharedThis() {
        return std::static_pointer_cast<ViewController>(shared_from_this());
    }
    std::shared_ptr<const ViewController> sharedThis() const {
        return std::static_pointer_cast<const ViewController>(shared_from_this());
    }

private:
    friend class NavigationController;
    friend class PresentationController;
    friend class TransitionCoordinator;
    enum class Appearance { disappeared, appearing, appeared, disappearing };

    // The children whose views are in this controller's view tree.
    std::vector<std::shared_ptr<ViewController>> childrenInViewTree() const;
    std::shared_ptr<ViewController> containmentRoot();
    bool isInTransition() const;
    void releaseCoordinator(const std::shared_ptr<TransitionCoordinator>& coordinator);
    bool removesPresentersView() const;
    ModalPresentationStyle resolvedPresentationStyle() const;
    void dismissPresented(bool animated, std::function<void()> completion);
    // Sets a dismissal of the presented controller going up to its animation; the function
    // returned runs the animation (called off: the presented controller stays). Null when refused.
    std::function<void(bool cancelled)> beginDismissal(bool animated, std::function<void()> completion,
                                                       bool interactive);
    void tearDownPresentation(const std::shared_ptr<ViewController>& presented);

    std::shared_ptr<View> view_;
    bool loading_ = false;
    gfx::Size preferredContentSize_;

    Appearance appearance_ = Appearance::disappeared;
    bool appearanceAnimated_ = false;
    bool wasInWindow_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;

    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> parent_;

    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalPresentationStyle modalPresentationStyle_ = ModalPresentationStyle::automatic;
    ModalTransitionStyle modalTransitionStyle_ = ModalTransitionStyle::coverVertical;
    std::weak_ptr<ViewControllerTransitioningDelegate> transitioningDelegate_;
    std::shared_ptr<PresentationController> presentationController_;
    std::shared_ptr<TransitionCoordinator> coordinator_;

    // Where the presenter's view was before a full-screen presentation took it off screen.
    std::weak_ptr<View> presenterViewSuperview_;
    std::size_t presenterViewIndex_ = 0;

    EdgeInsets additionalSafeAreaInsets_;
    std::shared_ptr<NavigationItem> navigationItem_;
    int statusBarUpdates_ = 0;
    int homeIndicatorUpdates_ = 0;
    int screenEdgesUpdates_ = 0;
};

}  // namespace ui
