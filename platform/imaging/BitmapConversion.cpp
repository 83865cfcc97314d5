/*
 * Copies pixels between bitmaps of packed 32-bit words and BGRA8 rows of bytes. On the way out, a
 * picture in another format is first converted to BGRA8 and the words are packed from that buffer.
 * Shifts, not a memory copy, fix the byte order whatever the machine's endianness.
 */
#include "platform/imaging/BitmapConversion.h"

#include "platform/imaging/PixelOperations.h"

namespace imaging {

std::shared_ptr<Image> imageFromBitmap(const gfx::Bitmap& bitmap) {
    if (bitmap.isEmpty()) return nullptr;
    auto buffer = PixelBuffer::make(bitmap.pixelWidth(), bitmap.pixelHeight(), PixelFormat::bgra8);
    if (!buffer) return nullptr;
    // Both hold premultiplied pixels; the bitmap's are 32-bit words 0xAARRGGBB.
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        // Bitmap rows follow one another without padding.
        const std::uint32_t* in = bitmap.data() + static_cast<std::size_t>(y) * bitmap.pixelWidth();
        std::uint8_t* out = buffer->row(y);
        for (int x = 0; x < bitmap.pixelWidth(); ++x, out += 4) {
            const std::uint32_t p = in[x];
            // Lowest byte first: the word 0x80402010 becomes the bytes 10, 20, 40, 80 (hex), that
            // is blue, green, red, alpha.
            out[0] = static_cast<std::uint8_t>(p);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p >> 16);
            out[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return Image::make(std::move(buffer));
}

std::optional<gfx::Bitmap> bitmapFromImage(const Image& image, double scale) {
    std::shared_ptr<const PixelBuffer> bgra;
    if (image.pixelFormat() == PixelFormat::bgra8)
        bgra = image.sharedPixelBuffer();
    else if (image.pixelFormat() == PixelFormat::bayer16)
        bgra = bayerPreview(image.pixelBuffer());
    else
        bgra = convertedToBGRA8(image.pixelBuffer());
    if (!bgra) return std::nullopt;
    // Sized from the converted buffer, because a Bayer preview is half the image's size.
    gfx::Bitmap bitmap(bgra->width(), bgra->height(), scale);
    for (int y = 0; y < bgra->height(); ++y) {
        const std::uint8_t* in = bgra->row(y);
        std::uint32_t* out = bitmap.data() + static_cast<std::size_t>(y) * bgra->width();
        for (int x = 0; x < bgra->width(); ++x, in += 4)
            out[x] = std::uint32_t{in[0]} | (std::uint32_t{in[1]} << 8) | (std::uint32_t{in[2]} << 16) |
                     (std::uint32_t{in[3]} << 24);
    }
    return bitmap;
}

}  // namespace imaging
