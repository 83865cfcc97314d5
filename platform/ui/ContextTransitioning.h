// The context of one presentation or dismissal, handed to its animator: the container view in
// which the transition takes place, the two controllers and their views, their frames before and
// after, and completeTransition(), which the animator must call once its animations have ended.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;

enum class TransitionContextKey { from, to };

class ContextTransitioning : public std::enable_shared_from_this<ContextTransitioning> {
public:
    using Completion = std::function<void(bool didComplete)>;

    // `fromView` and `toView` are what view() answers (nullptr for a view the transition leaves
    // alone).
    ContextTransitioning(std::shared_ptr<View> containerView, std::shared_ptr<ViewController> from,
                         std::shared_ptr<ViewController> to, std::shared_ptr<View> fromView,
                         std::shared_ptr<View> toView, bool animated, ModalPresentationStyle style,
                         Completion completion);

    std::shared_ptr<View> containerView() const { return containerView_.lock(); }
    std::shared_ptr<ViewController> viewController(TransitionContextKey key) const;
    // The controller's view, or nothing when the presentation style leaves that view where it is
    // (the presenter's view under an over-full-screen or custom presentation).
    std::shared_ptr<View> view(TransitionContextKey key) const;
    // A controller's frame in the container before and after the transition (an empty rectangle
    // when it is not on screen then).
    gfx::Rect initialFrame(const std::shared_ptr<ViewController>& viewController) const;
    gfx::Rect finalFrame(const std::shared_ptr<ViewController>& viewController) const;
    void setInitialFrame(const std::shared_ptr<ViewController>& viewController, gfx::Rect frame);
    void setFinalFrame(const std::shared_ptr<ViewController>& viewController, gfx::Rect frame);

    bool isAnimated() const { return animated_; }
    // Driven by an interaction controller (a drag) rather than by time.
    bool isInteractive() const { return interactive_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    // What the interaction controller tells the context: how far it stands, and that the
    // transition will finish or go back (the animator's completion then completes it).
    void updateInteractiveTransition(double percentComplete) { percentComplete_ = percentComplete; }
    double percentComplete() const { return percentComplete_; }
    void finishInteractiveTransition() { interactiveCancelled_ = false; }
    void cancelInteractiveTransition() { interactiveCancelled_ = true; }
    ModalPresentationStyle presentationStyle() const { return style_; }

    // Ends the transition (with didComplete false: cancelled, the views go back). Only the first
    // call counts. From then on the context no longer keeps the controllers and views alive, so an
    // animator may keep it without holding them.
    void completeTransition(bool didComplete);
    bool transitionWasCancelled() const { return cancelled_ || interactiveCancelled_; }
    bool isCompleted() const { return completed_; }

private:
    friend class ViewController;
    std::weak_ptr<View> containerView_;
    std::weak_ptr<ViewController> from_;
    std::weak_ptr<ViewController> to_;
    std::weak_ptr<View> fromView_;
    std::weak_ptr<View> toView_;
    bool animated_;
    ModalPresentationStyle style_;
    Completion completion_;
    gfx::Rect fromInitial_, fromFinal_, toInitial_, toFinal_;
    bool completed_ = false;
    bool interactive_ = false;
    bool interactiveCancelled_ = false;
    double percentComplete_ = 0;
    bool cancelled_ = false;
    std::vector<std::shared_ptr<void>> retained_;  // until the transition ends
};

}  // namespace ui
