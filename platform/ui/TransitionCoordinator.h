// The coordinator of a running transition (a presentation, a dismissal, a change of size): it
// lets others run animations alongside the transition's and be told when it ends.
//
// Whoever drives the transition makes the coordinator, hands it to the controllers concerned
// (viewWillTransition, or transitionCoordinator() while a presentation runs), and then either
// calls perform() (one view animation of the transition's duration holding the driver's changes and
// the alongside blocks, completion blocks after the duration on the main queue) or, when an
// animator runs the transition, runAlongsideAnimations() when the animator starts and
// complete() when it ends.
#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ContextTransitioning.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class View;
class ViewController;

class TransitionCoordinator : public std::enable_shared_from_this<TransitionCoordinator> {
public:
    using Block = std::function<void(TransitionCoordinator& context)>;

    TransitionCoordinator(double duration, bool animated, std::shared_ptr<View> containerView = nullptr);
    static std::shared_ptr<TransitionCoordinator> make(double duration, bool animated,
                                                       std::shared_ptr<View> containerView = nullptr);

    // ---- What the blocks read ----------------------------------------------------------------
    bool isAnimated() const { return animated_; }
    double transitionDuration() const { return duration_; }
    // Whether the user drives the transition (a sheet being swiped away) until the interaction ends.
    bool isInteractive() const { return interactive_; }
    bool isCancelled() const { return cancelled_; }
    bool isCompleted() const { return completed_; }
    std::shared_ptr<View> containerView() const { return containerView_; }
    std::shared_ptr<ViewController> viewController(TransitionContextKey key) const;
    std::shared_ptr<View> view(TransitionContextKey key) const;
    // For a rotation: the turn the interface makes (identity otherwise).
    gfx::AffineTransform targetTransform() const { return targetTransform_; }
    ModalPresentationStyle presentationStyle() const { return style_; }

    // Runs `alongside` inside the transition's animation and `completion` once it has ended.
    // Either may be empty. Returns false, running neither, once the transition has ended. While
    // the animation already runs, `alongside` runs at once, animated over what is left of it.
    bool animate(Block alongside, Block completion = {});

    // Runs `block` when the user's interaction ends (at once, for a transition not driven by the
    // user or whose interaction has ended).
    void notifyWhenInteractionChanges(Block block);

    // ---- What the driver calls ---------------------------------------------------------------
    void setInteractive(bool interactive) { interactive_ = interactive; }
    // The user let go: the transition goes on to its end, or back when `cancelled`.
    void endInteraction(bool cancelled);
    void setViewControllers(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to);
    void setViews(std::shared_ptr<View> from, std::shared_ptr<View> to);
    void setTargetTransform(const gfx::AffineTransform& transform) { targetTransform_ = transform; }
    void setPresentationStyle(ModalPresentationStyle style) { style_ = style; }

    // Runs `changes` and the alongside blocks in one view animation of the duration (at once when
    // not animated), then, after the duration on the dispatch clock (the next main-queue turn when
    // not animated), the completion blocks and `completion`.
    void perform(std::function<void()> changes, std::function<void()> completion = {});
    // Runs the alongside blocks added so far (the caller puts this inside its animation).
    void runAlongsideAnimations();
    // Ends the transition: runs the completion blocks (once). A transition called off before
    // stays called off.
    void complete(bool cancelled = false);

    // How many transitions perform() has begun whose completion (its blocks and the driver's)
    // has yet to run, in the whole process: a rotation's completion runs when its timer fires,
    // which can be a moment after its views' animations have ended.
    static int performingCount();

private:
    double duration_;
    bool animated_;
    std::shared_ptr<View> containerView_;
    std::weak_ptr<ViewController> from_;
    std::weak_ptr<ViewController> to_;
    std::weak_ptr<View> fromView_;
    std::weak_ptr<View> toView_;
    gfx::AffineTransform targetTransform_;
    ModalPresentationStyle style_ = ModalPresentationStyle::fullScreen;
    std::vector<Block> alongside_;
    std::vector<Block> completions_;
    std::vector<Block> interactionBlocks_;
    bool interactive_ = false;
    bool started_ = false;
    double startTime_ = 0;
    bool completed_ = false;
    bool cancelled_ = false;
};

}  // namespace ui
