#include "platform/imaging/PngCodec.h"

#include "platform/imaging/DecodeCounter.h"

#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <png.h>

namespace imaging {

namespace png_codec {

constexpr char kXmpKeyword[] = "XML:com.adobe.xmp";

// libpng reports fatal errors by jumping back to the setjmp of the call that started the work;
// everything C++ lives in the frames above it.
struct Session {
    std::string message;
    std::span<const std::uint8_t> input;
    std::size_t offset = 0;
    foundation::Bytes* output = nullptr;
};

void onError(png_structp png, png_const_charp text) {
    auto* session = static_cast<Session*>(png_get_error_ptr(png));
    session->message = text ? text : "unknown error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

namespace png_codec {

// The most libpng may take at once beyond the size of the file: a row of the widest picture it
// reads (eight bytes a pixel, a million pixels), or a profile or text inflated within its own
// allowance of eight million bytes.
constexpr std::size_t kWorkingBytes = 16u << 20;

// libpng takes a chunk's declared length on trust: it reserves that much (up to two gigabytes)
// before it reads the data, even for a chunk it has already warned is too large. No chunk can
// hold more than the file, so a larger request is refused, which libpng takes as a damaged chunk.
png_voidp allocate(png_structp png, png_alloc_size_t size) {
    const auto* session = static_cast<const Session*>(png_get_mem_ptr(png));
    if (size > std::max(session->input.size(), kWorkingBytes)) return nullptr;
    return std::malloc(size);
}

void release(png_structp, png_voidp memory) { std::free(memory); }

}  // namespace png_codec

void readData(png_structp png, png_bytep out, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    if (session->input.size() - session->offset < length) png_error(png, "the data ends early");
    std::memcpy(out, session->input.data() + session->offset, length);
    session->offset += length;
}

void writeData(png_structp png, png_bytep in, png_size_t length) {
    auto* session = static_cast<Session*>(png_get_io_ptr(png));
    session->output->insert(session->output->end(), in, in + length);
}

void flushData(png_structp) {}

struct Layout {
    bool sixteen = false;
    bool alpha = false;
};

struct WriteJob {
    const PixelBuffer* pixels;
    Layout layout;
    const MetadataCodec::Blocks* metadata;
    std::vector<std::uint8_t>* row;  // one row in the file's layout
};

bool write(const WriteJob& job, Session& session) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const PixelBuffer& pixels = *job.pixels;
    png_set_write_fn(png, &session, writeData, flushData);
    // zlib's fastest level, for a camera's save rather than an archive: on a 12-megapixel photo
    // it takes a little over half the time of level 3 for a file about 1 % larger (level 6 takes
    // twice level 3's time).
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()), static_cast<png_uint_32>(pixels.height()),
                 job.layout.sixteen ? 16 : 8, job.layout.alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // The pixels are sRGB: the sRGB chunk says so, with the gamma and chromaticities that stand
    // for it in readers that do not know the chunk.
    png_set_sRGB_gAMA_and_cHRM(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (!job.metadata->exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(job.metadata->exif.size()),
                       const_cast<png_bytep>(job.metadata->exif.data()));
    png_text text{};
    if (!job.metadata->xmp.empty()) {
        text.compression = PNG_ITXT_COMPRESSION_NONE;
        text.key = const_cast<png_charp>(kXmpKeyword);
        text.text = const_cast<png_charp>(job.metadata->xmp.c_str());
        text.itxt_length = job.metadata->xmp.size();
        text.lang = const_cast<png_charp>("");
        text.lang_key = const_cast<png_charp>("");
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    if (job.layout.sixteen && std::endian::native == std::endian::little) png_set_swap(png);
    for (int y = 0; y < pixels.height(); ++y) {
        if (pixels.format() == PixelFormat::bgra8)
            bgra8RowToRGB(pixels.row(y), job.row->data(), pixels.width(), job.layout.alpha);
        else
            rgb16RowToStraight(reinterpret_cast<const std::uint16_t*>(pixels.row(y)),
                               pixels.format() == PixelFormat::rgba16,
                               reinterpret_cast<std::uint16_t*>(job.row->data()), job.layout.alpha, pixels.width());
        png_write_row(png, job.row->data());
    }
    // Everything went before the picture data; given the info again, libpng would repeat the
    // eXIf chunk after it.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct Header {
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    bool transparency = false;
    foundation::Bytes exif;
    std::string xmp;
};

// Reads the chunks before the picture data; with `pixels`, also the picture.
bool read(Session& session, Header& header, std::shared_ptr<PixelBuffer>* pixels, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &session, onError, onWarning, &session,
                                               png_codec::allocate, png_codec::release);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &session, readData);
    png_read_info(png, info);
    png_get_IHDR(png, info, &header.width, &header.height, &header.bitDepth, &header.colorType, nullptr, nullptr,
                 nullptr);
    header.transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_uint_32 exifSize = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &exifSize, &exif) && exif) header.exif.assign(exif, exif + exifSize);
    png_textp texts = nullptr;
    const int count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(texts[i].key, kXmpKeyword) == 0 && texts[i].text)
            header.xmp.assign(texts[i].text, texts[i].compression >= PNG_ITXT_COMPRESSION_NONE ? texts[i].itxt_length
                                                                                                : texts[i].text_length);
    if (!pixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    const bool sixteen = header.bitDepth == 16;
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    if (const auto size = PixelBuffer::checkSize(width, height); !size) {
        session.message = size.error();
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    *pixels = PixelBuffer::make(width, height, sixteen ? PixelFormat::rgba16 : PixelFormat::bgra8);
    if (header.colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (header.colorType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (header.transparency) png_set_tRNS_to_alpha(png);
    if (header.colorType == PNG_COLOR_TYPE_GRAY || header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (sixteen) {
        if (std::endian::native == std::endian::little) png_set_swap(png);
    } else {
        png_set_bgr(png);
    }
    if (!(header.colorType & PNG_COLOR_MASK_ALPHA) && !header.transparency)
        png_set_add_alpha(png, sixteen ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (*pixels)->bytesPerRow()) png_error(png, "unexpected row layout");
    rows.resize(header.height);
    for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = (*pixels)->row(static_cast<int>(y));
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The orientation the properties give (top level, else the TIFF dictionary's), set to 1 in both.
Orientation uprightFromStored(foundation::ValueDictionary& properties) {
    std::optional<std::int64_t> raw;
    if (const foundation::Value* value = properties.find(property::orientation)) raw = value->intValue();
    foundation::Value* tiff = properties.find(property::tiff::dictionary);
    foundation::ValueDictionary* tiffDictionary = tiff ? tiff->ifDictionary() : nullptr;
    if (!raw && tiffDictionary)
        if (const foundation::Value* value = tiffDictionary->find(property::tiff::orientation)) raw = value->intValue();
    const auto orientation = raw && *raw >= 1 && *raw <= 8 ? orientationFromRaw(static_cast<std::uint32_t>(*raw)) : std::nullopt;
    if (!orientation || *orientation == Orientation::up) return Orientation::up;
    properties.set(property::orientation, std::int64_t{1});
    if (tiffDictionary && tiffDictionary->find(property::tiff::orientation))
        tiffDictionary->set(property::tiff::orientation, std::int64_t{1});
    return *orientation;
}

}  // namespace png_codec

const char* PngCodec::typeIdentifier() const { return type::png; }

foundation::Result<void> PngCodec::canEncode(PixelFormat format) const {
    if (format == PixelFormat::bgra8 || format == PixelFormat::rgba16 || format == PixelFormat::rgb48) return {};
    return foundation::fail(std::string("PNG cannot hold ") + pixelFormatName(format) + " pixels");
}

foundation::Result<foundation::Bytes> PngCodec::encode(const Item& item) const {
    if (auto encodable = canEncode(item.image->pixelBuffer().format()); !encodable) return encodable.failure();
    // Most PNG readers leave the eXIf orientation unapplied: a turned picture is stored as it is
    // shown, and its orientation becomes 1.
    std::shared_ptr<const PixelBuffer> shown = item.image->sharedPixelBuffer();
    foundation::ValueDictionary properties = item.properties;
    if (const Orientation turn = png_codec::uprightFromStored(properties); turn != Orientation::up) {
        shown = orientedUpright(std::move(shown), turn);
        if (!shown) return foundation::fail("cannot encode PNG: the picture cannot be turned upright");
    }
    const PixelBuffer& pixels = *shown;
    const MetadataCodec::Blocks metadata = MetadataCodec::encode(properties, pixels.width(), pixels.height());
    png_codec::Layout layout;
    layout.sixteen = pixels.format() != PixelFormat::bgra8;
    layout.alpha = hasTransparency(pixels);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(pixels.width()) * (layout.alpha ? 4 : 3) *
                                  (layout.sixteen ? 2 : 1));
    foundation::Bytes output;
    output.reserve(pixels.size() / 2);
    png_codec::Session session;
    session.output = &output;
    if (!png_codec::write(png_codec::WriteJob{&pixels, layout, &metadata, &row}, session))
        return foundation::fail("cannot encode PNG: " + session.message);
    return output;
}

foundation::Result<foundation::ValueDictionary> PngCodec::properties(std::span<const std::uint8_t> data,
                                                                    std::size_t) const {
    png_codec::Session session;
    session.input = data;
    png_codec::Header header;
    std::vector<png_bytep> rows;
    if (!png_codec::read(session, header, nullptr, rows))
        return foundation::fail("damaged PNG data: " + session.message);
    const bool gray = !(header.colorType & PNG_COLOR_MASK_COLOR);
    foundation::ValueDictionary properties{
        {property::pixelWidth, static_cast<std::int64_t>(header.width)},
        {property::pixelHeight, static_cast<std::int64_t>(header.height)},
        {property::depth, header.bitDepth},
        {property::colorModel, gray ? property::colorModelGray : property::colorModelRGB},
        {property::hasAlpha, (header.colorType & PNG_COLOR_MASK_ALPHA) != 0 || header.transparency},
    };
    MetadataCodec::decode(header.exif.data(), header.exif.size(), header.xmp, properties);
    return properties;
}

foundation::Result<std::shared_ptr<PixelBuffer>> PngCodec::decode(const foundation::Bytes& data, std::size_t) const {
    png_codec::Session session;
    session.input = data;
    png_codec::Header header;
    std::shared_ptr<PixelBuffer> pixels;
    std::vector<png_bytep> rows;
    if (!png_codec::read(session, header, &pixels, rows))
        return foundation::fail("damaged PNG data: " + session.message);
    DecodeCounter::noteFullDecode(pixels->width(), pixels->height());
    for (int y = 0; y < pixels->height(); ++y) {
        if (pixels->format() == PixelFormat::rgba16) {
            premultiplyRGBA16Row(reinterpret_cast<std::uint16_t*>(pixels->row(y)), pixels->width());
        } else {
            std::uint8_t* p = pixels->row(y);
            for (int x = 0; x < pixels->width(); ++x, p += 4)
                if (p[3] != 255)
                    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
        }
    }
    return pixels;
}

}  // namespace imaging
