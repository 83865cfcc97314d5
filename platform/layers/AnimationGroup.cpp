#include "platform/layers/AnimationGroup.h"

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
    for (const auto& member : animations) {
        if (!member) continue;
        member->apply(presentation, groupTime - member->beginTime, simple);
    }
}

}  // namespace layers
