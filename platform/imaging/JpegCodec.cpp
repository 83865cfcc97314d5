#include "platform/imaging/JpegCodec.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/CodecOptions.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/SRGBProfile.h"
#include "platform/imaging/TypeIdentifier.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace imaging {

namespace {

constexpr char kExifPrefix[] = "Exif\0";           // with the second terminating zero: 6 bytes
constexpr std::size_t kExifPrefixSize = 6;
constexpr char kXmpPrefix[] = "http://ns.adobe.com/xap/1.0/";  // with its terminating zero
constexpr std::size_t kXmpPrefixSize = sizeof(kXmpPrefix);
constexpr std::size_t kMaxSegment = 65533;  // a segment's payload
constexpr int kThumbnailQuality = 80;

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// call that started the work. No C++ object lives in the frames it jumps over.
struct ErrorManager {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    // Warnings (level -1): data that ends early leaves the rest of the picture grey, which is a
    // damaged file, not a picture.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager*>(info->err)->truncated = true;
}

void installErrors(ErrorManager& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
}

struct Header {
    int width = 0;
    int height = 0;
    bool gray = false;
    foundation::Bytes exif;
    std::string xmp;
};

// Reads the header and the metadata segments; false on damaged data.
bool readHeader(const foundation::Bytes& data, Header& header, std::string* error) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    installErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        if (error) *error = std::string("damaged JPEG data: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.gray = info.jpeg_color_space == JCS_GRAYSCALE;
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) continue;
        if (marker->data_length > kExifPrefixSize && header.exif.empty() &&
            std::memcmp(marker->data, kExifPrefix, kExifPrefixSize) == 0)
            header.exif.assign(marker->data + kExifPrefixSize, marker->data + marker->data_length);
        else if (marker->data_length > kXmpPrefixSize && header.xmp.empty() &&
                 std::memcmp(marker->data, kXmpPrefix, kXmpPrefixSize) == 0)
            header.xmp.assign(reinterpret_cast<const char*>(marker->data) + kXmpPrefixSize,
                              marker->data_length - kXmpPrefixSize);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

// Decodes at 1 / denominator of the size (1, 2, 4 or 8) into BGRA8. The buffer lives in the
// caller's frame, out of the way of the jump back.
bool decodeInto(const foundation::Bytes& data, unsigned denominator, std::shared_ptr<PixelBuffer>& buffer,
                ErrorManager& errors, std::string& message) {
    jpeg_decompress_struct info;
    installErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        message = std::string("damaged JPEG data: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        message = "CMYK JPEG pictures are not supported";
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&info);
    buffer = PixelBuffer::make(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                               PixelFormat::bgra8, &message);
    if (!buffer) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = buffer->row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.truncated) {
        message = "damaged JPEG data: the picture ends early";
        return false;
    }
    return true;
}

std::shared_ptr<PixelBuffer> decodeScaled(const foundation::Bytes& data, unsigned denominator, std::string* error) {
    std::shared_ptr<PixelBuffer> buffer;
    ErrorManager errors;
    std::string message;
    if (!decodeInto(data, denominator, buffer, errors, message)) {
        if (error) *error = message;
        return nullptr;
    }
    return buffer;
}

// libjpeg's output written straight into the bytes the encoder returns: no growing buffers of
// libjpeg's own and no copy at the end. The first guess holds most photos whole.
struct BytesDestination {
    jpeg_destination_mgr manager;
    foundation::Bytes* bytes;
    std::size_t firstGuess;
};

void startBytes(j_compress_ptr info) {
    auto* destination = reinterpret_cast<BytesDestination*>(info->dest);
    foundation::Bytes& bytes = *destination->bytes;
    bytes.reserve(destination->firstGuess);
    adviseLargePages(bytes.data(), bytes.capacity());
    bytes.resize(destination->firstGuess);
    destination->manager.next_output_byte = bytes.data();
    destination->manager.free_in_buffer = bytes.size();
}

boolean growBytes(j_compress_ptr info) {
    auto* destination = reinterpret_cast<BytesDestination*>(info->dest);
    foundation::Bytes& bytes = *destination->bytes;
    // libjpeg calls this with the whole buffer full.
    const std::size_t used = bytes.size();
    bytes.resize(used * 2);
    destination->manager.next_output_byte = bytes.data() + used;
    destination->manager.free_in_buffer = bytes.size() - used;
    return TRUE;
}

void finishBytes(j_compress_ptr info) {
    auto* destination = reinterpret_cast<BytesDestination*>(info->dest);
    destination->bytes->resize(destination->bytes->size() - destination->manager.free_in_buffer);
}

// Encodes BGRA8, RGBA16 or RGB48 pixels with the given APP1 segments (written when not empty).
std::optional<foundation::Bytes> compress(const PixelBuffer& pixels, int quality, const foundation::Bytes& exifSegment,
                                          const foundation::Bytes& xmpSegment, const foundation::Bytes& iccProfile,
                                          std::string* error) {
    const bool direct = pixels.format() == PixelFormat::bgra8;
    std::vector<std::uint8_t> rgb(direct ? 0 : static_cast<std::size_t>(pixels.width()) * 3);
    foundation::Bytes output;
    BytesDestination destination{};
    destination.bytes = &output;
    // About a quarter of a byte per pixel at camera qualities, plus the metadata.
    destination.firstGuess = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()) / 4 +
                             exifSegment.size() + xmpSegment.size() + iccProfile.size() + 4096;
    destination.manager.init_destination = startBytes;
    destination.manager.empty_output_buffer = growBytes;
    destination.manager.term_destination = finishBytes;

    jpeg_compress_struct info;
    ErrorManager errors;
    installErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        if (error) *error = std::string("cannot encode JPEG: ") + errors.message;
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(pixels.height());
    info.input_components = direct ? 4 : 3;
    info.in_color_space = direct ? JCS_EXT_BGRA : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // With Exif the file is an Exif file, which has no JFIF segment.
    info.write_JFIF_header = exifSegment.empty() ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    if (!exifSegment.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, const_cast<std::uint8_t*>(exifSegment.data()), static_cast<unsigned>(exifSegment.size()));
    if (!xmpSegment.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, const_cast<std::uint8_t*>(xmpSegment.data()), static_cast<unsigned>(xmpSegment.size()));
    if (!iccProfile.empty())
        jpeg_write_icc_profile(&info, iccProfile.data(), static_cast<unsigned>(iccProfile.size()));
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        JSAMPROW row;
        if (direct) {
            row = const_cast<JSAMPROW>(pixels.row(y));
        } else {
            const auto* in = reinterpret_cast<const std::uint16_t*>(pixels.row(y));
            const int step = pixels.format() == PixelFormat::rgba16 ? 4 : 3;
            for (int x = 0; x < pixels.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    rgb[static_cast<std::size_t>(x) * 3 + c] =
                        static_cast<std::uint8_t>((in[x * step + c] * 255u + 32767u) / 65535u);
            row = rgb.data();
        }
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return output;
}

}  // namespace

const char* JpegCodec::typeIdentifier() const { return type::jpeg; }

bool JpegCodec::canEncode(PixelFormat format, std::string* error) const {
    if (format == PixelFormat::bgra8 || format == PixelFormat::rgba16 || format == PixelFormat::rgb48) return true;
    if (error) *error = std::string("JPEG cannot hold ") + pixelFormatName(format) + " pixels";
    return false;
}

std::optional<foundation::Bytes> JpegCodec::encode(const Item& item, std::string* error) const {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    if (!canEncode(pixels.format(), error)) return std::nullopt;
    // The thumbnail goes into the Exif block's second directory, where it must fit the segment
    // with the rest of the metadata; one that does not is left out.
    std::optional<foundation::Bytes> thumbnail;
    const auto thumbnailSide = entry(item.properties, property::thumbnailMaxPixelSize).intValue();
    if (thumbnailSide && *thumbnailSide > 0 && *thumbnailSide < std::max(pixels.width(), pixels.height())) {
        std::shared_ptr<const PixelBuffer> bgra = item.image->sharedPixelBuffer();
        if (pixels.format() != PixelFormat::bgra8) bgra = convertedToBGRA8(pixels);
        if (const auto small = bgra ? scaledToFit(bgra, static_cast<int>(*thumbnailSide)) : nullptr)
            thumbnail = compress(*small, kThumbnailQuality, {}, {}, {}, error);
        if (!thumbnail) return std::nullopt;
    }
    MetadataCodec::Blocks metadata = MetadataCodec::encode(item.properties, pixels.width(), pixels.height(), true,
                                                           thumbnail ? &*thumbnail : nullptr);
    if (thumbnail && metadata.exif.size() + kExifPrefixSize > kMaxSegment) {
        foundation::logMessage(foundation::LogLevel::Debug, "imaging: the JPEG thumbnail does not fit its segment");
        metadata = MetadataCodec::encode(item.properties, pixels.width(), pixels.height(), true);
    }
    if (metadata.exif.size() + kExifPrefixSize > kMaxSegment || metadata.xmp.size() + kXmpPrefixSize > kMaxSegment) {
        if (error) *error = "the metadata is too large for a JPEG segment";
        return std::nullopt;
    }
    foundation::Bytes exifSegment;
    if (!metadata.exif.empty()) {
        exifSegment.assign(kExifPrefix, kExifPrefix + kExifPrefixSize);
        exifSegment.insert(exifSegment.end(), metadata.exif.begin(), metadata.exif.end());
    }
    foundation::Bytes xmpSegment;
    if (!metadata.xmp.empty()) {
        xmpSegment.assign(kXmpPrefix, kXmpPrefix + kXmpPrefixSize);
        xmpSegment.insert(xmpSegment.end(), metadata.xmp.begin(), metadata.xmp.end());
    }
    return compress(pixels, lossyQuality(item.properties), exifSegment, xmpSegment, SRGBProfile::iccData(), error);
}

std::optional<foundation::ValueDictionary> JpegCodec::properties(const foundation::Bytes& data, std::size_t,
                                                                 std::string* error) const {
    Header header;
    if (!readHeader(data, header, error)) return std::nullopt;
    foundation::ValueDictionary properties{
        {property::pixelWidth, header.width},
        {property::pixelHeight, header.height},
        {property::depth, 8},
        {property::colorModel, header.gray ? property::colorModelGray : property::colorModelRGB},
        {property::hasAlpha, false},
    };
    MetadataCodec::decode(header.exif.data(), header.exif.size(), header.xmp, properties);
    return properties;
}

std::shared_ptr<PixelBuffer> JpegCodec::decode(const foundation::Bytes& data, std::size_t, std::string* error) const {
    return decodeScaled(data, 1, error);
}

std::shared_ptr<const PixelBuffer> JpegCodec::thumbnail(const foundation::Bytes& data, std::size_t, int maxPixelSize,
                                                        std::string* error) const {
    Header header;
    if (!readHeader(data, header, error)) return nullptr;
    // The decoder scales by 1/2, 1/4 or 1/8 for little more than the cost of reading; the rest
    // is averaged.
    const int longer = std::max(header.width, header.height);
    unsigned denominator = 1;
    while (denominator < 8 && longer / static_cast<int>(denominator * 2) >= maxPixelSize) denominator *= 2;
    std::shared_ptr<const PixelBuffer> scaled = decodeScaled(data, denominator, error);
    return scaledToFit(std::move(scaled), maxPixelSize);
}

}  // namespace imaging
