// An animation of view properties that can be started, paused, scrubbed and stopped: the blocks
// given to it are view-animation blocks (see ViewAnimation.h) whose layer animations the animator
// steers.
//
// States: inactive (nothing started, or everything over), active (started or paused, animations
// on the views) and stopped (stopAnimation(false): the views keep what they show, waiting for
// finishAnimation). startAnimation runs the blocks (the first time) and plays on from where the
// animator stands; pauseAnimation holds the views at the current fraction, which
// setFractionComplete moves. When the animations reach their end, the completions run on the
// main queue with position end and the animator becomes inactive. fractionComplete is the
// fraction of the duration elapsed (before the timing curve).
#pragma once

#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/ViewAnimation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// Where an animator finished (raw values).
enum class ViewAnimatingPosition { end = 0, start = 1, current = 2 };
std::optional<ViewAnimatingPosition> viewAnimatingPositionFromRaw(int raw);

enum class ViewAnimatingState { inactive = 0, active = 1, stopped = 2 };
std::optional<ViewAnimatingState> viewAnimatingStateFromRaw(int raw);

// A damped spring: its damping ratio and the initial velocity as a vector, in units of the whole
// change per second; a zero or non-finite vector starts the spring at rest.
struct SpringTimingParameters {
    double dampingRatio = 1;
    double initialVelocityX = 0;
    double initialVelocityY = 0;
    // The speed the spring starts with: the vector's length, 0 when it is not finite.
    double initialSpeed() const;
    // The velocity towards the end: the vector's length, negative when its larger component is
    // (a start away from the end); 0 when the vector is zero or not finite.
    double signedInitialSpeed() const;
};

class PropertyAnimator : public std::enable_shared_from_this<PropertyAnimator> {
public:
    using Animations = std::function<void()>;
    using Completion = std::function<void(ViewAnimatingPosition position)>;

    // A curve named by the options' curve bits (ease in-out, ease in, ease out, linear).
    PropertyAnimator(double duration, ViewAnimationOptions curve, Animations animations = {});
    // A cubic timing curve.
    PropertyAnimator(double duration, const layers::MediaTimingFunction& timing, Animations animations = {});
    // A damped spring settling within the duration.
    PropertyAnimator(double duration, double dampingRatio, Animations animations = {});
    // A spring of a mass, stiffness and damping (its damping ratio is what the curve keeps).
    static std::shared_ptr<PropertyAnimator> makeSpring(double duration, double mass, double stiffness,
                                                         double damping, Animations animations = {});
    // A damped spring with an initial velocity.
    PropertyAnimator(double duration, const SpringTimingParameters& spring, Animations animations = {});
    static std::shared_ptr<PropertyAnimator> make(double duration, ViewAnimationOptions curve,
                                                  Animations animations = {});
    static std::shared_ptr<PropertyAnimator> make(double duration, double dampingRatio, Animations animations = {});
    // Makes an animator and starts it at once (after `delay`).
    static std::shared_ptr<PropertyAnimator> runningPropertyAnimator(double duration, double delay,
                                                                     ViewAnimationOptions options,
                                                                     Animations animations,
                                                                     Completion completion = {});
    ~PropertyAnimator();

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    ViewAnimatingState state() const { return state_; }
    // Whether the animations are playing (active and not paused).
    bool isRunning() const { return running_; }
    // The animators playing now, in the whole process (main thread only). A paused one does not
    // count: it waits on whoever holds it, not on time.
    static int runningCount();

    // Adds a block. Before the start it runs with the others; while active it runs at once,
    // animated over what is left of the duration (`delayFactor` of it first, 0 ... 1).
    void addAnimations(Animations animations, double delayFactor = 0);
    // Completions run in the order added, on the main queue, once the animator finishes.
    void addCompletion(Completion completion);

    // Starts or resumes. Does nothing while stopped.
    void startAnimation();
    void startAnimation(double afterDelay);
    // Holds the views where they are (starting the animator paused when inactive).
    void pauseAnimation();
    // Stops where the views are: they keep the values on screen. Without finishing the animator
    // becomes inactive and no completion runs; otherwise it waits, stopped, for finishAnimation.
    void stopAnimation(bool withoutFinishing);
    // Stopped only: puts the views at the end, start or where they are, then runs the
    // completions with that position.
    void finishAnimation(ViewAnimatingPosition position);


    double fractionComplete() const;
    // Paused (or inactive, which pauses) only: moves the views to the fraction (clamped 0 ... 1).
    void setFractionComplete(double fraction);

    // Played backwards from where it stands; a reversed run finishes at the start, and its
    // completions are told so.
    bool isReversed() const { return reversed_; }
    void setReversed(bool reversed);
    // Recorded for the owner's gestures: whether it may be paused mid-flight, whether the views
    // take touches while it runs, and whether the owner hit-tests them itself.
    bool isInterruptible() const { return interruptible_; }
    void setInterruptible(bool interruptible) { interruptible_ = interruptible; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isManualHitTestingEnabled() const { return manualHitTesting_; }
    void setManualHitTestingEnabled(bool enabled) { manualHitTesting_ = enabled; }
    // Resumes a paused animator over what is left of its duration times the factor (a factor that
    // is not positive and finite counts as 1).
    void continueAnimation(double durationFactor = 1);
    // Resumes a paused animator with a new timing: every view goes from where it shows now to
    // where the animator ends (the start, when reversed) on a damped spring of the given damping
    // ratio that starts with the given velocity (in units of the change left per second) and
    // settles within what is left of the duration times the factor.
    void continueAnimation(const SpringTimingParameters& timing, double durationFactor);

private:
    struct Block {
        Animations animations;
        double delayFactor = 0;
    };
    // One layer animation the animator steers, with where it starts and ends on the animator's
    // timeline and the values it goes between.
    struct Steered {
        std::weak_ptr<layers::Layer> layer;
        std::string key;
        std::shared_ptr<layers::Animation> animation;
        double startOffset = 0;
        layers::AnimationValue from;
        layers::AnimationValue to;
    };
    void begin(bool paused);
    void runBlock(const Block& block, double remainingFraction);
    // Puts every animation back on its layer with the timing of the current position.
    void reapply(bool playing);
    void scheduleEnd();
    void finish(ViewAnimatingPosition position);
    // Every change of `running_` goes through here, which keeps the count of those playing.
    void setRunning(bool running);
    double elapsed() const;
    // Reversed play: the views follow the timeline back, a frame at a time.
    void stepBack(unsigned generation);

    double duration_;
    double delay_ = 0;
    ViewAnimation::Parameters parameters_;
    std::vector<Block> blocks_;
    std::vector<Completion> completions_;
    std::vector<Steered> steered_;
    ViewAnimatingState state_ = ViewAnimatingState::inactive;
    bool running_ = false;
    bool reversed_ = false;
    // The time position: elapsed seconds at `anchorTime_` (playing) or held (paused).
    double elapsedAtAnchor_ = 0;
    double anchorTime_ = 0;
    // Bumped whenever scheduled work from an earlier position must be ignored.
    unsigned generation_ = 0;
    // Seconds of timeline per second of the clock (a continuation's duration factor).
    double speed_ = 1;
    // A spring continuation that goes back plays its own timeline forwards and ends at the start.
    bool endsAtStart_ = false;
    // The duration given, while a continuation plays a timeline of its own.
    std::optional<double> givenDuration_;
    bool interruptible_ = true;
    bool userInteractionEnabled_ = true;
    bool manualHitTesting_ = false;
};

}  // namespace ui
