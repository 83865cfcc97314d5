#include "platform/gfx/Bitmap.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/LargePages.h"

#include <cairo.h>
#include <fcntl.h>
#include <libdeflate.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>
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

// Largest side accepted, as cairo's image surfaces are limited to it.
constexpr int kMaxSide = 32767;

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kColourRGB = 2, kColourRGBA = 6;
// Every written row takes the Up filter (its difference from the row above). Paeth's files are
// 3 to 4 % smaller, but its predictor is a few comparisons a byte, on writing and on reading back:
// over snapshots of the camera and of plain screens, Up's files read back in half the time, and
// the runs that take and read the most snapshots (the phones' screen walks) spent a tenth less
// processor time.
constexpr std::uint8_t kFilterUp = 2;
// The deflate level of a written PNG: a snapshot is a proof to look at, not an archive. The
// fastest level writes a screen over the camera's picture in half the time zlib's run-length
// strategy took and a plain interface screen in about the same, for files about as large (an
// interface's a third smaller, a picture's smooth gradients up to a fifth larger).
constexpr int kCompressionLevel = 1;
// The largest chunk a PNG holds.
constexpr std::size_t kMaxChunk = 0x7fffffffu;

void putBigEndian(std::uint8_t* out, std::uint32_t value) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t bigEndian(const std::uint8_t* in) {
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

// The predictor of the Paeth filter: whichever of left, above and above-left is nearest to
// left + above - above-left, in that order on ties.
inline std::uint8_t paethPredictor(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Appends a chunk of `type` holding `size` bytes of `data` to the file's bytes.
void appendChunk(std::vector<std::uint8_t>& file, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8], tail[4];
    putBigEndian(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    if (size > 0) crc = libdeflate_crc32(crc, data, size);  // (a null buffer restarts the sum)
    putBigEndian(tail, crc);
    file.insert(file.end(), head, head + sizeof head);
    if (size > 0) file.insert(file.end(), data, data + size);
    file.insert(file.end(), tail, tail + sizeof tail);
}

// Encodes premultiplied ARGB32 pixels as the bytes of an 8-bit RGB PNG (when every pixel is
// opaque) or RGBA PNG: every row Up-filtered, the whole image one zlib stream in one IDAT chunk.
foundation::Result<std::vector<std::uint8_t>> encodePNG(const std::uint32_t* pixels, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const bool opaque = isOpaque(pixels, w * h);
    const std::size_t bpp = opaque ? 3 : 4, rowBytes = w * bpp;
    const std::size_t filteredSize = (rowBytes + 1) * h;
    auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    // The straight components of this row and the one above (zeros above the first).
    std::vector<std::uint8_t> rows(2 * rowBytes);
    std::uint8_t* current = rows.data();
    std::uint8_t* above = rows.data() + rowBytes;
    std::fill(above, above + rowBytes, std::uint8_t{0});
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint32_t* source = pixels + y * w;
        std::uint8_t* out = filtered.get() + y * (rowBytes + 1);
        out[0] = kFilterUp;
        // A row the same as the one above (a screen's plain areas) predicts itself: all zeros.
        if (y > 0 && std::memcmp(source, source - w, w * sizeof *source) == 0) {
            std::memset(out + 1, 0, rowBytes);
            continue;
        }
        if (opaque) {
            for (std::size_t x = 0; x < w; ++x) {
                const std::uint32_t p = source[x];
                current[3 * x] = static_cast<std::uint8_t>(p >> 16);
                current[3 * x + 1] = static_cast<std::uint8_t>(p >> 8);
                current[3 * x + 2] = static_cast<std::uint8_t>(p);
            }
        } else {
            for (std::size_t x = 0; x < w; ++x) {
                const RGBA8 c = unpremultiply(source[x]);
                current[4 * x] = c.r;
                current[4 * x + 1] = c.g;
                current[4 * x + 2] = c.b;
                current[4 * x + 3] = c.a;
            }
        }
        ++out;
        for (std::size_t i = 0; i < rowBytes; ++i) out[i] = static_cast<std::uint8_t>(current[i] - above[i]);
        std::swap(current, above);
    }

    std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
        libdeflate_alloc_compressor(kCompressionLevel), libdeflate_free_compressor);
    if (!compressor) return foundation::fail("cannot start a PNG");
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), filteredSize);
    auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), filtered.get(), filteredSize, compressed.get(), bound);
    if (size == 0) return foundation::fail("cannot compress the PNG's pixels");
    filtered.reset();

    std::uint8_t header[13];
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;                                   // bits per component
    header[9] = opaque ? kColourRGB : kColourRGBA;
    header[10] = header[11] = header[12] = 0;        // deflate, adaptive filters, not interlaced
    std::vector<std::uint8_t> file(kSignature, kSignature + sizeof kSignature);
    file.reserve(sizeof kSignature + 12 + sizeof header + size + 12 * (size / kMaxChunk + 1) + 12);
    appendChunk(file, "IHDR", header, sizeof header);
    // One IDAT, unless the stream is longer than a chunk holds.
    for (std::size_t at = 0; at < size; at += kMaxChunk)
        appendChunk(file, "IDAT", compressed.get() + at, std::min(kMaxChunk, size - at));
    appendChunk(file, "IEND", nullptr, 0);
    return file;
}

// Undoes the filter of one row of `rowBytes` bytes in place, given the row above (null for the
// first). False for a filter type a PNG does not have.
bool unfilterRow(std::uint8_t type, std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes, std::size_t bpp) {
    switch (type) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        if (above)
            for (std::size_t i = 0; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
            row[i] = static_cast<std::uint8_t>(row[i] + ((left + up) >> 1));
        }
        return true;
    case 4:
        if (!above) {  // with nothing above, the predictor is the left neighbour
            for (std::size_t i = bpp; i < rowBytes; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
            return true;
        }
        for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = bpp; i < rowBytes; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + paethPredictor(row[i - bpp], above[i], above[i - bpp]));
        return true;
    default:
        return false;
    }
}

// Premultiplies a straight component by an alpha, rounded as cairo's PNG reader does.
inline std::uint32_t multiplyAlpha(std::uint32_t alpha, std::uint32_t component) {
    const std::uint32_t t = alpha * component + 0x80;
    return (t + (t >> 8)) >> 8;
}

// Reads a plain PNG (8-bit RGB or RGBA, not interlaced, no transparency or colour-space chunks:
// every picture this class writes) whole into memory, inflates its pixels in one go and unfilters
// them into the rows of a bitmap that `allocate` makes at its size, as the ARGB32 words cairo's
// reader would give. False for any other PNG and for any damage (a checksum, a chunk out of
// place, too much or too little data): the caller then reads the file the thorough way, which
// decides what is read and what is refused.
bool decodePlain(const std::filesystem::path& path, std::uint32_t* (*allocate)(void*, int, int), void* target) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::size_t fileSize = static_cast<std::size_t>(info.st_size);
    constexpr std::size_t kHead = sizeof kSignature + 8 + 13 + 4;
    if (fileSize < kHead + 12) return false;
    const auto readAt = [fd](std::uint8_t* into, std::size_t size, std::size_t offset) {
        while (size > 0) {
            const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            into += got;
            size -= static_cast<std::size_t>(got);
            offset += static_cast<std::size_t>(got);
        }
        return true;
    };
    std::uint8_t head[kHead];
    if (!readAt(head, kHead, 0) || std::memcmp(head, kSignature, sizeof kSignature) != 0) return false;
    const std::uint8_t* ihdr = head + sizeof kSignature;
    if (bigEndian(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0 ||
        libdeflate_crc32(0, ihdr + 4, 17) != bigEndian(ihdr + 21))
        return false;
    const std::uint32_t width = bigEndian(ihdr + 8), height = bigEndian(ihdr + 12);
    const std::uint8_t depth = ihdr[16], colour = ihdr[17];
    if (depth != 8 || (colour != kColourRGB && colour != kColourRGBA) || ihdr[18] != 0 || ihdr[19] != 0 || ihdr[20] != 0)
        return false;
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kMaxSide) || height > static_cast<std::uint32_t>(kMaxSide))
        return false;
    const std::size_t bpp = colour == kColourRGB ? 3 : 4;
    const std::size_t rowBytes = width * bpp, filteredSize = (rowBytes + 1) * height;
    // A file far larger than its pixels could be is read the thorough way, a piece at a time.
    if (fileSize > filteredSize + filteredSize / 4 + 65536) return false;
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(fileSize);
    if (!readAt(bytes.get(), fileSize, 0)) return false;

    // The chunks after the header: the pixels' IDATs one after another, ancillary chunks that do
    // not change what the pixels mean, and IEND.
    std::vector<std::pair<std::size_t, std::size_t>> idats;  // (offset, length) of each
    bool idatsEnded = false, ended = false;
    std::size_t at = kHead;
    // (The largest IDAT and other chunk libpng takes.)
    const std::size_t idatLimit = std::min<std::size_t>(
        kMaxChunk, filteredSize + 6 + 5 * (filteredSize / std::min<std::size_t>(rowBytes + 1, 32566) + 1));
    constexpr std::size_t kOtherLimit = 8000000;
    while (!ended) {
        if (fileSize - at < 12) return false;
        const std::uint8_t* chunk = bytes.get() + at;
        const std::size_t length = bigEndian(chunk);
        if (length > kMaxChunk || fileSize - at - 12 < length) return false;
        for (int i = 4; i < 8; ++i)
            if (const std::uint8_t letter = chunk[i] & 0xdf; letter < 'A' || letter > 'Z') return false;
        if (libdeflate_crc32(0, chunk + 4, length + 4) != bigEndian(chunk + 8 + length)) return false;
        const bool critical = (chunk[4] & 0x20) == 0;
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0) {
            if (idatsEnded || length > idatLimit) return false;
            if (length > 0) idats.emplace_back(at + 8, length);
        } else {
            if (!idats.empty()) idatsEnded = true;
            if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
                if (length != 0 || idats.empty()) return false;
                ended = true;
            } else {
                static constexpr const char* kColourChunks[] = {"tRNS", "gAMA", "sRGB", "iCCP", "cHRM", "sBIT"};
                if (critical || length > kOtherLimit) return false;
                for (const char* name : kColourChunks)
                    if (std::memcmp(chunk + 4, name, 4) == 0) return false;
            }
        }
        at += length + 12;
    }
    if (idats.empty()) return false;

    // The zlib stream, in place when it is one chunk, gathered otherwise. A window other than
    // the largest is left to zlib, which holds the stream to it.
    std::unique_ptr<std::uint8_t[]> gathered;
    const std::uint8_t* stream = bytes.get() + idats.front().first;
    std::size_t streamSize = idats.front().second;
    if (idats.size() > 1) {
        streamSize = 0;
        for (const auto& piece : idats) streamSize += piece.second;
        gathered = std::make_unique_for_overwrite<std::uint8_t[]>(streamSize);
        std::size_t filled = 0;
        for (const auto& piece : idats) {
            std::memcpy(gathered.get() + filled, bytes.get() + piece.first, piece.second);
            filled += piece.second;
        }
        stream = gathered.get();
    }
    if (streamSize < 2 || (stream[0] >> 4) != 7) return false;
    auto filtered = std::make_unique_for_overwrite<std::uint8_t[]>(filteredSize);
    std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    std::size_t used = 0;
    if (!decompressor ||
        libdeflate_zlib_decompress_ex(decompressor.get(), stream, streamSize, filtered.get(), filteredSize, &used, nullptr) !=
            LIBDEFLATE_SUCCESS ||
        used != streamSize)
        return false;
    gathered.reset();
    bytes.reset();

    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = filtered.get() + y * (rowBytes + 1);
        if (!unfilterRow(row[0], row + 1, y > 0 ? row - rowBytes : nullptr, rowBytes, bpp)) return false;
    }
    std::uint32_t* pixels = allocate(target, static_cast<int>(width), static_cast<int>(height));
    if (!pixels) return false;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* in = filtered.get() + y * (rowBytes + 1) + 1;
        std::uint32_t* out = pixels + y * width;
        if (bpp == 3) {
            for (std::size_t x = 0; x < width; ++x, in += 3)
                out[x] = 0xff000000u | (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        } else {
            for (std::size_t x = 0; x < width; ++x, in += 4) {
                const std::uint32_t a = in[3];
                std::uint32_t r = in[0], g = in[1], b = in[2];
                if (a == 0) {
                    r = g = b = 0;
                } else if (a != 0xff) {
                    r = multiplyAlpha(a, r);
                    g = multiplyAlpha(a, g);
                    b = multiplyAlpha(a, b);
                }
                out[x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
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

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), scale_(other.scale_), opaque_(other.opaque_), shared_(other.shared_) {
    if (!shared_) assignPixels(other.pixels_.data(), other.pixels_.size());
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this == &other) return *this;
    width_ = other.width_;
    height_ = other.height_;
    scale_ = other.scale_;
    opaque_ = other.opaque_;
    shared_ = other.shared_;
    if (shared_) {
        std::vector<std::uint32_t>().swap(pixels_);
    } else {
        assignPixels(other.pixels_.data(), other.pixels_.size());
    }
    return *this;
}

void Bitmap::assignPixels(const std::uint32_t* from, std::size_t count) {
    if (pixels_.capacity() < count) {
        // Fresh storage, not grown from the old: the old pixels are not copied along.
        std::vector<std::uint32_t>().swap(pixels_);
        pixels_.reserve(count);
        foundation::adviseLargePages(pixels_.data(), count * sizeof(std::uint32_t));
    }
    pixels_.assign(from, from + count);
}

void Bitmap::ownPixels() {
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    assignPixels(shared_.get(), count);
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
    auto file = bitmap::encodePNG(data(), width_, height_);
    if (!file) return file.failure();
    return foundation::FileSystem::writeAtomically(path, std::span<const std::uint8_t>(*file));
}

foundation::Result<Bitmap> Bitmap::readPNG(const std::filesystem::path& path, double scale) {
    static_assert(std::endian::native == std::endian::little, "the words are read as bytes in memory");
    struct Target {
        Bitmap bitmap;
        double scale;
    } target{{}, scale};
    const auto allocate = [](void* into, int width, int height) -> std::uint32_t* {
        auto& made = *static_cast<Target*>(into);
        made.bitmap = Bitmap(width, height, made.scale);
        return made.bitmap.isEmpty() ? nullptr : made.bitmap.data();
    };
    if (bitmap::decodePlain(path, allocate, &target)) return std::move(target.bitmap);
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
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
    cairo_surface_t* drawn = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(out.data()), CAIRO_FORMAT_ARGB32, w, h, out.stride());
    cairo_t* cr = cairo_create(drawn);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(drawn);
    cairo_surface_destroy(drawn);
    cairo_surface_destroy(surface);
    return out;
}

}  // namespace gfx
