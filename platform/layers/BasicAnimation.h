#pragma once
// An animation of one property between two values. Unset (null) values are filled in as the
// platform does: from and to as given; from and by: from → from + by; by and to: to − by → to;
// from only: from → the layer's value; to only: the layer's value → to; by only: the layer's
// value → value + by; none: the layer's presentation value → its model value. "The layer's value"
// is the value beneath this animation (the model value with earlier animations applied).

#include "platform/layers/AnimationValue.h"
#include "platform/layers/PropertyAnimation.h"

#include <memory>

namespace layers {

class BasicAnimation : public PropertyAnimation {
public:
    BasicAnimation() = default;
    explicit BasicAnimation(std::string path) : PropertyAnimation(std::move(path)) {}
    static std::shared_ptr<BasicAnimation> make(std::string keyPath) {
        return std::make_shared<BasicAnimation>(std::move(keyPath));
    }
    std::shared_ptr<Animation> clone() const override;

    AnimationValue fromValue;
    AnimationValue toValue;
    AnimationValue byValue;

    void apply(Layer& presentation, double parentTime, double effectiveDuration) const override;

protected:
    BasicAnimation(const BasicAnimation&) = default;
    // The value of the property at this fraction (already curved) of the change.
    virtual double mapFraction(double fraction, double localSeconds) const;
    friend class SpringAnimation;
};

}  // namespace layers
