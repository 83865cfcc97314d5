/*
 * Queues blocks that others want run with a transition, runs the alongside ones inside its
 * animation and the completions once when it ends. started_ and completed_ move one way and decide
 * what animate() does with a block: queue it, run it directly or refuse it. perform() drives the
 * whole course by itself; otherwise the driver calls runAlongsideAnimations() and later
 * complete().
 */
#include "platform/ui/TransitionCoordinator.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <atomic>

namespace ui {

namespace transition_coordinator {
namespace {
std::atomic<int> performing{0};
}  // namespace
}  // namespace transition_coordinator

int TransitionCoordinator::performingCount() { return transition_coordinator::performing.load(); }

TransitionCoordinator::TransitionCoordinator(double duration, bool animated, std::shared_ptr<View> containerView)
    : duration_(animated ? std::max(0.0, duration) : 0.0),
      animated_(animated),
      containerView_(std::move(containerView)) {}

std::shared_ptr<TransitionCoordinator> TransitionCoordinator::make(double duration, bool animated,
                                                                   std::shared_ptr<View> containerView) {
    return std::make_shared<TransitionCoordinator>(duration, animated, std::move(containerView));
}

// The controllers are held weakly, so this gives null once the controller is gone or when none was
// set.
std::shared_ptr<ViewController> TransitionCoordinator::viewController(TransitionContextKey key) const {
    return key == TransitionContextKey::from ? from_.lock() : to_.lock();
}

std::shared_ptr<View> TransitionCoordinator::view(TransitionContextKey key) const {
    return key == TransitionContextKey::from ? fromView_.lock() : toView_.lock();
}

void TransitionCoordinator::setViewControllers(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to) {
    from_ = from;
    to_ = to;
}

void TransitionCoordinator::setViews(std::shared_ptr<View> from, std::shared_ptr<View> to) {
    fromView_ = from;
    toView_ = to;
}

bool TransitionCoordinator::animate(Block alongside, Block completion) {
    if (completed_) return false;
    if (completion) completions_.push_back(std::move(completion));
    if (!alongside) return true;
    if (!started_) {
        alongside_.push_back(std::move(alongside));
        return true;
    }
    // The animation is under way: join it for what is left of it.
    const double left = duration_ - (dispatch::Clock::now() - startTime_);
    auto self = shared_from_this();
    // With a duration of 0.5 begun 0.2 seconds ago, left is 0.3 and the block animates over that.
    // At zero or below its changes apply without animation.
    if (animated_ && left > 0) {
        View::animate(left, [&] { alongside(*self); });
    } else {
        View::performWithoutAnimation([&] { alongside(*self); });
    }
    return true;
}

void TransitionCoordinator::runAlongsideAnimations() {
    if (!started_) {
        // Set before the queued blocks run, so an alongside block added from inside one of them
        // runs directly in animate().
        started_ = true;
        startTime_ = dispatch::Clock::now();
    }
    auto self = shared_from_this();
    // Blocks may add blocks: take them in turn until none is left.
    while (!alongside_.empty()) {
        auto blocks = std::move(alongside_);
        alongside_.clear();
        for (auto& block : blocks) block(*self);
    }
}

void TransitionCoordinator::perform(std::function<void()> changes, std::function<void()> completion) {
    auto self = shared_from_this();
    const auto body = [&] {
        if (changes) changes();
        runAlongsideAnimations();
    };
    if (animated_ && duration_ > 0) {
        View::animate(duration_, body);
    } else {
        View::performWithoutAnimation(body);
    }
    ++transition_coordinator::performing;
    // The closure owns a reference to the coordinator, which therefore lives until the main queue
    // has run it, even if the driver lets go earlier.
    auto finish = [self, completion = std::move(completion)] {
        // Does nothing if the transition was completed already; the driver's completion still runs
        // and the count still drops.
        self->complete(false);
        if (completion) completion();
        --transition_coordinator::performing;
    };
    if (animated_ && duration_ > 0) {
        dispatch::Queue::main()->after(duration_, std::move(finish));
    } else {
        dispatch::Queue::main()->async(std::move(finish));
    }
}

void TransitionCoordinator::notifyWhenInteractionChanges(Block block) {
    if (!block) return;
    if (interactive_) {
        interactionBlocks_.push_back(std::move(block));
    } else {
        block(*this);
    }
}

void TransitionCoordinator::endInteraction(bool cancelled) {
    if (!interactive_) return;
    // Cleared first, so a block that registers another one here has it run at once instead of
    // queued.
    interactive_ = false;
    cancelled_ = cancelled_ || cancelled;
    auto self = shared_from_this();
    auto blocks = std::move(interactionBlocks_);
    interactionBlocks_.clear();
    for (auto& block : blocks) block(*self);
}

void TransitionCoordinator::complete(bool cancelled) {
    if (completed_) return;
    // Both flags are settled before the blocks run: they read the final outcome, a nested
    // complete() returns at once and a nested animate() gets false.
    completed_ = true;
    cancelled_ = cancelled_ || cancelled;
    auto self = shared_from_this();
    // Alongside blocks that have not run by now are dropped.
    alongside_.clear();
    auto blocks = std::move(completions_);
    completions_.clear();
    for (auto& block : blocks) block(*self);
}

}  // namespace ui
