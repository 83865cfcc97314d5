#pragma once
// The start of a JPEG of the given size: enough for the photo library to read its type and size.

#include "platform/foundation/Bytes.h"

#include <cstdint>

namespace test_support {

inline foundation::Bytes jpegStart(std::uint16_t width, std::uint16_t height, std::uint8_t fill = 0) {
    foundation::Bytes b{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08};
    b.push_back(static_cast<std::uint8_t>(height >> 8));
    b.push_back(static_cast<std::uint8_t>(height));
    b.push_back(static_cast<std::uint8_t>(width >> 8));
    b.push_back(static_cast<std::uint8_t>(width));
    b.insert(b.end(), 64, fill);
    return b;
}

}  // namespace test_support
