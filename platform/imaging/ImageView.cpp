/*
 * Describes the pixels of a buffer or a bitmap by address, size and row length, so that code can
 * work on either in place; a buffer in another format than BGRA8 or an empty bitmap gives an empty
 * view.
 */
#include "platform/imaging/ImageView.h"

#include "platform/gfx/Bitmap.h"
#include "platform/imaging/PixelBuffer.h"

#include <bit>

namespace imaging {

// The bitmap views below cast pixel data to bytes, which come out as B, G, R, A only where a
// word's lowest byte is stored first.
static_assert(std::endian::native == std::endian::little, "bitmaps and BGRA8 buffers share their bytes");

ImageView viewOf(const PixelBuffer& buffer) {
    if (buffer.format() != PixelFormat::bgra8) return {};
    return {buffer.data(), buffer.width(), buffer.height(), buffer.bytesPerRow()};
}

MutableImageView mutableViewOf(PixelBuffer& buffer) {
    if (buffer.format() != PixelFormat::bgra8) return {};
    return {buffer.data(), buffer.width(), buffer.height(), buffer.bytesPerRow()};
}

ImageView viewOf(const gfx::Bitmap& bitmap) {
    if (bitmap.isEmpty()) return {};
    return {reinterpret_cast<const std::uint8_t*>(bitmap.data()), bitmap.pixelWidth(), bitmap.pixelHeight(),
            static_cast<std::size_t>(bitmap.stride())};
}

MutableImageView mutableViewOf(gfx::Bitmap& bitmap) {
    if (bitmap.isEmpty()) return {};
    return {reinterpret_cast<std::uint8_t*>(bitmap.data()), bitmap.pixelWidth(), bitmap.pixelHeight(),
            static_cast<std::size_t>(bitmap.stride())};
}

}  // namespace imaging
