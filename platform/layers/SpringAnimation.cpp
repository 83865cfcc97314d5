#include "platform/layers/SpringAnimation.h"
namespace layers {
std::shared_ptr<Animation> SpringAnimation::clone() const { return std::shared_ptr<Animation>(new SpringAnimation(*this)); }
double SpringAnimation::springFraction(double) const { return 1; }
double SpringAnimation::settlingDuration() const { return 0; }
double SpringAnimation::mapFraction(double f, double) const { return f; }
}  // namespace layers
