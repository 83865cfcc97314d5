#pragma once
// A basic animation whose value follows a damped spring (mass, stiffness, damping, initial
// velocity in units of the whole change per second) from the start value to the end value. The
// spring runs in seconds of local time and ignores the timing curve; its duration still bounds
// the animation (set it to settlingDuration() to let the spring come to rest).

#include "platform/layers/BasicAnimation.h"

namespace layers {

class SpringAnimation : public BasicAnimation {
public:
    SpringAnimation() = default;
    explicit SpringAnimation(std::string path) : BasicAnimation(std::move(path)) {}
    static std::shared_ptr<SpringAnimation> make(std::string keyPath) {
        return std::make_shared<SpringAnimation>(std::move(keyPath));
    }
    std::shared_ptr<Animation> clone() const override;

    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0;

    // The fraction of the change reached after `seconds` (1 at rest; may overshoot).
    double springFraction(double seconds) const;
    // The time the spring takes until it stays within 0.1 % of the change of its rest point.
    double settlingDuration() const;

protected:
    SpringAnimation(const SpringAnimation&) = default;
    double mapFraction(double fraction, double localSeconds) const override;
};

}  // namespace layers
