#include "common/ShootingModeFileFormat.h"
#include "common/SettingsKey.h"

#include "platform/defaults/UserDefaults.h"

namespace app {

std::string fileFormatKeyForShootingMode(ShootingMode shootingMode) {
    const int digit = shooting_mode::facts(shootingMode).requestSlot;
    const auto& slots = settings_key::fileFormatShootingModeSlots;
    if (digit >= 0 && static_cast<std::size_t>(digit) < slots.size())
        return std::string(slots[static_cast<std::size_t>(digit)].key);
    // No mode has such a number; its key is one that nothing else stores.
    return std::string(slots[0].key.substr(0, slots[0].key.size() - 1)) + std::to_string(digit);
}

std::optional<FileFormat> fileFormatForShootingModeRequest(ShootingMode shootingMode, const defaults::UserDefaults& settings,
                                                           bool offersHEVC, bool offersRAW) {
    const FileFormat fallback = offersHEVC ? FileFormat::heif : FileFormat::jpg;
    const auto kept = settings.intValue(fileFormatKeyForShootingMode(shootingMode));
    if (!kept) return fallback;
    // A kept number that names no format, one beyond the int range included, reads as JPG rather
    // than wrapping round onto a real format.
    if (shootingMode != ShootingMode::singleShot) return file_format::fromNumber(*kept);
    switch (*kept) {
        case 0:
        case 1:
        case 2:
        case 4: return file_format::fromNumber(*kept);
        case 3: return offersRAW ? FileFormat::png : fallback;
        default: return std::nullopt;
    }
}

}  // namespace app
