/*
 * Maps the viewer's tilt along one axis linearly onto a range and answers the value under the
 * stored key path. The range is read at each call, so new bounds count from the next one.
 */
#include "platform/ui/InterpolatingMotionEffect.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace interpolating_motion_effect {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

}  // namespace interpolating_motion_effect

std::optional<InterpolatingMotionEffect::Type> InterpolatingMotionEffect::typeFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<Type>(raw);
}

InterpolatingMotionEffect::InterpolatingMotionEffect(std::string keyPath, Type type)
    : keyPath_(std::move(keyPath)), type_(type) {}

std::vector<std::pair<std::string, double>> InterpolatingMotionEffect::keyPathsAndRelativeValues(
    gfx::Point viewerOffset) const {
    const double tilt = type_ == Type::tiltAlongHorizontalAxis ? viewerOffset.x : viewerOffset.y;
    // Shifts the tilt from −1...1 to 0...1. A tilt of 0.5 gives 0.75, which in a range of −10 to
    // 10 yields 5.
    const double t = (std::clamp(interpolating_motion_effect::finiteOrZero(tilt), -1.0, 1.0) + 1) / 2;
    const double low = interpolating_motion_effect::finiteOrZero(minimumRelativeValue);
    const double high = interpolating_motion_effect::finiteOrZero(maximumRelativeValue);
    return {{keyPath_, low + t * (high - low)}};
}

}  // namespace ui
