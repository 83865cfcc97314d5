#include "platform/layers/KeyframeAnimation.h"
namespace layers {
std::shared_ptr<Animation> KeyframeAnimation::clone() const { return std::shared_ptr<Animation>(new KeyframeAnimation(*this)); }
AnimationValue KeyframeAnimation::valueAt(double) const { return {}; }
void KeyframeAnimation::apply(Layer&, double, double) const {}
}  // namespace layers
