/*
 * Turns the seconds since an animation's begin into a progress between 0 and 1, or into nothing
 * when the animation has no effect at that time. progressAt scales the time by the speed, compares
 * it with the active period worked out by activeDuration, and folds what is inside that period
 * into one cycle. curvedProgress is a separate step that the apply methods of the basic animation
 * and the group take on the result. The timeline methods only read the timing fields, so they can
 * be asked about times in whatever order.
 */
#include "platform/layers/Animation.h"

#include "platform/dispatch/Clock.h"

#include <cmath>

namespace layers {

double currentMediaTime() { return dispatch::Clock::now(); }

void Animation::setValue(foundation::Value value, const std::string& key) { values_[key] = std::move(value); }

foundation::Value Animation::value(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? foundation::Value() : it->second;
}

double Animation::cycleDuration(double effectiveDuration) const {
    const double d = duration > 0 ? duration : effectiveDuration;
    const double simple = std::isfinite(d) && d > 0 ? d : 0;
    return autoreverses ? 2 * simple : simple;
}

double Animation::activeDuration(double effectiveDuration) const {
    if (repeatDuration > 0) return repeatDuration;
    const double cycles = repeatCount > 0 ? repeatCount : 1;
    const double cycle = cycleDuration(effectiveDuration);
    // A zero cycle has to leave here: times an infinite repeat count it would give NaN.
    if (cycle == 0) return 0;
    return cycle * cycles;
}

namespace animation {

// The progress within the simple duration at local time t (0 ≤ t) of the active period.
double progressInCycle(double t, double simple, bool autoreverses) {
    // simple must be positive, or fmod gives NaN; progressAt rules out 0 before each call.
    const double cycle = autoreverses ? 2 * simple : simple;
    double u = std::fmod(t, cycle);
    // The end of a whole cycle reads as its end, not the start of the next one.
    if (u == 0 && t > 0) u = cycle;
    // The way back: with simple 2 and t 3, u is 3 in a cycle of 4, giving 0.5.
    if (autoreverses && u > simple) return (cycle - u) / simple;
    return u / simple;
}

}  // namespace animation

std::optional<double> Animation::progressAt(double parentTime, double effectiveDuration) const {
    const double d = duration > 0 ? duration : effectiveDuration;
    const double simple = std::isfinite(d) && d > 0 ? d : 0;
    const double active = activeDuration(effectiveDuration);
    const double s = std::isfinite(speed) ? speed : 1;
    const double elapsed = parentTime * s;

    if (parentTime < 0 || elapsed < 0) {
        if (fillMode != FillMode::backwards && fillMode != FillMode::both) return std::nullopt;
        if (simple == 0) return 0.0;
        return animation::progressInCycle(std::fmod(std::max(0.0, timeOffset), simple), simple, false);
    }
    if (simple == 0 || elapsed >= active) {
        if (fillMode != FillMode::forwards && fillMode != FillMode::both) return std::nullopt;
        if (simple == 0 || !std::isfinite(active)) return 1.0;
        // A part cycle holds where it stopped: 2.5 cycles of 2 s end at 0.5, while one
        // autoreversed cycle ends back at 0.
        return animation::progressInCycle(active, simple, autoreverses);
    }
    double t = elapsed + timeOffset;
    // A time offset starts the animation part way through and wraps round to its start.
    if (std::isfinite(active) && active > 0) {
        t = std::fmod(t, active);
        if (t < 0) t += active;
    }
    return animation::progressInCycle(t, simple, autoreverses);
}

double Animation::curvedProgress(double progress) const {
    if (!timingFunction) return progress;
    return timingFunction->evaluate(progress);
}

}  // namespace layers
