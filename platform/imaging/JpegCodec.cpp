#include "platform/imaging/JpegCodec.h"

#include "platform/imaging/DecodeCounter.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/CodecOptions.h"
#include "platform/imaging/JpegAuxiliaryImages.h"
#include "platform/imaging/JpegMarker.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/RowParallel.h"
#include "platform/imaging/SRGBProfile.h"
#include "platform/imaging/TypeIdentifier.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace imaging {

namespace jpeg_codec {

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
    // The first warning of corrupt data, kept for a strict decode.
    char warning[JMSG_LENGTH_MAX] = {};
    bool corrupt = false;
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void onMessage(j_common_ptr info, int level) {
    // Warnings (level -1): data that ends early leaves the rest of the picture grey, which is a
    // damaged file, not a picture.
    if (level >= 0) return;
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF) errors->truncated = true;
    // The warnings of corrupt data; the others (an unknown JFIF revision or colour transform, a
    // bad colour profile) leave the picture as its writer meant it.
    const bool corrupt = code == JWRN_JPEG_EOF || code == JWRN_EXTRANEOUS_DATA || code == JWRN_HIT_MARKER ||
                         code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC || code == JWRN_NOT_SEQUENTIAL ||
                         code == JWRN_BOGUS_PROGRESSION;
    if (corrupt && !errors->corrupt) {
        errors->corrupt = true;
        (*info->err->format_message)(info, errors->warning);
    }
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

// Reads the header and the metadata segments; a failure on damaged data.
foundation::Result<void> readHeader(std::span<const std::uint8_t> data, Header& header) {
    jpeg_decompress_struct info;
    ErrorManager errors;
    installErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return foundation::fail(std::string("damaged JPEG data: ") + errors.message);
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
    return {};
}

// Reads the header into `info` and sets it to give BGRA8 rows; false with the reason, `info`
// destroyed, for a CMYK picture. Called under the caller's setjmp, to which damaged data jumps
// back, so it keeps nothing of its own that needs destroying.
bool startBgraDecode(jpeg_decompress_struct& info, const foundation::Bytes& data, std::string& message) {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        message = "CMYK JPEG pictures are not supported";
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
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
    if (!startBgraDecode(info, data, message)) return false;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_calc_output_dimensions(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    if (const auto size = PixelBuffer::checkSize(width, height); !size) {
        message = size.error();
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The loop below writes every row.
    buffer = PixelBuffer::makeUninitialised(width, height, PixelFormat::bgra8);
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

// Decodes every row at full size into one row's memory; false with the reason on damaged data,
// a warning of corrupt data included. The row lives in the caller's frame.
bool verifyRows(const foundation::Bytes& data, std::vector<std::uint8_t>& row, ErrorManager& errors, std::string& message) {
    jpeg_decompress_struct info;
    installErrors(errors);
    info.err = &errors.manager;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        message = std::string("damaged JPEG data: ") + errors.message;
        return false;
    }
    if (!startBgraDecode(info, data, message)) return false;
    jpeg_calc_output_dimensions(&info);
    row.resize(static_cast<std::size_t>(info.output_width) * 4);
    jpeg_start_decompress(&info);
    JSAMPROW rows = row.data();
    while (info.output_scanline < info.output_height && !errors.corrupt) jpeg_read_scanlines(&info, &rows, 1);
    if (!errors.corrupt) jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.corrupt) {
        message = std::string("damaged JPEG data: ") + errors.warning;
        return false;
    }
    return true;
}

foundation::Result<std::shared_ptr<PixelBuffer>> decodeScaled(const foundation::Bytes& data, unsigned denominator) {
    std::shared_ptr<PixelBuffer> buffer;
    ErrorManager errors;
    std::string message;
    if (!decodeInto(data, denominator, buffer, errors, message)) return foundation::fail(message);
    if (denominator == 1) DecodeCounter::noteFullDecode(buffer->width(), buffer->height());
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
    foundation::adviseLargePages(bytes.data(), bytes.capacity());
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

// An APP1 segment's payload: the prefix naming its kind, then the body; empty without a body.
foundation::Bytes segment(const char* prefix, std::size_t prefixSize, const void* body, std::size_t bodySize) {
    foundation::Bytes bytes;
    if (bodySize == 0) return bytes;
    bytes.resize(prefixSize + bodySize);
    std::memcpy(bytes.data(), prefix, prefixSize);
    std::memcpy(bytes.data() + prefixSize, body, bodySize);
    return bytes;
}

// The rows of the picture one encoding covers, and whether it restarts the entropy coding after
// every row of blocks (as a band of a picture encoded in bands must).
struct RowRange {
    int first = 0;
    int end = 0;
    bool restartEveryRow = false;
};

// Encodes BGRA8, RGBA16 or RGB48 pixels (the range's rows, or all) with the given APP1 segments
// (written when not empty).
// (Kept out of interprocedural optimisation: its arguments, split into registers, would be
// live across the jump back from libjpeg's errors. Clang has no such attribute, and rewrites the
// arguments only of a file's own functions: kept from inlining is enough there.)
#ifdef __clang__
[[gnu::noinline]]
#else
[[gnu::noipa]]
#endif
foundation::Result<foundation::Bytes> compress(const PixelBuffer& pixels, int quality,
                                               const foundation::Bytes& exifSegment,
                                               const foundation::Bytes& xmpSegment,
                                               const foundation::Bytes& iccProfile,
                                               const RowRange& rows = {}) {
    const RowRange range = rows.end > rows.first ? rows : RowRange{0, pixels.height(), rows.restartEveryRow};
    const bool direct = pixels.format() == PixelFormat::bgra8;
    std::vector<std::uint8_t> rgb(direct ? 0 : static_cast<std::size_t>(pixels.width()) * 3);
    foundation::Bytes output;
    BytesDestination destination{};
    destination.bytes = &output;
    // About a quarter of a byte per pixel at camera qualities, plus the metadata.
    destination.firstGuess = static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(range.end - range.first) / 4 +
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
        return foundation::fail(std::string("cannot encode JPEG: ") + errors.message);
    }
    jpeg_create_compress(&info);
    info.dest = &destination.manager;
    info.image_width = static_cast<JDIMENSION>(pixels.width());
    info.image_height = static_cast<JDIMENSION>(range.end - range.first);
    info.input_components = direct ? 4 : 3;
    info.in_color_space = direct ? JCS_EXT_BGRA : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (range.restartEveryRow) info.restart_in_rows = 1;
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
        const int y = range.first + static_cast<int>(info.next_scanline);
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

// ---- Encoding in bands ---------------------------------------------------------------------------
//
// A large picture is encoded in bands of block rows at once, one band per row worker, and the
// bands are joined into one baseline file. Each band restarts the entropy coding after every row
// of blocks (a restart interval of one row), so a band's coded data does not depend on the bands
// before it: joined with the restart markers numbered as one pass numbers them, the result is,
// byte for byte, what one pass with that restart interval writes.

// Picture rows per row of blocks: 4:2:0 sampling, libjpeg's default for colour.
constexpr int kBlockRowHeight = 16;
// Each band holds at least this many rows of blocks (4096 picture rows' worth of work is a few
// milliseconds); smaller pictures are encoded in one pass.
constexpr int kMinBandBlockRows = 24;

// Where a whole JPEG file's scan data begins, after its start-of-scan segment, and where its
// frame header's height is; false when the file is not laid out as libjpeg writes it.
bool findScan(const foundation::Bytes& file, std::size_t& scanStart, std::size_t& heightAt) {
    std::size_t at = 2;  // past the start-of-image marker
    heightAt = 0;
    while (at + 4 <= file.size() && file[at] == jpeg_marker::kMarker) {
        const std::uint8_t type = file[at + 1];
        const std::size_t length = (std::size_t(file[at + 2]) << 8) | file[at + 3];
        if (type == jpeg_marker::kBaselineFrame && at + 7 <= file.size()) heightAt = at + 5;
        if (type == jpeg_marker::kStartOfScan) {
            scanStart = at + 2 + length;
            return heightAt != 0 && scanStart + 2 <= file.size();
        }
        at += 2 + length;
    }
    return false;
}

// Appends a band's scan data (without its end-of-image marker), its restart markers renumbered
// as the whole picture's: the band starts after `blockRowsBefore` rows of blocks. Bytes 0xFF in
// coded data are always followed by a stuffed zero, so any 0xFF followed by 0xD0...0xD7 is a
// restart marker.
void appendScan(foundation::Bytes& out, const foundation::Bytes& band, std::size_t scanStart, int blockRowsBefore) {
    const std::size_t end = band.size() - 2;
    const std::size_t base = out.size();
    out.insert(out.end(), band.begin() + static_cast<std::ptrdiff_t>(scanStart), band.begin() + static_cast<std::ptrdiff_t>(end));
    if (blockRowsBefore % 8 == 0) return;
    std::uint8_t* p = out.data() + base;
    std::uint8_t* const last = out.data() + out.size() - 1;
    while (p < last) {
        p = static_cast<std::uint8_t*>(std::memchr(p, jpeg_marker::kMarker, static_cast<std::size_t>(last - p)));
        if (!p) break;
        if ((p[1] & 0xF8) == jpeg_marker::kFirstRestart)
            p[1] = static_cast<std::uint8_t>(jpeg_marker::kFirstRestart |
                                             ((p[1] - jpeg_marker::kFirstRestart + blockRowsBefore) & 7));
        p += 2;
    }
}

// The picture encoded in bands across the row workers, or nothing when it is too small to split
// or a band failed (the caller then encodes it in one pass).
std::optional<foundation::Bytes> compressInBands(const PixelBuffer& pixels, int quality,
                                                 const foundation::Bytes& exifSegment,
                                                 const foundation::Bytes& xmpSegment,
                                                 const foundation::Bytes& iccProfile) {
    const int blockRows = (pixels.height() + kBlockRowHeight - 1) / kBlockRowHeight;
    if (pixels.format() != PixelFormat::bgra8 || rowParallelism() < 2 || blockRows < 2 * kMinBandBlockRows ||
        pixels.height() > 0xFFFF)
        return std::nullopt;
    struct Band {
        int firstBlockRow = 0;
        std::optional<foundation::Bytes> data;
    };
    std::mutex mutex;
    std::vector<Band> bands;
    parallelRows(
        blockRows,
        [&](int begin, int end) {
            const RowRange range{begin * kBlockRowHeight, std::min(pixels.height(), end * kBlockRowHeight), true};
            // The first band writes the file's header and metadata; the others only their scan.
            const bool first = begin == 0;
            auto data = compress(pixels, quality, first ? exifSegment : foundation::Bytes{},
                                 first ? xmpSegment : foundation::Bytes{}, first ? iccProfile : foundation::Bytes{},
                                 range)
                            .optional();
            std::lock_guard lock(mutex);
            bands.push_back({begin, std::move(data)});
        },
        kMinBandBlockRows);
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.firstBlockRow < b.firstBlockRow; });
    std::size_t total = 2;
    std::vector<std::size_t> scans(bands.size());
    std::size_t heightAt = 0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        std::size_t bandHeightAt = 0;
        if (!bands[i].data || !findScan(*bands[i].data, scans[i], bandHeightAt)) return std::nullopt;
        if (i == 0) heightAt = bandHeightAt;
        total += bands[i].data->size() + 2;
    }
    foundation::Bytes out;
    out.reserve(total);
    foundation::adviseLargePages(out.data(), out.capacity());
    // The first band's header and scan, its frame header given the whole picture's height.
    const foundation::Bytes& head = *bands[0].data;
    out.insert(out.end(), head.begin(), head.end() - 2);
    out[heightAt] = static_cast<std::uint8_t>(pixels.height() >> 8);
    out[heightAt + 1] = static_cast<std::uint8_t>(pixels.height() & 0xFF);
    for (std::size_t i = 1; i < bands.size(); ++i) {
        // The marker one pass writes after the last row of blocks before this band.
        const int before = bands[i].firstBlockRow;
        out.push_back(jpeg_marker::kMarker);
        out.push_back(static_cast<std::uint8_t>(jpeg_marker::kFirstRestart | ((before - 1) & 7)));
        appendScan(out, *bands[i].data, scans[i], before);
    }
    out.push_back(jpeg_marker::kMarker);
    out.push_back(jpeg_marker::kEndOfImage);
    return out;
}

// ---- Auxiliary pictures --------------------------------------------------------------------------

constexpr int kAuxiliaryQuality = 95;
constexpr int kDepthLevels = 255;

std::string decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// A grey auxiliary picture (BGRA8 with equal channels) as a JPEG of its own: its description in its
// XMP, and the primary picture's orientation in its Exif, so that outside readers turn it as they
// turn the picture it lies over.
foundation::Result<foundation::Bytes> auxiliaryPicture(const PixelBuffer& grey, const MetadataCodec::XmpFields& fields,
                                                       const foundation::Value& orientation) {
    foundation::ValueDictionary properties;
    if (!orientation.isNull()) properties.set(property::orientation, orientation);
    const MetadataCodec::Blocks metadata = MetadataCodec::encode(properties, grey.width(), grey.height(), true);
    const std::string xmp =
        MetadataCodec::encodeXmpFields(JpegAuxiliaryImages::kNamespace, JpegAuxiliaryImages::kPrefix, fields);
    if (metadata.exif.size() + kExifPrefixSize > kMaxSegment || xmp.size() + kXmpPrefixSize > kMaxSegment)
        return foundation::fail("the description of an auxiliary picture is too large for a JPEG segment");
    return compress(grey, kAuxiliaryQuality, segment(kExifPrefix, kExifPrefixSize, metadata.exif.data(), metadata.exif.size()),
                    segment(kXmpPrefix, kXmpPrefixSize, xmp.data(), xmp.size()), {});
}

// The depth map as 8-bit levels over its finite range, in a grey picture, with its description.
foundation::Result<foundation::Bytes> depthPicture(const DepthData& depth, const foundation::Value& orientation) {
    const PixelBuffer& map = depth.depthDataMap();
    const auto [low, high] = depth.finiteRange();
    if (auto size = PixelBuffer::checkSize(map.width(), map.height()); !size) return size.failure();
    auto grey = PixelBuffer::make(map.width(), map.height(), PixelFormat::bgra8);
    const double scale = high > low ? kDepthLevels / (static_cast<double>(high) - low) : 0;
    for (int y = 0; y < map.height(); ++y) {
        std::uint8_t* row = grey->row(y);
        for (int x = 0; x < map.width(); ++x) {
            const float v = depth.valueAt(x, y);
            const auto level = std::isfinite(v) ? static_cast<std::uint8_t>(std::lround((v - low) * scale)) : 0;
            row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = level;
            row[x * 4 + 3] = 0xFF;
        }
    }
    return auxiliaryPicture(*grey,
                            {{JpegAuxiliaryImages::kTypeField, JpegAuxiliaryImages::kDepthType},
                             {"Type", depth.isDisparity() ? "Disparity" : "Depth"},
                             {"Format", bytesPerPixel(depth.depthDataType()) == 2 ? "Float16" : "Float32"},
                             {"Minimum", decimal(low)},
                             {"Maximum", decimal(high)},
                             {"Levels", std::to_string(kDepthLevels)}},
                            orientation);
}

// The auxiliary picture of that type in the file, decoded as stored, and its description; nothing
// without one, a failure for one that is damaged.
struct FoundAuxiliary {
    std::shared_ptr<PixelBuffer> pixels;
    MetadataCodec::XmpFields fields;
};
foundation::Result<std::optional<FoundAuxiliary>> findAuxiliary(const foundation::Bytes& data, std::string_view type,
                                                                const char* what) {
    for (const auto& picture : JpegAuxiliaryImages::find(data)) {
        if (picture.type != type) continue;
        const foundation::Bytes bytes(data.begin() + static_cast<std::ptrdiff_t>(picture.offset),
                                      data.begin() + static_cast<std::ptrdiff_t>(picture.offset + picture.size));
        Header header;
        if (auto read = readHeader(bytes, header); !read)
            return foundation::fail(std::string("damaged JPEG ") + what + ": " + read.error());
        auto decoded = decodeScaled(bytes, 1);
        if (!decoded) return foundation::fail(std::string("damaged JPEG ") + what + ": " + decoded.error());
        FoundAuxiliary found;
        found.pixels = std::move(*decoded);
        found.fields = MetadataCodec::decodeXmpFields(header.xmp, JpegAuxiliaryImages::kNamespace,
                                                      JpegAuxiliaryImages::kPrefix);
        return std::optional<FoundAuxiliary>(std::move(found));
    }
    return std::optional<FoundAuxiliary>();
}

}  // namespace jpeg_codec

const char* JpegCodec::typeIdentifier() const { return type::jpeg; }

foundation::Result<void> JpegCodec::canEncode(PixelFormat format) const {
    if (format == PixelFormat::bgra8 || format == PixelFormat::rgba16 || format == PixelFormat::rgb48) return {};
    return foundation::fail(std::string("JPEG cannot hold ") + pixelFormatName(format) + " pixels");
}

foundation::Result<foundation::Bytes> JpegCodec::encode(const Item& item) const {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    if (auto encodable = canEncode(pixels.format()); !encodable) return encodable.failure();
    // The thumbnail goes into the Exif block's second directory, where it must fit the segment
    // with the rest of the metadata; one that does not is left out.
    std::optional<foundation::Bytes> thumbnail;
    const auto thumbnailSide = entry(item.properties, property::thumbnailMaxPixelSize).intValue();
    if (thumbnailSide && *thumbnailSide > 0 && *thumbnailSide < std::max(pixels.width(), pixels.height())) {
        // From the picture's pyramid, which a capture's preview may have begun already.
        const auto small = item.image->pyramid().fitting(static_cast<int>(*thumbnailSide));
        if (!small) return foundation::fail("cannot encode JPEG: the thumbnail cannot be made");
        auto compressed = jpeg_codec::compress(*small, jpeg_codec::kThumbnailQuality, {}, {}, {});
        if (!compressed) return compressed.failure();
        thumbnail = std::move(*compressed);
    }
    MetadataCodec::Blocks metadata = MetadataCodec::encode(item.properties, pixels.width(), pixels.height(), true,
                                                           thumbnail ? &*thumbnail : nullptr);
    if (thumbnail && metadata.exif.size() + jpeg_codec::kExifPrefixSize > jpeg_codec::kMaxSegment) {
        foundation::logMessage(foundation::LogLevel::Debug, "imaging: the JPEG thumbnail does not fit its segment");
        metadata = MetadataCodec::encode(item.properties, pixels.width(), pixels.height(), true);
    }
    if (metadata.exif.size() + jpeg_codec::kExifPrefixSize > jpeg_codec::kMaxSegment ||
        metadata.xmp.size() + jpeg_codec::kXmpPrefixSize > jpeg_codec::kMaxSegment)
        return foundation::fail("the metadata is too large for a JPEG segment");
    const foundation::Bytes exifSegment = jpeg_codec::segment(jpeg_codec::kExifPrefix, jpeg_codec::kExifPrefixSize,
                                                              metadata.exif.data(), metadata.exif.size());
    const foundation::Bytes xmpSegment = jpeg_codec::segment(jpeg_codec::kXmpPrefix, jpeg_codec::kXmpPrefixSize,
                                                             metadata.xmp.data(), metadata.xmp.size());
    const int quality = lossyQuality(item.properties);
    auto banded = jpeg_codec::compressInBands(pixels, quality, exifSegment, xmpSegment, SRGBProfile::iccData());
    auto picture = banded ? foundation::Result<foundation::Bytes>(std::move(*banded))
                          : jpeg_codec::compress(pixels, quality, exifSegment, xmpSegment, SRGBProfile::iccData());
    if (!picture || (!item.depthData && item.mattes.empty())) return picture;
    // The depth map and the mattes follow the picture, lying over it as it is stored.
    const foundation::Value orientation = entry(item.properties, property::orientation);
    std::vector<foundation::Bytes> auxiliaries;
    if (item.depthData) {
        auto depth = jpeg_codec::depthPicture(*item.depthData, orientation);
        if (!depth) return depth.failure();
        auxiliaries.push_back(std::move(*depth));
    }
    for (const auto& [type, matte] : item.mattes) {
        if (!matte) continue;
        auto grey = jpeg_codec::auxiliaryPicture(
            *matte, {{JpegAuxiliaryImages::kTypeField, matte_type::auxiliaryType(type)}}, orientation);
        if (!grey) return grey.failure();
        auxiliaries.push_back(std::move(*grey));
    }
    return JpegAuxiliaryImages::join(*picture, auxiliaries);
}

foundation::Result<foundation::ValueDictionary> JpegCodec::properties(std::span<const std::uint8_t> data,
                                                                     std::size_t) const {
    jpeg_codec::Header header;
    if (auto read = jpeg_codec::readHeader(data, header); !read) return read.failure();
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

foundation::Result<void> JpegCodec::verify(const foundation::Bytes& data) {
    std::vector<std::uint8_t> row;
    jpeg_codec::ErrorManager errors;
    std::string message;
    if (jpeg_codec::verifyRows(data, row, errors, message)) return {};
    return foundation::fail(message);
}

foundation::Result<std::shared_ptr<PixelBuffer>> JpegCodec::decode(const foundation::Bytes& data, std::size_t) const {
    return jpeg_codec::decodeScaled(data, 1);
}

foundation::Result<std::shared_ptr<const PixelBuffer>> JpegCodec::thumbnail(const foundation::Bytes& data, std::size_t,
                                                                            int maxPixelSize) const {
    jpeg_codec::Header header;
    if (auto read = jpeg_codec::readHeader(data, header); !read) return read.failure();
    // The decoder scales by 1/2, 1/4 or 1/8 for little more than the cost of reading; the rest
    // is averaged.
    const int longer = std::max(header.width, header.height);
    unsigned denominator = 1;
    while (denominator < 8 && longer / static_cast<int>(denominator * 2) >= maxPixelSize) denominator *= 2;
    auto scaled = jpeg_codec::decodeScaled(data, denominator);
    if (!scaled) return scaled.failure();
    return scaledToFit(std::move(*scaled), maxPixelSize);
}

foundation::Result<std::shared_ptr<DepthData>> JpegCodec::depthData(const foundation::Bytes& data, std::size_t) const {
    const auto looked = jpeg_codec::findAuxiliary(data, JpegAuxiliaryImages::kDepthType, "depth data");
    if (!looked) return looked.failure();
    const auto& found = *looked;
    if (!found) return std::shared_ptr<DepthData>();
    bool disparity = true, half = false;
    double minimum = 0, maximum = 1, levels = jpeg_codec::kDepthLevels;
    for (const auto& [name, text] : found->fields) {
        if (name == "Type") disparity = text != "Depth";
        if (name == "Format") half = text == "Float16";
        if (name == "Minimum") minimum = std::strtod(text.c_str(), nullptr);
        if (name == "Maximum") maximum = std::strtod(text.c_str(), nullptr);
        if (name == "Levels") levels = std::strtod(text.c_str(), nullptr);
    }
    if (!(levels >= 1)) levels = jpeg_codec::kDepthLevels;
    const PixelBuffer& grey = *found->pixels;
    const PixelFormat format = disparity ? (half ? PixelFormat::disparityFloat16 : PixelFormat::disparityFloat32)
                                         : (half ? PixelFormat::depthFloat16 : PixelFormat::depthFloat32);
    if (auto size = PixelBuffer::checkSize(grey.width(), grey.height()); !size) return size.failure();
    auto map = PixelBuffer::make(grey.width(), grey.height(), format);
    const double step = (maximum - minimum) / levels;
    for (int y = 0; y < grey.height(); ++y) {
        const std::uint8_t* in = grey.row(y);
        for (int x = 0; x < grey.width(); ++x)
            DepthData::setValueAt(*map, x, y, static_cast<float>(minimum + in[x * 4 + 1] * step));
    }
    return DepthData::make(std::move(map));
}

foundation::Result<std::shared_ptr<PixelBuffer>> JpegCodec::matte(const foundation::Bytes& data, std::size_t,
                                                                  MatteType type) const {
    auto looked = jpeg_codec::findAuxiliary(data, matte_type::auxiliaryType(type), "matte");
    if (!looked) return looked.failure();
    auto& found = *looked;
    if (!found) return std::shared_ptr<PixelBuffer>();
    // Grey: every channel takes the stored level.
    PixelBuffer& pixels = *found->pixels;
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            row[x * 4] = row[x * 4 + 2] = row[x * 4 + 1];
            row[x * 4 + 3] = 0xFF;
        }
    }
    return std::move(found->pixels);
}

}  // namespace imaging
