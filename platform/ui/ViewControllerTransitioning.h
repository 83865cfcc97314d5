// Custom transitions. A controller's transitioning delegate hands out the animator that moves the
// views of a presentation or a dismissal, and optionally the presentation controller that manages
// the presentation. An animator is told the transition's context; it adds the incoming view to the
// context's container view, animates, and calls completeTransition() when done.
#pragma once

#include <memory>

namespace ui {

class ContextTransitioning;
class PresentationController;
class PropertyAnimator;
class ViewController;

class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    // The duration in seconds; the context is absent when the duration is asked outside a
    // transition.
    virtual double transitionDuration(const std::shared_ptr<ContextTransitioning>& context) = 0;
    virtual void animateTransition(const std::shared_ptr<ContextTransitioning>& context) = 0;
    // After the context was told the transition completed.
    virtual void animationEnded(bool transitionCompleted) {}
    // The animator an interactive transition scrubs; nullptr when the animator has none.
    virtual std::shared_ptr<PropertyAnimator> interruptibleAnimator(const std::shared_ptr<ContextTransitioning>& context) {
        return nullptr;
    }
};

class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    // The animator of a presentation of `presented` by `presenting` (asked of `source`); nullptr
    // for the standard transition.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) {
        return nullptr;
    }
    // The animator of the dismissal of `dismissed`; nullptr for the standard transition.
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ViewController>& dismissed) {
        return nullptr;
    }
    // For a custom presentation: the presentation controller; nullptr for a plain one.
    virtual std::shared_ptr<PresentationController> presentationControllerForPresented(
        const std::shared_ptr<ViewController>& presented, const std::shared_ptr<ViewController>& presenting,
        const std::shared_ptr<ViewController>& source) {
        return nullptr;
    }
};

}  // namespace ui
