/*
 * Turns a raw tag number into an enumerator by exact match, so 0x19, automatic together with
 * fired, gives nothing.
 */
#include "platform/imaging/ExifFlash.h"

namespace imaging {

std::optional<ExifFlash> exif_flash::fromRaw(std::int64_t raw) {
    switch (raw) {
        case 0x00:
        case 0x01:
        case 0x04:
        case 0x06:
        case 0x08:
        case 0x10:
        case 0x18:
        case 0x20:
        case 0x40: return static_cast<ExifFlash>(raw);
        default: return std::nullopt;
    }
}

}  // namespace imaging
