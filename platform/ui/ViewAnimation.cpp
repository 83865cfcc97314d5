/*
 * Runs a block of view changes and turns them into layer animations that share one timing, then
 * reports once when they have ended. While the block executes, its run sits on top of a
 * process-wide stack, and code that changes a view asks for the top entry to create animations
 * through it. Each animation raises a count on the run and its stop callback lowers it; the
 * completion fires when the block has returned and the count is zero. Spring settings are
 * normalised at construction, so later steps can rely on a finite, non-negative duration and
 * delay.
 */
#include "platform/ui/ViewAnimation.h"

#include "platform/dispatch/Queue.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ui {

// The blocks running now, innermost last; a null entry stands for a block whose changes must not
// animate (animations off, or a duration of 0) and hides the blocks around it.
struct ViewAnimation::Context {
    std::vector<std::shared_ptr<ViewAnimation>> stack;
    // Depth of nested performWithoutAnimation calls; above zero, run() applies changes at once and
    // current() yields null.
    int withoutAnimation = 0;
    int delayedCompletions = 0;
    bool enabled = true;

    // One instance serves all runs. Its fields have no lock, so use of it belongs on one thread.
    static Context& get() {
        static Context context;
        return context;
    }
};

namespace view_animation {

// A spring comes to rest within 0.1 % of its change after about ln(1000) / (ζω) seconds when
// under-damped, 9.23 / ω when critically damped.
constexpr double kSettleLog = 6.907755278982137;  // ln(1000)
// Root of (1 + x)e^-x = 0.001, the critically damped remainder when starting at rest.
constexpr double kCriticalSettle = 9.233;

// Needs omega above zero. For example, ratio 0.5 and omega 12.57 give 6.908 / 6.283, about 1.10 s.
double settlingTime(double dampingRatio, double omega) {
    if (dampingRatio >= 1) return kCriticalSettle / omega;
    return kSettleLog / (dampingRatio * omega);
}

// The curve occupies bits 16 to 19, so the mask drops the transition bits above it. curveLinear, 3
// << 16, shifts down to 3; 0 and unlisted values give ease-in-ease-out.
layers::MediaTimingFunction curveFor(ViewAnimationOptions options) {
    unsigned curve = (static_cast<unsigned>(options) >> 16) & 0xF;
    switch (curve) {
        case 1: return layers::MediaTimingFunction::easeIn();
        case 2: return layers::MediaTimingFunction::easeOut();
        case 3: return layers::MediaTimingFunction::linear();
        default: return layers::MediaTimingFunction::easeInEaseOut();
    }
}

}  // namespace view_animation

ViewAnimation::ViewAnimation(Parameters parameters) : parameters_(std::move(parameters)) {
    // The isfinite test also catches NaN, which would pass a plain comparison with 0.
    if (!std::isfinite(parameters_.duration) || parameters_.duration < 0) parameters_.duration = 0;
    if (!std::isfinite(parameters_.delay) || parameters_.delay < 0) parameters_.delay = 0;
    if (parameters_.springBounce) {
        // A perceptual duration and a bounce: the spring's period and damping; the run lasts
        // until it settles.
        double bounce = std::clamp(*parameters_.springBounce, 0.0, 1.0);
        // With a bounce, a duration of 0 becomes a 0.5 s period, so such a run still animates.
        double period = parameters_.duration > 0 ? parameters_.duration : 0.5;
        // The floor keeps settlingTime from dividing by zero at bounce 1. A 0.5 s period with
        // bounce 0.5 gives ratio 0.5 and a duration of about 1.10 s; bounce 0 gives about 0.73 s.
        double ratio = std::max(0.01, 1 - bounce);
        double omega = 2 * std::numbers::pi / period;
        parameters_.springBounce = bounce;
        parameters_.springDampingRatio = ratio;
        parameters_.duration = view_animation::settlingTime(ratio, omega);
    } else if (parameters_.springDampingRatio) {
        // Here the duration stays as given and makeAnimation fits the spring to it; the lower
        // bound keeps its division by the ratio finite.
        parameters_.springDampingRatio = std::clamp(*parameters_.springDampingRatio, 0.01, 1.0);
    }
}

ViewAnimation::~ViewAnimation() = default;

std::shared_ptr<ViewAnimation> ViewAnimation::run(const Parameters& parameters, const std::function<void()>& animations,
                                                  std::function<void(bool)> completion) {
    // Must be owned by a shared_ptr, because makeAnimation calls shared_from_this.
    auto run = std::make_shared<ViewAnimation>(parameters);
    run->completion_ = std::move(completion);
    Context& context = Context::get();
    // Tests the normalised duration, not the caller's, which may be negative or replaced by a
    // spring's settling time.
    bool animate = context.enabled && context.withoutAnimation == 0 && run->parameters_.duration > 0;
    if (!animate) {
        // Applied at once; nothing around may animate these changes either.
        context.stack.push_back(nullptr);
        try {
            if (animations) animations();
        } catch (...) {
            // The stack must be unwound on a throw too, or later changes would be matched to a
            // block that has ended.
            context.stack.pop_back();
            throw;
        }
        context.stack.pop_back();
        run->blockDone_ = true;
        run->done_ = true;
        if (run->completion_) {
            auto done = std::move(run->completion_);
            if (run->parameters_.delay > 0) {
                // Counted while it waits: the delay stands in for the animation's time.
                ++Context::get().delayedCompletions;
                dispatch::Queue::main()->after(run->parameters_.delay, [done] {
                    --Context::get().delayedCompletions;
                    done(true);
                });
            } else {
                dispatch::Queue::main()->async([done] { done(true); });
            }
        }
        return run;
    }
    context.stack.push_back(run);
    try {
        if (animations) animations();
    } catch (...) {
        context.stack.pop_back();
        throw;
    }
    context.stack.pop_back();
    // Set only after a normal return, so animations that end during the block cannot complete the
    // run early. If the block throws, this stays false and the completion is not called.
    run->blockDone_ = true;
    run->finishIfIdle();
    return run;
}

void ViewAnimation::performWithoutAnimation(const std::function<void()>& block) {
    Context& context = Context::get();
    // The counter makes nested run() calls take the immediate path as well; the null entry alone
    // would not, since they push their own.
    ++context.withoutAnimation;
    context.stack.push_back(nullptr);
    try {
        if (block) block();
    } catch (...) {
        context.stack.pop_back();
        --context.withoutAnimation;
        throw;
    }
    context.stack.pop_back();
    --context.withoutAnimation;
}

bool ViewAnimation::areAnimationsEnabled() { return Context::get().enabled; }
// Read when run() starts, so switching it inside a block affects nested runs but not the one
// already capturing.
void ViewAnimation::setAnimationsEnabled(bool enabled) { Context::get().enabled = enabled; }

int ViewAnimation::delayedCompletions() { return Context::get().delayedCompletions; }

bool ViewAnimation::isCapturing() { return current() != nullptr; }

std::shared_ptr<ViewAnimation> ViewAnimation::current() {
    Context& context = Context::get();
    if (context.stack.empty() || context.withoutAnimation > 0) return nullptr;
    return context.stack.back();
}

std::shared_ptr<layers::Animation> ViewAnimation::makeAnimation(const std::string& keyPath) {
    const Parameters& p = parameters_;
    std::shared_ptr<layers::BasicAnimation> animation;
    if (p.springDampingRatio) {
        // A spring that settles within the duration.
        auto spring = layers::SpringAnimation::make(keyPath);
        double ratio = *p.springDampingRatio;
        // Inverts settlingTime, so a bounce spring gets back the omega it was built from: ratio
        // 0.5 over 1.10 s gives 13.82 / 1.10, about 12.57.
        double omega = (ratio >= 1 ? view_animation::kCriticalSettle : view_animation::kSettleLog / ratio) / p.duration;
        spring->mass = 1;
        // With mass 1, stiffness is omega squared and damping is twice the ratio times omega.
        spring->stiffness = omega * omega;
        spring->damping = 2 * ratio * omega;
        spring->initialVelocity = p.springInitialVelocity;
        animation = spring;
    } else {
        animation = layers::BasicAnimation::make(keyPath);
        animation->timingFunction = p.timingFunction ? *p.timingFunction : view_animation::curveFor(p.options);
    }
    animation->duration = p.duration;
    if (p.delay > 0) {
        animation->beginTime = layers::currentMediaTime() + p.delay;
        // Until it starts the layer shows where the change begins.
        animation->fillMode = layers::FillMode::backwards;
    }
    if (hasOption(p.options, ViewAnimationOptions::repeat)) {
        animation->repeatCount = std::numeric_limits<double>::infinity();
    }
    animation->autoreverses = hasOption(p.options, ViewAnimationOptions::autoreverse);
    // The layer's copy keeps the run alive until it stops; the run drops its own copies' callbacks
    // once done.
    std::shared_ptr<ViewAnimation> run = shared_from_this();
    animation->didStop = [run](const layers::Animation&, bool finished) { run->animationEnded(finished); };
    return animation;
}

std::shared_ptr<layers::Animation> ViewAnimation::addAnimation(const std::shared_ptr<View>& view,
                                                               const std::shared_ptr<layers::Layer>& layer,
                                                               const std::string& keyPath,
                                                               const layers::AnimationValue& fromValue,
                                                               const layers::AnimationValue& toValue) {
    if (!layer || done_) return nullptr;
    // The cast holds because makeAnimation builds either a BasicAnimation or a SpringAnimation,
    // which derives from it.
    auto animation = std::static_pointer_cast<layers::BasicAnimation>(makeAnimation(keyPath));
    animation->fromValue = fromValue;
    animation->toValue = toValue;
    // Counted before the add, so if the animation being replaced belongs to this run and stops
    // during that call, the count does not reach zero.
    ++running_;
    entries_.push_back({layer, keyPath, animation, view});
    // Replaces an animation of the same property, which then ends unfinished.
    layer->add(animation, keyPath);
    return animation;
}

std::shared_ptr<layers::Animation> ViewAnimation::actionAnimation(const std::shared_ptr<View>& view,
                                                                  const std::shared_ptr<layers::Layer>& layer,
                                                                  const std::string& key) {
    if (!layer || done_) return nullptr;
    auto animation = makeAnimation(key);
    // Counted already here though the caller does the adding: the run stays unfinished until this
    // animation reports its stop.
    ++running_;
    entries_.push_back({layer, key, animation, view});
    return animation;
}

void ViewAnimation::animationEnded(bool finished) {
    // Never reset, so one interrupted animation makes the whole run report false.
    if (!finished) allFinished_ = false;
    if (running_ > 0) --running_;
    finishIfIdle();
}

void ViewAnimation::finishIfIdle() {
    if (!blockDone_ || running_ > 0 || done_) return;
    done_ = true;
    for (auto& entry : entries_) {
        // Breaks the ownership cycle from run to entry to animation to callback and back to run.
        // The entries themselves stay readable.
        if (entry.animation) entry.animation->didStop = nullptr;
    }
    // Taken out before the call, so the run no longer holds whatever the completion captured.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (!completion) return;
    bool finished = allFinished_;
    if (entries_.empty()) {
        // Nothing changed: the completion still comes later, never from inside the call.
        dispatch::Queue::main()->async([completion, finished] { completion(finished); });
    } else {
        // Animation stops are reported on main-queue turns already.
        completion(finished);
    }
}

}  // namespace ui
