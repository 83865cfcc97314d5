#pragma once
// A picture with detail everywhere, so that its compressed data is spread over the whole file:
// cutting or damaging any part of the file damages the picture.

#include "platform/imaging/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace test_support {

inline std::shared_ptr<imaging::PixelBuffer> detailedPixels(int width, int height) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < width; ++x) {
            row[x * 4] = static_cast<std::uint8_t>(x * 7 ^ y * 13);
            row[x * 4 + 1] = static_cast<std::uint8_t>(x * y);
            row[x * 4 + 2] = static_cast<std::uint8_t>(x + y * 3);
            row[x * 4 + 3] = 255;
        }
    }
    return buffer;
}

}  // namespace test_support
