/*
 * Plays view animation blocks on a timeline that can be paused, scrubbed, reversed, retimed and
 * stopped. Running a block yields layer animations, recorded in steered_ with their start and end
 * values; reapply then puts copies of them on the layers, frozen or playing, to match the
 * timeline. The position is elapsedAtAnchor_ plus the time since anchorTime_, so control methods
 * settle it before changing speed or direction. Scheduled callbacks carry a generation number, and
 * raising generation_ makes older ones do nothing. A stopped animator needs finishAnimation before
 * it can start again.
 */
#include "platform/ui/PropertyAnimator.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/Transaction.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {

std::optional<ViewAnimatingPosition> viewAnimatingPositionFromRaw(int raw) {
    // Only 0, 1 and 2 are accepted; another number gives nothing instead of being cast to an enum
    // value without a name.
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<ViewAnimatingPosition>(raw);
}

std::optional<ViewAnimatingState> viewAnimatingStateFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<ViewAnimatingState>(raw);
}

namespace property_animator {

// The animators playing now (main thread only).
int runningAnimators = 0;

// Negative, infinite and NaN times all become 0, so the timeline arithmetic never meets them.
double sanitised(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// Writes model values without any layer action.
template <typename F>
void withoutActions(F&& f) {
    // Begin and commit must stay paired around the call, so that disabling actions applies to
    // these writes and not to later ones.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    f();
    layers::Transaction::commit();
}

}  // namespace property_animator

// The length of the velocity vector: (3, 4) gives 5. A result that is not finite counts as no
// initial speed.
double SpringTimingParameters::initialSpeed() const {
    const double speed = std::hypot(initialVelocityX, initialVelocityY);
    return std::isfinite(speed) ? speed : 0;
}

// Gives the speed the sign of the larger component, the vertical one on a tie: (3, -4) gives -5,
// and (4, -3) gives 5.
double SpringTimingParameters::signedInitialSpeed() const {
    const double speed = initialSpeed();
    if (speed == 0 || !std::isfinite(initialVelocityX) || !std::isfinite(initialVelocityY)) return 0;
    const double larger = std::fabs(initialVelocityY) >= std::fabs(initialVelocityX) ? initialVelocityY : initialVelocityX;
    return larger < 0 ? -speed : speed;
}

PropertyAnimator::PropertyAnimator(double duration, const SpringTimingParameters& spring, Animations animations)
    : duration_(property_animator::sanitised(duration)) {
    parameters_.springDampingRatio = std::isfinite(spring.dampingRatio) ? std::clamp(spring.dampingRatio, 0.0, 1.0) : 1.0;
    parameters_.springInitialVelocity = spring.initialSpeed();
    if (animations) blocks_.push_back({std::move(animations), 0});
}

PropertyAnimator::PropertyAnimator(double duration, ViewAnimationOptions curve, Animations animations)
    : duration_(property_animator::sanitised(duration)) {
    parameters_.options = curve;
    if (animations) blocks_.push_back({std::move(animations), 0});
}

PropertyAnimator::PropertyAnimator(double duration, const layers::MediaTimingFunction& timing, Animations animations)
    : duration_(property_animator::sanitised(duration)) {
    parameters_.timingFunction = timing;
    if (animations) blocks_.push_back({std::move(animations), 0});
}

PropertyAnimator::PropertyAnimator(double duration, double dampingRatio, Animations animations)
    : duration_(property_animator::sanitised(duration)) {
    parameters_.springDampingRatio = dampingRatio;
    if (animations) blocks_.push_back({std::move(animations), 0});
}

std::shared_ptr<PropertyAnimator> PropertyAnimator::make(double duration, ViewAnimationOptions curve,
                                                         Animations animations) {
    return std::make_shared<PropertyAnimator>(duration, curve, std::move(animations));
}

std::shared_ptr<PropertyAnimator> PropertyAnimator::make(double duration, double dampingRatio, Animations animations) {
    return std::make_shared<PropertyAnimator>(duration, dampingRatio, std::move(animations));
}

std::shared_ptr<PropertyAnimator> PropertyAnimator::runningPropertyAnimator(double duration, double delay,
                                                                            ViewAnimationOptions options,
                                                                            Animations animations,
                                                                            Completion completion) {
    auto animator = make(duration, options, std::move(animations));
    if (completion) animator->addCompletion(std::move(completion));
    animator->startAnimation(delay);
    return animator;
}

// Keeps the shared count of running animators right if this one is destroyed while marked as
// running.
PropertyAnimator::~PropertyAnimator() { setRunning(false); }

int PropertyAnimator::runningCount() { return property_animator::runningAnimators; }

void PropertyAnimator::setRunning(bool running) {
    // Repeated calls with the same value must not count twice, since callers set the flag without
    // checking it first.
    if (running == running_) return;
    running_ = running;
    property_animator::runningAnimators += running ? 1 : -1;
}

// ---- Timeline -----------------------------------------------------------------------------------

double PropertyAnimator::elapsed() const {
    // While paused the stored position is the answer. While playing, 0.1 seconds at speed 2 from
    // an anchor position of 0.2 gives 0.4, or 0 when reversed. An anchor time in the future, which
    // is how a delay is kept, counts as nothing played yet.
    if (!running_) return elapsedAtAnchor_;
    const double played = std::max(0.0, dispatch::Clock::now() - anchorTime_) * speed_;
    return std::clamp(elapsedAtAnchor_ + (reversed_ ? -played : played), 0.0, duration_);
}

void PropertyAnimator::setReversed(bool reversed) {
    if (reversed == reversed_) return;
    const bool playing = running_;
    // Pausing first stores the position reached in the old direction; flipping the flag while
    // playing would apply the new direction to time already played.
    if (playing) pauseAnimation();
    reversed_ = reversed;
    if (playing) startAnimation();
}

void PropertyAnimator::continueAnimation(double durationFactor) {
    if (state_ != ViewAnimatingState::active || running_) return;
    // The factor stretches the time that remains: 0.5 gives speed 2, so 0.6 seconds of timeline
    // take 0.3. An unusable factor means normal speed.
    speed_ = std::isfinite(durationFactor) && durationFactor > 0 ? 1 / durationFactor : 1;
    startAnimation();
}

void PropertyAnimator::continueAnimation(const SpringTimingParameters& timing, double durationFactor) {
    if (state_ != ViewAnimatingState::active || running_) return;
    const double factor = std::isfinite(durationFactor) && durationFactor > 0 ? durationFactor : 1;
    const double at = elapsedAtAnchor_;
    // Going backwards, what is left is the part already played. With a duration of 2, a position
    // of 0.5 and a factor of 0.5, that is 0.75 seconds forwards or 0.25 backwards.
    const double left = (reversed_ ? at : duration_ - at) * factor;
    // With practically no time left a spring would need an enormous stiffness, so the plain
    // continuation finishes the job. Written as a negation, the test catches NaN too.
    if (!(left > 1e-9)) {
        continueAnimation(durationFactor);
        return;
    }
    // The lower limit keeps the division by the ratio below finite.
    const double ratio = std::isfinite(timing.dampingRatio) ? std::clamp(timing.dampingRatio, 0.01, 1.0) : 1.0;
    const double velocity = timing.signedInitialSpeed();
    // The stiffness that lets the spring settle (within 0.1 % of its change) in the time left:
    // ln(1000) / (ζω) under-damped, about 9.233 / ω critically damped.
    const double omega = (ratio >= 1 ? 9.233 : 6.907755278982137 / ratio) / left;
    // Remembered here because reversed_ is cleared before the last use of this value.
    const bool back = reversed_;
    std::vector<Steered> continued;
    property_animator::withoutActions([&] {
        for (const auto& s : steered_) {
            auto layer = s.layer.lock();
            if (!layer) continue;
            const auto& target = back ? s.from : s.to;
            if (target.isNull()) continue;
            auto shown = layer->presentation()->valueForKeyPath(s.key);
            // When the presentation has no value, the spring starts from the end that the animator
            // was moving away from.
            if (shown.isNull()) shown = back ? s.to : s.from;
            auto spring = layers::SpringAnimation::make(s.key);
            spring->fromValue = shown;
            spring->toValue = target;
            spring->mass = 1;
            // With mass 1, stiffness is ω² and damping 2ζω. A critically damped spring with 0.5
            // seconds left has ω = 18.466, so a stiffness of about 341 and a damping of about
            // 36.9.
            spring->stiffness = omega * omega;
            spring->damping = 2 * ratio * omega;
            spring->initialVelocity = velocity;
            spring->duration = left;
            layer->removeAnimation(s.key);
            // The model value is the target already, so the property rests there when the spring
            // is removed at its end.
            layer->setValueForKeyPath(target, s.key);
            continued.push_back({s.layer, s.key, spring, 0, s.from, s.to});
        }
    });
    // A new timeline: the spring's, played forwards to where the animator ends.
    steered_ = std::move(continued);
    // Set at the first retiming only, so that several in a row still restore the duration the
    // animator was made with.
    if (!givenDuration_) givenDuration_ = duration_;
    duration_ = left;
    elapsedAtAnchor_ = 0;
    speed_ = 1;
    reversed_ = false;
    // After a reversed animator is steered, its new timeline runs forwards but leads to the
    // starting values; this flag makes the completion report the start position.
    endsAtStart_ = endsAtStart_ != back;
    anchorTime_ = dispatch::Clock::now();
    setRunning(true);
    reapply(true);
    scheduleEnd();
}

// Plays backwards by posing the frozen animations about 60 times a second at the current position,
// until it reaches 0.
void PropertyAnimator::stepBack(unsigned generation) {
    // A pause, a stop or a newer schedule ends this chain of steps here.
    if (generation != generation_ || !running_) return;
    const double at = elapsed();
    if (at <= 0) {
        // Back at the start: the views show where they began.
        property_animator::withoutActions([&] {
            for (auto& s : steered_) {
                auto layer = s.layer.lock();
                if (!layer) continue;
                // Removing the animation alone would reveal the model value, which running the
                // block had set to the end of the change.
                layer->removeAnimation(s.key);
                if (!s.from.isNull()) layer->setValueForKeyPath(s.from, s.key);
            }
        });
        finish(ViewAnimatingPosition::start);
        return;
    }
    // reapply reads the position from this field, so it is lent the current one and then put back.
    // Left changed, it would have the time since the unchanged anchor added to it again at the
    // next step.
    const double held = elapsedAtAnchor_;
    elapsedAtAnchor_ = at;
    reapply(false);
    elapsedAtAnchor_ = held;
    auto keep = shared_from_this();
    dispatch::Queue::main()->after(1.0 / 60, [keep, generation] { keep->stepBack(generation); });
}

double PropertyAnimator::fractionComplete() const {
    // Without a duration there is nothing to divide by, so the state decides: 0 while inactive,
    // otherwise 1.
    if (duration_ <= 0) return state_ == ViewAnimatingState::inactive ? 0.0 : 1.0;
    return std::clamp(elapsed() / duration_, 0.0, 1.0);
}

void PropertyAnimator::setFractionComplete(double fraction) {
    if (state_ == ViewAnimatingState::stopped || running_ || !std::isfinite(fraction)) return;
    // An animator that has not started is begun paused, so that its blocks have run and there are
    // animations to pose.
    if (state_ == ViewAnimatingState::inactive) begin(true);
    elapsedAtAnchor_ = std::clamp(fraction, 0.0, 1.0) * duration_;
    reapply(false);
}

// ---- Blocks -------------------------------------------------------------------------------------

void PropertyAnimator::addAnimations(Animations animations, double delayFactor) {
    if (!animations) return;
    Block block{std::move(animations), std::isfinite(delayFactor) ? std::clamp(delayFactor, 0.0, 1.0) : 0.0};
    // Before the start a block waits for begin. On an active animator it runs at once, fitted into
    // the time that remains.
    if (state_ == ViewAnimatingState::inactive) {
        blocks_.push_back(std::move(block));
        return;
    }
    if (state_ == ViewAnimatingState::stopped) return;
    runBlock(block, elapsed());
    // Running the block put live animations on the layers; in a paused animator they must be
    // frozen at the current position.
    if (!running_) reapply(false);
}

void PropertyAnimator::addCompletion(Completion completion) {
    if (completion) completions_.push_back(std::move(completion));
}

void PropertyAnimator::runBlock(const Block& block, double at) {
    // A late block still ends with the timeline. With a duration of 2, a position of 0.5 and a
    // delay factor of 0.2, 1.5 seconds remain: the block waits 0.3, runs for 1.2 and has its start
    // offset at 0.8, so it ends at 2.
    double remaining = std::max(0.0, duration_ - at);
    ViewAnimation::Parameters p = parameters_;
    p.delay = remaining * block.delayFactor + (at == 0 ? delay_ : 0);
    p.duration = remaining * (1 - block.delayFactor);
    double startOffset = at + remaining * block.delayFactor;
    auto run = ViewAnimation::run(p, block.animations, {});
    for (const auto& entry : run->entries()) {
        auto layer = entry.layer.lock();
        if (!layer || !entry.animation) continue;
        // The block has already run, so the layer's model value read here is the end of the
        // change.
        Steered s{entry.layer, entry.key, entry.animation, startOffset, {}, layer->valueForKeyPath(entry.key)};
        // The start value: as given, or as the layer filled it in for its own copy.
        if (auto basic = std::dynamic_pointer_cast<layers::BasicAnimation>(entry.animation); basic && !basic->fromValue.isNull()) {
            s.from = basic->fromValue;
        } else if (auto added = std::dynamic_pointer_cast<const layers::BasicAnimation>(layer->animationForKey(entry.key))) {
            s.from = added->fromValue;
        }
        steered_.push_back(std::move(s));
    }
}

void PropertyAnimator::begin(bool paused) {
    state_ = ViewAnimatingState::active;
    elapsedAtAnchor_ = 0;
    steered_.clear();
    // Taken out before they run, so that each block runs once. The state is already active, so
    // animations added from inside a block are run directly and not queued.
    auto blocks = std::move(blocks_);
    blocks_.clear();
    for (const auto& block : blocks) runBlock(block, 0);
    // The delay pushes the anchor into the future, which holds elapsed at 0 until it is over.
    anchorTime_ = dispatch::Clock::now() + delay_;
    if (paused) {
        setRunning(false);
        reapply(false);
    } else {
        setRunning(true);
        scheduleEnd();
    }
}

// Replaces the animation on each living layer with a copy set to the stored position, either
// playing on from there or frozen there.
void PropertyAnimator::reapply(bool playing) {
    double at = elapsedAtAnchor_;
    for (auto& s : steered_) {
        auto layer = s.layer.lock();
        if (!layer) continue;
        double local = at - s.startOffset;
        if (s.animation->duration > 0 && local >= s.animation->duration) {
            // Past its end the property shows its model value, the end of the change.
            layer->removeAnimation(s.key);
            continue;
        }
        // The recorded animation stays untouched as the pattern for later copies. The handlers are
        // cleared so that adding and removing copies does not report starts and stops to the
        // original's listeners.
        auto copy = s.animation->clone();
        copy->didStop = nullptr;
        copy->didStart = nullptr;
        copy->delegate.reset();
        if (playing) {
            // Begun `local` seconds ago (or to begin later), so that it ends with the timeline; a
            // time offset would wrap round to the start instead.
            copy->speed = speed_;
            copy->timeOffset = 0;
            // At speed 2, a position 0.5 seconds in means a start 0.25 seconds ago. A negative
            // position gives a start in the future, and the backwards fill shows the first value
            // until then.
            copy->beginTime = layers::currentMediaTime() - local / speed_;
            copy->fillMode = layers::FillMode::backwards;
        } else {
            // At speed 0 the layer shows the moment given by timeOffset. Filling both ways and
            // staying on completion keep that pose until it is replaced.
            copy->speed = 0;
            copy->beginTime = 0;
            copy->timeOffset = std::max(0.0, local);
            copy->fillMode = layers::FillMode::both;
            copy->isRemovedOnCompletion = false;
        }
        layer->add(copy, s.key);
    }
}

void PropertyAnimator::scheduleEnd() {
    // Raising the number cancels whatever end or backward step was scheduled before.
    unsigned generation = ++generation_;
    if (reversed_) {
        stepBack(generation);
        return;
    }
    // The wait is the delay still to come plus the remaining timeline at the current speed: 0.5
    // seconds of delay, then 1.5 of timeline at speed 2, make 1.25.
    double wait = std::max(0.0, anchorTime_ - dispatch::Clock::now()) + std::max(0.0, duration_ - elapsedAtAnchor_) / speed_;
    std::weak_ptr<PropertyAnimator> weakSelf = weak_from_this();
    auto keep = weakSelf.lock();
    // A running animator keeps itself alive until its end.
    dispatch::Queue::main()->after(wait, [keep, generation] {
        if (keep->generation_ != generation || !keep->running_) return;
        keep->finish(keep->endsAtStart_ ? ViewAnimatingPosition::start : ViewAnimatingPosition::end);
    });
}

// ---- Control ------------------------------------------------------------------------------------

void PropertyAnimator::startAnimation() { startAnimation(0); }

void PropertyAnimator::startAnimation(double afterDelay) {
    if (state_ == ViewAnimatingState::stopped || running_) return;
    // The first start runs the blocks with the delay; a paused animator goes on from its stored
    // position.
    if (state_ == ViewAnimatingState::inactive) {
        delay_ = property_animator::sanitised(afterDelay);
        begin(false);
        return;
    }
    anchorTime_ = dispatch::Clock::now() + property_animator::sanitised(afterDelay);
    setRunning(true);
    // Going backwards, stepBack poses each frame itself, so no playing copies are put on the
    // layers.
    if (!reversed_) reapply(true);
    scheduleEnd();
}

void PropertyAnimator::pauseAnimation() {
    if (state_ == ViewAnimatingState::stopped) return;
    if (state_ == ViewAnimatingState::inactive) {
        // Pausing before the start still runs the blocks, leaving the animator active and held at
        // position 0.
        begin(true);
        return;
    }
    if (!running_) return;
    // Must come before the running flag is cleared, because elapsed then returns the old stored
    // position.
    elapsedAtAnchor_ = elapsed();
    setRunning(false);
    ++generation_;
    reapply(false);
}

void PropertyAnimator::stopAnimation(bool withoutFinishing) {
    if (state_ != ViewAnimatingState::active) return;
    ++generation_;
    setRunning(false);
    // The views keep what they show now.
    property_animator::withoutActions([&] {
        for (auto& s : steered_) {
            auto layer = s.layer.lock();
            if (!layer) continue;
            // Read before the animation is removed, since the shown value goes with it; writing it
            // to the model then prevents a jump.
            auto shown = layer->presentation()->valueForKeyPath(s.key);
            layer->removeAnimation(s.key);
            if (!shown.isNull()) layer->setValueForKeyPath(shown, s.key);
        }
    });
    // Without finishing, the animator is inactive again and its completions are dropped uncalled.
    // Otherwise steered_ and the completions are kept for finishAnimation.
    if (withoutFinishing) {
        state_ = ViewAnimatingState::inactive;
        endsAtStart_ = false;
        if (givenDuration_) duration_ = *std::exchange(givenDuration_, std::nullopt);
        steered_.clear();
        completions_.clear();
    } else {
        state_ = ViewAnimatingState::stopped;
    }
}

void PropertyAnimator::finishAnimation(ViewAnimatingPosition position) {
    if (state_ != ViewAnimatingState::stopped) return;
    property_animator::withoutActions([&] {
        for (auto& s : steered_) {
            auto layer = s.layer.lock();
            if (!layer) continue;
            // The start and end positions write their recorded values. The remaining position
            // gives a null value, so the views keep what stopAnimation left in them.
            const auto& value = position == ViewAnimatingPosition::end     ? s.to
                                : position == ViewAnimatingPosition::start ? s.from
                                                                           : layers::AnimationValue();
            if (!value.isNull()) layer->setValueForKeyPath(value, s.key);
        }
    });
    finish(position);
}

void PropertyAnimator::finish(ViewAnimatingPosition position) {
    ++generation_;
    endsAtStart_ = false;
    // Restored before the position is set below, so that the position refers to the original
    // duration and not to that of a spring continuation.
    if (givenDuration_) duration_ = *std::exchange(givenDuration_, std::nullopt);
    setRunning(false);
    state_ = ViewAnimatingState::inactive;
    elapsedAtAnchor_ = position == ViewAnimatingPosition::start ? 0 : duration_;
    steered_.clear();
    // Moved out first, so that completions added from here on belong to the next run.
    auto completions = std::move(completions_);
    completions_.clear();
    if (completions.empty()) return;
    auto keep = shared_from_this();
    // They run later on the main queue, when the animator is already inactive, so a completion can
    // start it again. The captured pointer keeps the animator alive until then.
    dispatch::Queue::main()->async([keep, completions, position] {
        for (auto& c : completions) c(position);
    });
}

// ---- Springs and reversal -----------------------------------------------------------------------

std::shared_ptr<PropertyAnimator> PropertyAnimator::makeSpring(double duration, double mass, double stiffness,
                                                               double damping, Animations animations) {
    // The ratio is damping / (2√(stiffness · mass)): mass 1, stiffness 100 and damping 10 give
    // 0.5. Unusable values mean critical damping, and the clamp keeps the result between 0.05 and
    // 1.
    double ratio = 1;
    if (mass > 0 && stiffness > 0 && std::isfinite(damping)) ratio = damping / (2 * std::sqrt(stiffness * mass));
    return make(duration, std::clamp(ratio, 0.05, 1.0), std::move(animations));
}


}  // namespace ui
