#pragma once
// The parts of the Exif Flash tag, with their bits: a tag's value is the bitwise or of whether
// the flash fired, how it was set (bits 3 and 4) and whether red-eye reduction was on; a camera
// without a flash writes only noFlashFunction.

#include <cstdint>
#include <optional>

namespace imaging {

enum class ExifFlash : std::int64_t {
    didNotFire = 0x00,
    fired = 0x01,
    // Bits 1 and 2: the strobe's return light.
    returnLightNotDetected = 0x04,
    returnLightDetected = 0x06,
    // Bits 3 and 4: how the flash was set.
    compulsoryFiring = 0x08,
    compulsorySuppression = 0x10,
    automatic = 0x18,
    noFlashFunction = 0x20,
    redEyeReduction = 0x40,
};

namespace exif_flash {

constexpr std::int64_t rawValue(ExifFlash part) { return static_cast<std::int64_t>(part); }
// The part with exactly this value; nothing for a combination or an unknown value.
std::optional<ExifFlash> fromRaw(std::int64_t raw);

}  // namespace exif_flash

}  // namespace imaging
