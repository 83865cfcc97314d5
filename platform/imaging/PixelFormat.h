// The layouts of a pixel buffer, named by the platform's four-character codes.
//
// Colour formats with alpha hold premultiplied components. Samples of 16 bits and floats are in
// the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace imaging {

enum class PixelFormat : std::uint32_t {
    bgra8 = 0x42475241,             // 'BGRA': blue, green, red, alpha; 8 bits each
    rgba16 = 0x6C363472,            // 'l64r': red, green, blue, alpha; 16 bits each
    rgb48 = 0x00000030,             // red, green, blue; 16 bits each
    bayer16 = 0x62617972,           // 'bayr': one 16-bit sample per photosite (see BayerLayout)
    depthFloat16 = 0x68646570,      // 'hdep': distance in metres, half float
    depthFloat32 = 0x66646570,      // 'fdep': distance in metres, float
    disparityFloat16 = 0x68646973,  // 'hdis': 1 / distance in metres, half float
    disparityFloat32 = 0x66646973,  // 'fdis': 1 / distance in metres, float
};

std::optional<PixelFormat> pixelFormatFromRaw(std::uint32_t raw);

std::size_t bytesPerPixel(PixelFormat format);
bool isDepthFormat(PixelFormat format);      // depth or disparity, half or float
bool isDisparityFormat(PixelFormat format);  // disparity, half or float
// A readable name for messages ("BGRA8", "Bayer16", "DepthFloat32"...).
const char* pixelFormatName(PixelFormat format);

}  // namespace imaging
