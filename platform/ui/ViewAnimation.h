// View animations. Inside the block given to View::animate (or the spring variants), setting a
// view's frame, bounds, center, transform, alpha or background colour does not jump: the view's
// layer gets an animation from the value on screen (its presentation value) to the new one, with
// the block's timing, under the property's key. The completion runs once every animation made by
// the block has ended, with finished = false when any of them was cut short (replaced by a new
// animation of the same property, or removed).
//
// Writes straight to a view's backing layer inside a block (say "transform.rotation.z") animate
// as well. A duration of 0 (or animations switched off) applies the changes at once and runs the
// completion with true on the next turn of the main queue.
#pragma once

#include "platform/layers/AnimationValue.h"
#include "platform/layers/MediaTimingFunction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace layers {
class Animation;
class Layer;
}

namespace ui {

class View;

enum class ViewAnimationOptions : unsigned {
    none = 0,
    layoutSubviews = 1u << 0,
    allowUserInteraction = 1u << 1,
    beginFromCurrentState = 1u << 2,
    repeat = 1u << 3,
    autoreverse = 1u << 4,
    overrideInheritedDuration = 1u << 5,
    overrideInheritedCurve = 1u << 6,
    allowAnimatedContent = 1u << 7,
    showHideTransitionViews = 1u << 8,
    overrideInheritedOptions = 1u << 9,

    curveEaseInOut = 0u << 16,
    curveEaseIn = 1u << 16,
    curveEaseOut = 2u << 16,
    curveLinear = 3u << 16,

    transitionNone = 0u << 20,
    transitionFlipFromLeft = 1u << 20,
    transitionFlipFromRight = 2u << 20,
    transitionCurlUp = 3u << 20,
    transitionCurlDown = 4u << 20,
    transitionCrossDissolve = 5u << 20,
    transitionFlipFromTop = 6u << 20,
    transitionFlipFromBottom = 7u << 20,
};

constexpr ViewAnimationOptions operator|(ViewAnimationOptions a, ViewAnimationOptions b) {
    return static_cast<ViewAnimationOptions>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr ViewAnimationOptions operator&(ViewAnimationOptions a, ViewAnimationOptions b) {
    return static_cast<ViewAnimationOptions>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool hasOption(ViewAnimationOptions options, ViewAnimationOptions option) {
    return (static_cast<unsigned>(options) & static_cast<unsigned>(option)) != 0;
}

// One run of an animation block: its timing and the layer animations it made.
class ViewAnimation : public std::enable_shared_from_this<ViewAnimation> {
public:
    struct Parameters {
        double duration = 0.2;
        double delay = 0;
        ViewAnimationOptions options = ViewAnimationOptions::none;
        // In place of the curve named by the options.
        std::optional<layers::MediaTimingFunction> timingFunction;
        // A damped spring in place of the curve: damping ratio and initial velocity (in units of
        // the whole change per second), settling within the duration.
        std::optional<double> springDampingRatio;
        double springInitialVelocity = 0;
        // A spring given by its perceptual duration and bounce (0 none, up to 1), which sets the
        // duration to the time it takes to settle.
        std::optional<double> springBounce;
    };

    // One layer animation made by the block.
    struct Entry {
        std::weak_ptr<layers::Layer> layer;
        std::string key;
        std::shared_ptr<layers::Animation> animation;  // the animation as added
        std::weak_ptr<View> view;
    };

    // Runs `animations` with these parameters; `completion` as described above. Returns the run,
    // through which its animations can be read (property animators steer them).
    static std::shared_ptr<ViewAnimation> run(const Parameters& parameters, const std::function<void()>& animations,
                                               std::function<void(bool finished)> completion);

    // Runs the block with view animations off (nested blocks included).
    static void performWithoutAnimation(const std::function<void()>& block);
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool enabled);

    // The completions of blocks run without animation but with a delay that have yet to run:
    // they stand for an animation still to end.
    static int delayedCompletions();
    // Whether a block is running now (and its changes are being turned into animations).
    static bool isCapturing();
    static std::shared_ptr<ViewAnimation> current();

    const Parameters& parameters() const { return parameters_; }
    const std::vector<Entry>& entries() const { return entries_; }
    bool isFinished() const { return done_; }

    // Used by View: adds to the layer an animation of `keyPath` from `fromValue` (the value on
    // screen before the change) to `toValue` with this run's timing, and records it.
    std::shared_ptr<layers::Animation> addAnimation(const std::shared_ptr<View>& view,
                                                    const std::shared_ptr<layers::Layer>& layer,
                                                    const std::string& keyPath,
                                                    const layers::AnimationValue& fromValue,
                                                    const layers::AnimationValue& toValue);
    // An animation with this run's timing for a change the layer itself reports (its from and to
    // values are left for the layer to fill in); the run follows it once it is added.
    std::shared_ptr<layers::Animation> actionAnimation(const std::shared_ptr<View>& view,
                                                       const std::shared_ptr<layers::Layer>& layer,
                                                       const std::string& key);

    explicit ViewAnimation(Parameters parameters);
    ~ViewAnimation();

private:
    friend class View;
    struct Context;
    std::shared_ptr<layers::Animation> makeAnimation(const std::string& keyPath);
    void animationEnded(bool finished);
    void finishIfIdle();

    Parameters parameters_;
    std::vector<Entry> entries_;
    std::function<void(bool)> completion_;
    int running_ = 0;
    bool allFinished_ = true;
    bool blockDone_ = false;
    bool done_ = false;
};

}  // namespace ui
