/*
 * Answers questions about pixel formats by matching against the enumerators, with no shared state.
 * Raw codes enter through pixelFormatFromRaw, which passes only listed formats; the other
 * functions still give an answer for a value outside the enum.
 */
#include "platform/imaging/PixelFormat.h"

namespace imaging {

std::optional<PixelFormat> pixelFormatFromRaw(std::uint32_t raw) {
    // The cast comes first and is well defined for any 32-bit value, since the enum fixes its
    // underlying type; only a matching case lets it out.
    switch (static_cast<PixelFormat>(raw)) {
    case PixelFormat::bgra8:
    case PixelFormat::rgba16:
    case PixelFormat::rgb48:
    case PixelFormat::bayer16:
    case PixelFormat::depthFloat16:
    case PixelFormat::depthFloat32:
    case PixelFormat::disparityFloat16:
    case PixelFormat::disparityFloat32:
        return static_cast<PixelFormat>(raw);
    }
    return std::nullopt;
}

std::size_t bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::bgra8: return 4;
    case PixelFormat::rgba16: return 8;
    // Three 16-bit samples without padding, so 100 pixels take 600 bytes.
    case PixelFormat::rgb48: return 6;
    case PixelFormat::bayer16: return 2;
    case PixelFormat::depthFloat16:
    case PixelFormat::disparityFloat16: return 2;
    case PixelFormat::depthFloat32:
    case PixelFormat::disparityFloat32: return 4;
    }
    return 0;
}

bool isDepthFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::depthFloat16:
    case PixelFormat::depthFloat32:
    case PixelFormat::disparityFloat16:
    case PixelFormat::disparityFloat32: return true;
    // This default silences the usual missing-case warning, so a new depth format must be added
    // above by hand.
    default: return false;
    }
}

bool isDisparityFormat(PixelFormat format) {
    return format == PixelFormat::disparityFloat16 || format == PixelFormat::disparityFloat32;
}

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::bgra8: return "BGRA8";
    case PixelFormat::rgba16: return "RGBA16";
    case PixelFormat::rgb48: return "RGB48";
    case PixelFormat::bayer16: return "Bayer16";
    case PixelFormat::depthFloat16: return "DepthFloat16";
    case PixelFormat::depthFloat32: return "DepthFloat32";
    case PixelFormat::disparityFloat16: return "DisparityFloat16";
    case PixelFormat::disparityFloat32: return "DisparityFloat32";
    }
    return "unknown";
}

}  // namespace imaging
