#include "platform/ui/InterpolatingMotionEffect.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace

std::optional<InterpolatingMotionEffect::Type> InterpolatingMotionEffect::typeFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<Type>(raw);
}

InterpolatingMotionEffect::InterpolatingMotionEffect(std::string keyPath, Type type)
    : keyPath_(std::move(keyPath)), type_(type) {}

std::vector<std::pair<std::string, double>> InterpolatingMotionEffect::keyPathsAndRelativeValues(
    gfx::Point viewerOffset) const {
    const double tilt = type_ == Type::tiltAlongHorizontalAxis ? viewerOffset.x : viewerOffset.y;
    const double t = (std::clamp(finiteOrZero(tilt), -1.0, 1.0) + 1) / 2;
    const double low = finiteOrZero(minimumRelativeValue);
    const double high = finiteOrZero(maximumRelativeValue);
    return {{keyPath_, low + t * (high - low)}};
}

}  // namespace ui
