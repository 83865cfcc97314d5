#pragma once
// The shooting mode kept in the settings for each side of the camera, and the file format kept for
// each format slot of the quick-settings panel: the one place that writes those keys. Whoever
// changes a mode or a slot's format, the panel, the controller or a request from outside, keeps
// it here.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"

#include <cstdint>
#include <optional>

namespace defaults {
class UserDefaults;
}

class KeptShootingModes {
public:
    explicit KeptShootingModes(defaults::UserDefaults& settings) : settings_(settings) {}

    // The number stored for the side's mode; nothing while none is. It may name no mode.
    std::optional<int> storedNumber(bool backCamera) const;
    // The side's mode; nothing while none is kept, or the stored number names none.
    std::optional<ShootingMode> kept(bool backCamera) const;
    // The side's mode, or the keys' default (single shot) while none is kept or the stored
    // number names none.
    ShootingMode mode(bool backCamera) const;
    void keep(ShootingMode mode, bool backCamera);

    // The format number kept in a slot (0 to 8); nothing while none is. It may name no format.
    std::optional<std::int64_t> slotFormat(int slot) const;
    void keepSlotFormat(FileFormat format, int slot);

private:
    defaults::UserDefaults& settings_;
};
