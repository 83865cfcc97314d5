#pragma once
// The shooting mode, by the number stored in the settings (`settings_key::shootingModeNumber`,
// `settings_key::frontShootingModeNumber`) and carried by the shutter button. Raw values are fixed
// (stored).

#include <cstdint>
#include <optional>

enum class ShootingMode : int {
    burst = 0,
    singleShot = 1,
    timer5 = 2,
    timer10 = 3,
    timer30 = 4,
    bracket = 5,
    livePhoto = 6,
    depth = 7,
    dualPhoto = 8,
};

namespace shooting_mode {

// The mode of a stored number; nothing for a number outside 0...8.
constexpr std::optional<ShootingMode> fromNumber(std::int64_t number) {
    if (number < 0 || number > 8) return std::nullopt;
    return static_cast<ShootingMode>(number);
}

constexpr int rawValue(ShootingMode mode) { return static_cast<int>(mode); }

// The self-timer modes: 5, 10 and 30 seconds.
constexpr bool isTimer(ShootingMode mode) {
    return mode == ShootingMode::timer5 || mode == ShootingMode::timer10 || mode == ShootingMode::timer30;
}

// A self-timer's seconds; 0 for the other modes.
constexpr int timerSeconds(ShootingMode mode) {
    switch (mode) {
        case ShootingMode::timer5: return 5;
        case ShootingMode::timer10: return 10;
        case ShootingMode::timer30: return 30;
        default: return 0;
    }
}

}  // namespace shooting_mode
