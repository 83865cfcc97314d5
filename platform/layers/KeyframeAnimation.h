#pragma once
// An animation of one property through a list of values at key times (fractions 0...1 of the
// duration; spread evenly when absent or when their count disagrees with the values). Each
// segment may have its own timing curve; the animation's own curve warps the whole.

#include "platform/layers/AnimationValue.h"
#include "platform/layers/PropertyAnimation.h"

#include <memory>
#include <vector>

namespace layers {

enum class CalculationMode { linear, discrete };

class KeyframeAnimation : public PropertyAnimation {
public:
    KeyframeAnimation() = default;
    explicit KeyframeAnimation(std::string path) : PropertyAnimation(std::move(path)) {}
    static std::shared_ptr<KeyframeAnimation> make(std::string keyPath) {
        return std::make_shared<KeyframeAnimation>(std::move(keyPath));
    }
    std::shared_ptr<Animation> clone() const override;

    std::vector<AnimationValue> values;
    std::vector<double> keyTimes;
    std::vector<MediaTimingFunction> timingFunctions;  // one per segment, or none
    CalculationMode calculationMode = CalculationMode::linear;

    // The value at a fraction (curved by the animation's timing) of the duration.
    AnimationValue valueAt(double fraction) const;

    void apply(Layer& presentation, double parentTime, double effectiveDuration) const override;

protected:
    KeyframeAnimation(const KeyframeAnimation&) = default;
};

}  // namespace layers
