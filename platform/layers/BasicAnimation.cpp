/*
 * Applies one animated property to a presentation layer for a given time. The time becomes a
 * progress, then a curved fraction; the from, to and by values that are set, with the value
 * beneath, give the two ends; the blend between them is written back under the key path. Because
 * each animation reads what the layer holds before writing, the order in which animations are
 * applied matters.
 */
#include "platform/layers/BasicAnimation.h"

#include "platform/layers/Layer.h"

#include <algorithm>

namespace layers {

// The copy constructor is protected, so make_shared cannot reach it.
std::shared_ptr<Animation> BasicAnimation::clone() const {
    return std::shared_ptr<Animation>(new BasicAnimation(*this));
}

void BasicAnimation::apply(Layer& presentation, double parentTime, double effectiveDuration) const {
    const auto progress = progressAt(parentTime, effectiveDuration);
    if (!progress) return;
    const double simple = duration > 0 ? duration : effectiveDuration;
    // The second argument is uncurved time within the cycle: progress 0.25 of 2 s passes 0.5.
    const double fraction = mapFraction(curvedProgress(*progress), *progress * simple);

    const AnimationValue beneath = presentation.valueForKeyPath(keyPath);
    const bool hasFrom = !fromValue.isNull(), hasTo = !toValue.isNull(), hasBy = !byValue.isNull();
    AnimationValue from = beneath, to = beneath;
    if (hasFrom && hasTo) {
        from = fromValue;
        to = toValue;
    } else if (hasFrom && hasBy) {
        from = fromValue;
        auto sum = AnimationValue::add(fromValue, byValue);
        // Without a sum the property keeps the value beneath.
        if (!sum) return;
        to = *sum;
    } else if (hasBy && hasTo) {
        auto difference = AnimationValue::subtract(toValue, byValue);
        if (!difference) return;
        from = *difference;
        to = toValue;
    } else if (hasFrom) {
        from = fromValue;
    } else if (hasTo) {
        to = toValue;
    } else if (hasBy) {
        auto sum = AnimationValue::add(beneath, byValue);
        if (!sum) return;
        to = *sum;
    }

    if (keyPath == "contents") {
        // Contents cross-fade: the renderer blends the two bitmaps.
        presentation.setContents(to.contentsValue());
        // Unlike the blend below, a cross-fade cannot overshoot, so the fraction is held to 0...1.
        presentation.setCrossfade(from.contentsValue(), std::clamp(fraction, 0.0, 1.0));
        return;
    }
    presentation.setValueForKeyPath(AnimationValue::interpolate(from, to, fraction), keyPath);
}

// An override may leave 0...1, since interpolate extrapolates.
double BasicAnimation::mapFraction(double fraction, double /*localSeconds*/) const { return fraction; }

}  // namespace layers
