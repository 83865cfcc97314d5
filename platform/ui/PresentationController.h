// The object that manages one modal presentation: the container view in which the presented
// view lives, the presented view's frame in it, and the hooks around the presentation and
// dismissal transitions. A custom presentation may use a subclass (from the transitioning
// delegate); every other presentation gets this class.
//
// The container view covers the window. For full-screen styles the presenter's view is taken
// off screen once the presentation has ended and put back when the dismissal begins; for the
// other styles (over full screen, over the current context, custom, sheets) it stays under.
#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>

namespace ui {

class GestureRecognizerDelegate;
class PanGestureRecognizer;
class PresentationController;
class View;
class ViewController;
enum class ModalPresentationStyle;

// Told of dismissals the user starts (a swipe on a sheet), not of those made by code.
class AdaptivePresentationControllerDelegate {
public:
    virtual ~AdaptivePresentationControllerDelegate() = default;
    virtual bool presentationControllerShouldDismiss(PresentationController& controller) { return true; }
    virtual void presentationControllerWillDismiss(PresentationController& controller) {}
    virtual void presentationControllerDidDismiss(PresentationController& controller) {}
    // Asked instead of dismissing when presentationControllerShouldDismiss answered false.
    virtual void presentationControllerDidAttemptToDismiss(PresentationController& controller) {}
};

class PresentationController : public std::enable_shared_from_this<PresentationController> {
public:
    PresentationController(const std::shared_ptr<ViewController>& presented,
                           const std::shared_ptr<ViewController>& presenting);
    virtual ~PresentationController();

    std::shared_ptr<ViewController> presentedViewController() const { return presented_.lock(); }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    // The container view: exists from the start of the presentation transition to the end of the
    // dismissal.
    std::shared_ptr<View> containerView() const { return containerView_; }
    // The view that the transition animates in (the presented controller's view by default).
    virtual std::shared_ptr<View> presentedView() const;
    // The presented view's frame at the end of the presentation: the whole container for the
    // full-screen styles, a sheet below the top safe area for the sheet styles.
    virtual gfx::Rect frameOfPresentedViewInContainerView() const;
    // Whether the presenter's view goes off screen once the presentation has ended.
    virtual bool shouldRemovePresentersView() const;
    ModalPresentationStyle presentationStyle() const;

    virtual void presentationTransitionWillBegin() {}
    virtual void presentationTransitionDidEnd(bool completed) {}
    virtual void dismissalTransitionWillBegin() {}
    virtual void dismissalTransitionDidEnd(bool completed) {}
    virtual void containerViewWillLayoutSubviews() {}
    virtual void containerViewDidLayoutSubviews() {}

    std::shared_ptr<AdaptivePresentationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<AdaptivePresentationControllerDelegate>& delegate) {
        delegate_ = delegate;
    }

    // A dismissal by the user, a swipe down on a sheet: asks the delegate whether it may, starts
    // the dismissal as an interactive transition, tells the delegate it will dismiss (the presented
    // controller's transition coordinator exists by then), ends the interaction (the user lets go,
    // or brings the sheet back when `cancelled`), and after the animation tells the delegate it
    // did dismiss. Returns whether the dismissal started: only sheets can be swiped away, and
    // nothing is swiped while a transition runs.
    bool userDidSwipeToDismiss(bool cancelled = false);

    // The swipe itself: on a sheet, a drag down that starts on its top strip (where its bar is)
    // moves the sheet with the finger; let go more than a quarter of its height down, or flicked
    // down, it goes (userDidSwipeToDismiss); otherwise it springs back and the dismissal is called
    // off. Installed when the presentation ends, taken off when the dismissal ends.
    static constexpr double kSwipeStripHeight = 88;
    void installSwipeToDismiss();
    void uninstallSwipeToDismiss();
    // The recogniser while installed (tests drive it).
    const std::shared_ptr<PanGestureRecognizer>& swipeRecognizer() const { return swipe_; }

private:
    void swipeChanged(PanGestureRecognizer& recognizer);

    friend class ViewController;
    std::weak_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<View> containerView_;
    std::weak_ptr<AdaptivePresentationControllerDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> swipe_;
    std::shared_ptr<GestureRecognizerDelegate> swipeFilter_;
    std::weak_ptr<View> swipedView_;
};

}  // namespace ui
