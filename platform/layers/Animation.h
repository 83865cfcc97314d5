#pragma once
// The base of layer animations: the media timing (begin time, duration, speed, time offset,
// repetition, autoreverse, fill mode), the timing curve, the delegate and a store of arbitrary
// values (such as an identifying string under "id").
//
// Adding an animation to a layer adds a copy (clone()); the copy is what animationForKey()
// returns and what the delegate receives.

#include "platform/foundation/Value.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/layers/MediaTimingFunction.h"

#include <any>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace layers {

class Layer;

enum class FillMode { removed, forwards, backwards, both };

// A frame-rate hint. A renderer that keeps its picture (the window's, through DamageTracker)
// draws a layer whose animations all give a maximum at the rate they prefer within their range,
// or with no preference (0) at the least they accept.
struct FrameRateRange {
    double minimum = 0, maximum = 0, preferred = 0;
    friend bool operator==(const FrameRateRange&, const FrameRateRange&) = default;
};

// The layer time base: the dispatch clock, in seconds. An animation's absolute begin time is
// given on it (currentMediaTime() + delay).
double currentMediaTime();

class Animation {
public:
    Animation() = default;
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;

    // Timing. A duration of 0 takes the transaction's duration (0.25 s unless set) when added to
    // a layer, or the group's duration inside a group. A begin time of 0 starts at the add; any
    // other begin time is absolute on currentMediaTime() (inside a group: relative to the group).
    double duration = 0;
    double beginTime = 0;
    double timeOffset = 0;
    double speed = 1;
    // Cycles (fractional allowed); 0 means one. Infinity repeats until removed.
    double repeatCount = 0;
    // When positive, the active duration in local time, in place of the repeat count.
    double repeatDuration = 0;
    bool autoreverses = false;
    FillMode fillMode = FillMode::removed;
    bool isRemovedOnCompletion = true;
    std::optional<MediaTimingFunction> timingFunction;  // none: linear
    FrameRateRange preferredFrameRateRange;

    // Delegate (weak) and closures, all told of start and stop.
    std::weak_ptr<AnimationDelegate> delegate;
    std::function<void(const Animation&)> didStart;
    std::function<void(const Animation&, bool finished)> didStop;

    // Arbitrary values: foundation values by key, and shared objects by key.
    void setValue(foundation::Value value, const std::string& key);
    foundation::Value value(const std::string& key) const;  // null when absent
    template <typename T>
    void setObject(std::shared_ptr<T> object, const std::string& key) { objects_[key] = std::move(object); }
    template <typename T>
    std::shared_ptr<T> object(const std::string& key) const {
        auto it = objects_.find(key);
        if (it == objects_.end()) return nullptr;
        const auto* p = std::any_cast<std::shared_ptr<T>>(&it->second);
        return p ? *p : nullptr;
    }

    // Timeline, in local terms. The length of one cycle (duration, doubled by autoreverse) and of
    // the whole active period, with `effectiveDuration` standing for a duration of 0.
    double cycleDuration(double effectiveDuration) const;
    double activeDuration(double effectiveDuration) const;

    // The basic (un-curved) progress 0...1 at `parentTime` (seconds since the animation's begin in
    // its parent's time), or nothing when the animation has no effect then (before or after its
    // active period and not filling). Applies speed, time offset, repetition and autoreverse.
    std::optional<double> progressAt(double parentTime, double effectiveDuration) const;
    // The progress with the timing curve applied.
    double curvedProgress(double progress) const;

    // Applies the animation's effect, at `parentTime` seconds since its begin, to a presentation
    // copy of the layer. Used by the layer; `effectiveDuration` replaces a duration of 0.
    virtual void apply(Layer& presentation, double parentTime, double effectiveDuration) const = 0;

protected:
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;

private:
    std::map<std::string, foundation::Value, std::less<>> values_;
    std::map<std::string, std::any, std::less<>> objects_;
};

}  // namespace layers
