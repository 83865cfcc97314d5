// A motion effect that adds to one key path a value taken linearly from its range by the tilt
// along one axis: −1 gives the minimum, 1 the maximum, no tilt the middle. The key paths a view
// takes are "center.x" and "center.y"; a view ignores others.
#pragma once

#include "platform/ui/MotionEffect.h"

#include <optional>
#include <string>

namespace ui {

class InterpolatingMotionEffect : public MotionEffect {
public:
    // Raw values as stored.
    enum class Type { tiltAlongHorizontalAxis = 0, tiltAlongVerticalAxis = 1 };
    static std::optional<Type> typeFromRaw(int raw);

    InterpolatingMotionEffect(std::string keyPath, Type type);

    const std::string& keyPath() const { return keyPath_; }
    Type type() const { return type_; }
    // Both 0 at first. A non-finite value counts as 0.
    double minimumRelativeValue = 0;
    double maximumRelativeValue = 0;

    std::vector<std::pair<std::string, double>> keyPathsAndRelativeValues(gfx::Point viewerOffset) const override;

private:
    std::string keyPath_;
    Type type_;
};

}  // namespace ui
