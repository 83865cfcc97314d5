#include "platform/layers/BasicAnimation.h"
namespace layers {
std::shared_ptr<Animation> BasicAnimation::clone() const { return std::shared_ptr<Animation>(new BasicAnimation(*this)); }
void BasicAnimation::apply(Layer&, double, double) const {}
double BasicAnimation::mapFraction(double f, double) const { return f; }
}  // namespace layers
