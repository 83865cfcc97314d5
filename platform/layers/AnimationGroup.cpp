#include "platform/layers/AnimationGroup.h"
namespace layers {
std::shared_ptr<Animation> AnimationGroup::clone() const { return std::shared_ptr<Animation>(new AnimationGroup(*this)); }
void AnimationGroup::apply(Layer&, double, double) const {}
}  // namespace layers
