/*
 * Picks a settings key by side or by slot and goes straight to the settings, holding no copy.
 * storedNumber() gives the raw number, kept() drops one that names no mode, and mode() falls back
 * to the default.
 */
#include "common/KeptShootingModes.h"

#include "common/SettingsKey.h"

namespace kept_shooting_modes {

const SettingsKey<int>& modeKey(bool backCamera) {
    return backCamera ? settings_key::shootingModeNumber : settings_key::frontShootingModeNumber;
}

const SettingsKey<std::optional<std::int64_t>>& slotKey(int slot) {
    // at() does the range check: a slot of -1 turns into a huge unsigned index and throws instead
    // of reading outside the slots.
    return settings_key::fileFormatShootingModeSlots.at(static_cast<std::size_t>(slot));
}

}  // namespace kept_shooting_modes

std::optional<int> KeptShootingModes::storedNumber(bool backCamera) const {
    return kept_shooting_modes::modeKey(backCamera).stored(settings_);
}

std::optional<ShootingMode> KeptShootingModes::kept(bool backCamera) const {
    const auto stored = storedNumber(backCamera);
    return stored ? shooting_mode::fromNumber(*stored) : std::nullopt;
}

ShootingMode KeptShootingModes::mode(bool backCamera) const {
    const auto& key = kept_shooting_modes::modeKey(backCamera);
    // The default is converted even when a mode is kept, so each key's defaultValue must name a
    // mode.
    return kept(backCamera).value_or(*shooting_mode::fromNumber(key.defaultValue));
}

void KeptShootingModes::keep(ShootingMode mode, bool backCamera) {
    kept_shooting_modes::modeKey(backCamera).write(settings_, shooting_mode::rawValue(mode));
}

std::optional<std::int64_t> KeptShootingModes::slotFormat(int slot) const {
    return kept_shooting_modes::slotKey(slot).stored(settings_);
}

void KeptShootingModes::keepSlotFormat(FileFormat format, int slot) {
    kept_shooting_modes::slotKey(slot).write(settings_, file_format::rawValue(format));
}
