#pragma once
// Animations run together on one layer, in the group's time: a member's begin time is relative
// to the group's start, a member with no duration takes the group's, and members apply in order
// (a later member of the same key path wins). The group's timing curve warps its members' time.
// Members' delegates are not told; the group's delegate is.

#include "platform/layers/Animation.h"

#include <memory>
#include <vector>

namespace layers {

class AnimationGroup : public Animation {
public:
    AnimationGroup() = default;
    static std::shared_ptr<AnimationGroup> make() { return std::make_shared<AnimationGroup>(); }
    std::shared_ptr<Animation> clone() const override;  // deep: members are cloned too

    std::vector<std::shared_ptr<Animation>> animations;

    void apply(Layer& presentation, double parentTime, double effectiveDuration) const override;

protected:
    AnimationGroup(const AnimationGroup&);
};

}  // namespace layers
