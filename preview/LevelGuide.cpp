#include "preview/LevelGuide.h"

#include "platform/motion/DeviceMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace level_guide {

// Gravity along the screen's normal beyond which the device counts as lying face up or down.
constexpr double kFaceUpGravity = 0.95;

}  // namespace level_guide

LevelGuide::LevelGuide() = default;
LevelGuide::~LevelGuide() = default;

std::optional<LevelGuide::LevelReading> LevelGuide::levelReading(const motion::DeviceMotion& motion) {
    const auto& g = motion.gravity;
    if (-level_guide::kFaceUpGravity < g.z && g.z < level_guide::kFaceUpGravity) {
        const double length = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
        if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
        LevelReading reading;
        reading.upright = true;
        reading.tilt = std::atan2(g.x, g.y) + std::numbers::pi;
        const double theta = std::acos(std::clamp(g.z / length, -1.0, 1.0)) * 180 / std::numbers::pi;
        // Negated: the bar rises as the top of the device leans back.
        reading.pitch = -(theta - 90);
        return reading;
    }
    if (!std::isfinite(g.z)) return std::nullopt;
    double roll = motion.attitude.roll;
    // Face down, the roll is read from the nearer side.
    if (roll > std::numbers::pi / 2) roll = std::numbers::pi - roll;
    if (roll < -std::numbers::pi / 2) roll = -std::numbers::pi - roll;
    LevelReading reading;
    reading.upright = false;
    reading.roll = roll * 100;
    reading.pitch = motion.attitude.pitch * 100;
    return reading;
}
