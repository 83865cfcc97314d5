#include "platform/gfx/Bitmap.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/LargePages.h"

#include <cairo.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace gfx {

namespace bitmap {

std::uint32_t premultiply(RGBA8 c) {
    auto pm = [&](std::uint8_t v) { return static_cast<std::uint32_t>((v * c.a + 127) / 255); };
    return (static_cast<std::uint32_t>(c.a) << 24) | (pm(c.r) << 16) | (pm(c.g) << 8) | pm(c.b);
}

RGBA8 unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0) return {};
    auto un = [a](std::uint32_t v) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (v * 255 + a / 2) / a));
    };
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<std::uint8_t>(a)};
}

// libpng's errors end the write with a message; its warnings are not errors.
void onPNGError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "PNG error";
    png_longjmp(png, 1);
}

void onPNGWarning(png_structp, png_const_charp) {}

// True when every pixel is fully opaque: such an image is written without its alpha channel.
bool isOpaque(const std::uint32_t* pixels, std::size_t count) {
    std::uint32_t all = 0xff000000u;
    for (std::size_t i = 0; i < count; ++i) all &= pixels[i];
    return all == 0xff000000u;
}

// Encodes premultiplied ARGB32 pixels as an 8-bit RGB or RGBA PNG into `file`, one row at a time
// through `row` (4 × width bytes). A snapshot is a proof to look at, not an archive: the fastest
// compression that still finds the long runs of a screen (zlib's run-length strategy, each row
// against the row above) writes a screen in about a tenth of the default settings' time, for a
// file a tenth to a half larger. Only trivially destructible locals live here: libpng reports
// errors by a long jump back into this function.
bool encodePNG(const std::uint32_t* pixels, int width, int height, std::FILE* file, std::uint8_t* row,
               std::string& message) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, onPNGError, onPNGWarning);
    if (!png) {
        message = "cannot start a PNG";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (message.empty()) message = "cannot start a PNG";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const bool opaque = isOpaque(pixels, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* source = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::uint8_t* out = row;
        if (opaque) {
            for (int x = 0; x < width; ++x, out += 3) {
                const std::uint32_t p = source[x];
                out[0] = static_cast<std::uint8_t>(p >> 16);
                out[1] = static_cast<std::uint8_t>(p >> 8);
                out[2] = static_cast<std::uint8_t>(p);
            }
        } else {
            for (int x = 0; x < width; ++x, out += 4) {
                const RGBA8 c = unpremultiply(source[x]);
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
                out[3] = c.a;
            }
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Reads a PNG of 8-bit RGB rows (no transparency, no colour-space chunks, not interlaced: every
// snapshot the host writes) straight into the rows of a bitmap that `allocate` makes at its size,
// as the opaque ARGB32 words cairo's reader would give: one decode, with no surface of cairo's
// to copy from. False for any other PNG, or when the file fails to read (the caller then reads it
// through cairo, which gives the one message for every failure). Only trivially destructible
// locals live here: libpng reports errors by a long jump back into this function.
bool decodeOpaqueRGB(std::FILE* file, std::uint32_t* (*allocate)(void*, int, int), void* target, std::string& message) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, onPNGError, onPNGWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 colourChunks = PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_sBIT;
    if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_valid(png, info, colourChunks) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    // (libpng refuses sides above a million; the bitmap, those above its largest.)
    std::uint32_t* pixels = allocate(target, static_cast<int>(width), static_cast<int>(height));
    if (!pixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Blue, green, red and an opaque alpha in memory: an ARGB32 word on a little-endian machine.
    png_set_bgr(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y)
        png_read_row(png, reinterpret_cast<png_bytep>(pixels + static_cast<std::size_t>(y) * width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

cairo_status_t readFromStream(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<std::ifstream*>(closure);
    in->read(reinterpret_cast<char*>(data), length);
    return in->gcount() == static_cast<std::streamsize>(length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_READ_ERROR;
}

// Largest side accepted, as cairo's image surfaces are limited to it.
constexpr int kMaxSide = 32767;

}  // namespace bitmap

Bitmap::Bitmap(int pixelWidth, int pixelHeight, double scale) {
    if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > bitmap::kMaxSide || pixelHeight > bitmap::kMaxSide) return;
    width_ = pixelWidth;
    height_ = pixelHeight;
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.reserve(count);
    foundation::adviseLargePages(pixels_.data(), count * sizeof(std::uint32_t));
    pixels_.assign(count, 0);
}

Bitmap Bitmap::sharing(std::shared_ptr<const void> owner, const std::uint32_t* pixels, int pixelWidth,
                       int pixelHeight, double scale, Opacity opacity) {
    Bitmap bitmap;
    if (!owner || !pixels || pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > bitmap::kMaxSide || pixelHeight > bitmap::kMaxSide)
        return bitmap;
    bitmap.width_ = pixelWidth;
    bitmap.height_ = pixelHeight;
    bitmap.scale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0;
    bitmap.shared_ = std::shared_ptr<const std::uint32_t>(std::move(owner), pixels);
    bitmap.opaque_ = opacity == Opacity::opaque;
    return bitmap;
}

void Bitmap::ownPixels() {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.assign(shared_.get(), shared_.get() + count);
    shared_.reset();
}

RGBA8 Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return bitmap::unpremultiply(data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

RGBA8 Bitmap::pixelAtPoint(Point p) const {
    return pixel(static_cast<int>(std::floor(p.x * scale_)), static_cast<int>(std::floor(p.y * scale_)));
}

void Bitmap::setPixel(int x, int y, RGBA8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = bitmap::premultiply(value);
}

foundation::Result<void> Bitmap::writePNG(const std::filesystem::path& path) const {
    if (isEmpty()) {
        return foundation::fail("cannot write an empty image to " + path.string());
    }
    // A new file beside the target, renamed over it once whole: a reader finds the old picture or
    // the new one, and what is not a regular file there (a folder, a device, a link) is refused.
    return foundation::FileSystem::writeAtomically(path, [this](int fd) -> foundation::Result<void> {
        const int own = ::dup(fd);
        std::FILE* file = own < 0 ? nullptr : ::fdopen(own, "wb");
        if (!file) {
            const int code = errno;
            if (own >= 0) ::close(own);
            return foundation::fail(std::strerror(code));
        }
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width_) * 4);
        std::string message;
        bool written = bitmap::encodePNG(data(), width_, height_, file, row.data(), message);
        if (std::fflush(file) != 0 || std::ferror(file)) {
            if (written || message.empty()) message = std::strerror(errno);
            written = false;
        }
        if (std::fclose(file) != 0 && written) {
            written = false;
            message = std::strerror(errno);
        }
        if (!written) return foundation::fail(message);
        return {};
    });
}

foundation::Result<Bitmap> Bitmap::readPNG(const std::filesystem::path& path, double scale) {
    static_assert(std::endian::native == std::endian::little, "the words are read as bytes in memory");
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        struct Target {
            Bitmap bitmap;
            double scale;
        } target{{}, scale};
        const auto allocate = [](void* into, int width, int height) -> std::uint32_t* {
            auto& made = *static_cast<Target*>(into);
            made.bitmap = Bitmap(width, height, made.scale);
            return made.bitmap.isEmpty() ? nullptr : made.bitmap.data();
        };
        std::string message;
        const bool read = bitmap::decodeOpaqueRGB(file, allocate, &target, message);
        std::fclose(file);
        if (read) return std::move(target.bitmap);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return foundation::fail("cannot open " + path.string());
    }
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(bitmap::readFromStream, &in);
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return foundation::fail("cannot read " + path.string() + " as PNG: " + cairo_status_to_string(status));
    }
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    Bitmap out(w, h, scale);
    if (out.isEmpty()) {
        cairo_surface_destroy(surface);
        return foundation::fail(path.string() + " holds an image of no size or too large a size");
    }
    // Draw whatever format cairo chose (grey, RGB, with or without alpha) into ARGB32.
    cairo_surface_t* target = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.data()), CAIRO_FORMAT_ARGB32, w, h, out.stride());
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace gfx
