#include "common/ShootingModeFileFormat.h"
#include "common/SettingsKey.h"

#include "platform/defaults/UserDefaults.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace app {

namespace {

constexpr int kSingleShot = 1;
constexpr int kBurst = 0;

}  // namespace

std::string fileFormatKeyForShootingMode(int shootingMode) {
    int digit = shootingMode;
    if (shootingMode == kSingleShot) digit = 4;
    if (shootingMode == kBurst) digit = 5;
    const auto& slots = settings_key::fileFormatShootingModeSlots;
    if (digit >= 0 && static_cast<std::size_t>(digit) < slots.size())
        return std::string(slots[static_cast<std::size_t>(digit)].key);
    // No mode has such a number; its key is one that nothing else stores.
    return std::string(slots[0].key.substr(0, slots[0].key.size() - 1)) + std::to_string(digit);
}

std::optional<int> fileFormatForShootingModeRequest(int shootingMode, const defaults::UserDefaults& settings,
                                                    bool offersHEVC, bool offersRAW) {
    const int fallback = offersHEVC ? fileFormatHEIF : fileFormatJPG;
    const auto kept = settings.intValue(fileFormatKeyForShootingMode(shootingMode));
    if (!kept) return fallback;
    // A kept number beyond the int range stays out of range (the format pickers read it as JPG)
    // rather than wrapping round onto a real format.
    if (shootingMode != kSingleShot) {
        return static_cast<int>(std::clamp<std::int64_t>(*kept, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
    switch (*kept) {
        case 0:
        case 1:
        case 2:
        case 4: return static_cast<int>(*kept);
        case 3: return offersRAW ? 3 : fallback;
        default: return std::nullopt;
    }
}

}  // namespace app
