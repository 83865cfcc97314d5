/*
 * Finds the value of a property at a moment by locating the pair of key values around it and
 * blending them. apply() turns the time into curved progress, asks valueAt() for the value and
 * writes it to the presentation layer by key path.
 */
#include "platform/layers/KeyframeAnimation.h"

#include "platform/layers/Layer.h"

#include <algorithm>

namespace layers {

std::shared_ptr<Animation> KeyframeAnimation::clone() const {
    return std::shared_ptr<Animation>(new KeyframeAnimation(*this));
}

AnimationValue KeyframeAnimation::valueAt(double fraction) const {
    const std::size_t n = values.size();
    if (n == 0) return {};
    if (n == 1) return values.front();
    std::vector<double> times = keyTimes;
    if (times.size() != n) {
        times.resize(n);
        // Five values get the times 0, 0.25, 0.5, 0.75 and 1. At least two values remain here, so
        // n - 1 is not zero.
        for (std::size_t i = 0; i < n; ++i) times[i] = static_cast<double>(i) / static_cast<double>(n - 1);
    }
    if (fraction <= times.front()) return values.front();
    if (fraction >= times.back()) return values.back();
    // The segment holding the fraction: the last key time at or before it.
    std::size_t i = 0;
    while (i + 2 < n && fraction >= times[i + 1]) ++i;
    if (calculationMode == CalculationMode::discrete) return values[i];
    const double span = times[i + 1] - times[i];
    // Two equal key times make a segment without length, which counts as finished and avoids a
    // division by zero.
    double local = span > 0 ? (fraction - times[i]) / span : 1;
    if (i < timingFunctions.size()) local = timingFunctions[i].evaluate(local);
    return AnimationValue::interpolate(values[i], values[i + 1], local);
}

void KeyframeAnimation::apply(Layer& presentation, double parentTime, double effectiveDuration) const {
    const auto progress = progressAt(parentTime, effectiveDuration);
    if (!progress) return;
    const AnimationValue value = valueAt(curvedProgress(*progress));
    if (value.isNull() && values.empty()) return;
    presentation.setValueForKeyPath(value, keyPath);
}

}  // namespace layers
