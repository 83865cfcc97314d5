#include "platform/layers/AnimationGroup.h"

#include <algorithm>
#include <cmath>

namespace layers {

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
    animations.reserve(other.animations.size());
    for (const auto& member : other.animations)
        if (member) animations.push_back(member->clone());
}

std::shared_ptr<Animation> AnimationGroup::clone() const {
    return std::shared_ptr<Animation>(new AnimationGroup(*this));
}

void AnimationGroup::apply(Layer& presentation, double parentTime, double effectiveDuration) const {
    const auto progress = progressAt(parentTime, effectiveDuration);
    if (!progress) return;
    const double simple = duration > 0 ? duration : effectiveDuration;
    // The group's curve warps the time its members see.
    const double groupTime = curvedProgress(*progress) * simple;
    // Held past its end (filling forwards), the group holds its members as they stand at that
    // end: one that ends with the group keeps its last value rather than going at its own end.
    const double s = std::isfinite(speed) ? speed : 1;
    const bool holding = (fillMode == FillMode::forwards || fillMode == FillMode::both) &&
                         parentTime * s >= activeDuration(effectiveDuration);
    for (const auto& member : animations) {
        if (!member) continue;
        double t = groupTime - member->beginTime;
        if (holding) {
            const double memberSpeed = std::isfinite(member->speed) && member->speed > 0 ? member->speed : 1;
            const double end = member->activeDuration(simple) / memberSpeed;
            if (std::isfinite(end) && end > 0 && t >= end && t <= end + 1e-9 * std::max(1.0, end)) t = std::nextafter(end, 0.0);
        }
        member->apply(presentation, t, simple);
    }
}

}  // namespace layers
