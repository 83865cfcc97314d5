#include "platform/imaging/HeifCodec.h"

#include "platform/imaging/DecodeCounter.h"

#include "platform/foundation/NumericConversion.h"
#include "platform/imaging/CodecOptions.h"
#include "platform/foundation/CoreBudget.h"
#include "platform/imaging/Float16.h"
#include "platform/imaging/HeifBoxEditor.h"
#include "platform/imaging/HeifEncoderPool.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/RowParallel.h"
#include "platform/imaging/TypeIdentifier.h"

#include <libheif/heif.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace imaging {

namespace heif_codec {

constexpr const char* kDepthNamespace = "http://ns.orvela.app/imaging/depth/1.0/";
constexpr const char* kDepthPrefix = "imagingDepth";
constexpr int kDepthBits = 10;
constexpr int kDepthLevels = (1 << kDepthBits) - 1;
constexpr const char* kXmpContentType = "application/rdf+xml";

// Owners of libheif's objects.
struct Context {
    heif_context* context = heif_context_alloc();
    ~Context() { heif_context_free(context); }
};
struct Handle {
    heif_image_handle* handle = nullptr;
    ~Handle() { heif_image_handle_release(handle); }
};
struct Picture {
    heif_image* image = nullptr;
    ~Picture() { heif_image_release(image); }
};
struct EncodingOptions {
    heif_encoding_options* options = heif_encoding_options_alloc();
    ~EncodingOptions() { heif_encoding_options_free(options); }
};
struct ColourBox {
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    ~ColourBox() { heif_nclx_color_profile_free(nclx); }
};
struct DecodingOptions {
    heif_decoding_options* options = heif_decoding_options_alloc();
    ~DecodingOptions() { heif_decoding_options_free(options); }
};

// The failure of a libheif call, described by what was being done; nothing when it succeeded.
std::optional<foundation::Failure<>> failure(const heif_error& result, const std::string& what) {
    if (result.code == heif_error_Ok) return std::nullopt;
    return foundation::fail(what + ": " + (result.message ? result.message : "unknown error"));
}

heif_error writeToBytes(heif_context*, const void* data, size_t size, void* user) {
    auto* bytes = static_cast<foundation::Bytes*>(user);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// The file read into a context, and the handle of its top-level picture at the index.
foundation::Result<void> open(std::span<const std::uint8_t> data, std::size_t index, Context& context, Handle& handle) {
    std::optional<foundation::Failure<>> problem;
    heif_context_set_maximum_image_size_limit(context.context, PixelBuffer::kMaxSide);
    // A picture stored in tiles (as phones store theirs) decodes its tiles on every core.
    heif_context_set_max_decoding_threads(context.context, foundation::coreBudget());
    // A grid or overlay picture is built on its declared canvas before its crop: a canvas no
    // buffer may have would cost the decoder its whole size in time and memory for a picture
    // that can only be refused afterwards, or cropped from it down to a few pixels.
    if (const auto canvas = HeifBoxEditor::largestCanvas(data);
        canvas && (canvas->first > static_cast<std::uint32_t>(PixelBuffer::kMaxSide) ||
                   canvas->second > static_cast<std::uint32_t>(PixelBuffer::kMaxSide) ||
                   std::int64_t{canvas->first} * canvas->second > PixelBuffer::kMaxPixels)) {
        return foundation::fail("the HEIF picture's canvas is too large (" + std::to_string(canvas->first) + " × " +
                                std::to_string(canvas->second) + " pixels)");
    }
    if ((problem = failure(heif_context_read_from_memory_without_copy(context.context, data.data(), data.size(), nullptr),
               "damaged HEIF data")))
        return *problem;
    const int count = heif_context_get_number_of_top_level_images(context.context);
    if (count <= 0 || index >= static_cast<std::size_t>(count))
        return foundation::fail("the HEIF file has no picture " + std::to_string(index));
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_context_get_list_of_top_level_image_IDs(context.context, ids.data(), count);
    if ((problem = failure(heif_context_get_image_handle(context.context, ids[index], &handle.handle), "damaged HEIF data")))
        return *problem;
    return {};
}

// The metadata items of a handle: the Exif block (from its TIFF header on) and the XMP packet.
void readMetadata(const heif_image_handle* handle, foundation::Bytes& exif, std::string& xmp) {
    const int count = heif_image_handle_get_number_of_metadata_blocks(handle, nullptr);
    std::vector<heif_item_id> ids(static_cast<std::size_t>(std::max(count, 0)));
    heif_image_handle_get_list_of_metadata_block_IDs(handle, nullptr, ids.data(), count);
    for (heif_item_id id : ids) {
        const std::string type = heif_image_handle_get_metadata_type(handle, id);
        const char* contentType = heif_image_handle_get_metadata_content_type(handle, id);
        foundation::Bytes block(heif_image_handle_get_metadata_size(handle, id));
        if (block.empty() || heif_image_handle_get_metadata(handle, id, block.data()).code != heif_error_Ok) continue;
        if (type == "Exif" && exif.empty() && block.size() > 4) {
            // A 4-byte offset to the TIFF header comes first.
            const std::uint32_t skip = (std::uint32_t{block[0]} << 24) | (block[1] << 16) | (block[2] << 8) | block[3];
            if (skip <= block.size() - 4) exif.assign(block.begin() + 4 + skip, block.end());
        } else if (type == "mime" && contentType && std::strcmp(contentType, kXmpContentType) == 0 && xmp.empty()) {
            xmp.assign(block.begin(), block.end());
        }
    }
}

// The depth map as 10-bit levels over its finite range.
struct QuantizedDepth {
    Picture picture;
    float minimum = 0;
    float maximum = 0;
};

// The turn alone of an orientation: what a depth map is stored under. libheif mirrors only
// 8-bit pictures, so a 10-bit map marked mirrored is one its readers cannot show; the map's pixels
// are mirrored instead, and readers are left a turn, the one the picture's own turn is.
Orientation turnOf(Orientation orientation) {
    switch (orientation) {
    case Orientation::upMirrored:
    case Orientation::downMirrored: return Orientation::up;
    case Orientation::leftMirrored:
    case Orientation::rightMirrored: return Orientation::right;
    default: return orientation;
    }
}

// A map stored under `from` as it is stored under `to`: shown alike with either.
std::shared_ptr<const PixelBuffer> restored(std::shared_ptr<const PixelBuffer> map, Orientation from, Orientation to) {
    if (from == to) return map;
    return orientedStored(orientedUpright(std::move(map), from), to);
}

foundation::Result<void> quantizeDepth(const DepthData& depth, QuantizedDepth& out) {
    std::optional<foundation::Failure<>> problem;
    const PixelBuffer& map = depth.depthDataMap();
    const auto [low, high] = depth.finiteRange();
    out.minimum = low;
    out.maximum = high;
    if ((problem = failure(heif_image_create(map.width(), map.height(), heif_colorspace_monochrome, heif_chroma_monochrome,
                                 &out.picture.image),
               "cannot encode the depth data")) ||
        (problem = failure(heif_image_add_plane(out.picture.image, heif_channel_Y, map.width(), map.height(), kDepthBits),
               "cannot encode the depth data")))
        return *problem;
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(out.picture.image, heif_channel_Y, &stride);
    const double scale = high > low ? kDepthLevels / (static_cast<double>(high) - low) : 0;
    for (int y = 0; y < map.height(); ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(plane + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < map.width(); ++x) {
            const float v = depth.valueAt(x, y);
            row[x] = std::isfinite(v) ? static_cast<std::uint16_t>(std::lround((v - low) * scale)) : 0;
        }
    }
    return {};
}

// A grey BGRA8 matte as an 8-bit monochrome picture (its green channel).
foundation::Result<void> greyPicture(const PixelBuffer& matte, Picture& out) {
    std::optional<foundation::Failure<>> problem;
    if ((problem = failure(heif_image_create(matte.width(), matte.height(), heif_colorspace_monochrome, heif_chroma_monochrome,
                                 &out.image),
               "cannot encode a matte")) ||
        (problem = failure(heif_image_add_plane(out.image, heif_channel_Y, matte.width(), matte.height(), 8),
               "cannot encode a matte")))
        return *problem;
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(out.image, heif_channel_Y, &stride);
    for (int y = 0; y < matte.height(); ++y) {
        const std::uint8_t* in = matte.row(y);
        std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < matte.width(); ++x) row[x] = in[x * 4 + 1];
    }
    return {};
}

// The top-level pictures of a context being written, in order.
std::vector<heif_item_id> topLevelIDs(heif_context* context) {
    const int count = heif_context_get_number_of_top_level_images(context);
    std::vector<heif_item_id> ids(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) heif_context_get_list_of_top_level_image_IDs(context, ids.data(), count);
    return ids;
}

// Full-range BT.601 luma and colour differences of an RGB triplet, in 16-bit fixed point: what
// the colour box below states.
inline std::uint8_t lumaOf(int r, int g, int b) {
    return static_cast<std::uint8_t>((19595 * r + 38470 * g + 7471 * b + 32768) >> 16);
}
inline std::uint8_t clampByte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
inline std::uint8_t blueDifferenceOf(int r, int g, int b) {
    return clampByte((-11059 * r - 21709 * g + 32768 * b + (128 << 16) + 32768) >> 16);
}
inline std::uint8_t redDifferenceOf(int r, int g, int b) {
    return clampByte((32768 * r - 27439 * g - 5329 * b + (128 << 16) + 32768) >> 16);
}

// The colour box every picture of ours carries: sRGB primaries and transfer, the full-range BT.601
// colour differences its samples are stored in.
void describeSRGB(heif_color_profile_nclx& nclx) {
    nclx.color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    nclx.transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx.matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx.full_range_flag = 1;
}

// An 8-bit 4:2:0 picture of opaque BGRA8 pixels (their colours taken as they are stored), whose
// colour box says sRGB, full range, BT.601 colour differences. The encoder takes these planes as
// they are: the conversion runs here, in bands of row pairs across the row workers (unless asked
// to stay on the calling thread), rather than in the library on one thread through an RGB copy of
// the whole picture. Each colour difference is that of its 2 x 2 pixels' mean. With a region, the
// picture is the `width` x `height` pixels from (left, top), the last column and row of the buffer
// repeated where the region runs past it.
struct Region {
    int left = 0, top = 0, width = 0, height = 0;
};

foundation::Result<void> sRGBPicture(const PixelBuffer& bgra, Picture& picture, std::optional<Region> area = std::nullopt,
                                     bool spread = true) {
    std::optional<foundation::Failure<>> problem;
    const Region region = area.value_or(Region{0, 0, bgra.width(), bgra.height()});
    const int width = region.width, height = region.height;
    const int lastColumn = bgra.width() - 1, lastRow = bgra.height() - 1;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    if ((problem = failure(heif_image_create(width, height, heif_colorspace_YCbCr, heif_chroma_420, &picture.image),
               "cannot encode HEIF")) ||
        (problem = failure(heif_image_add_plane(picture.image, heif_channel_Y, width, height, 8), "cannot encode HEIF")) ||
        (problem = failure(heif_image_add_plane(picture.image, heif_channel_Cb, chromaWidth, chromaHeight, 8), "cannot encode HEIF")) ||
        (problem = failure(heif_image_add_plane(picture.image, heif_channel_Cr, chromaWidth, chromaHeight, 8), "cannot encode HEIF")))
        return *problem;
    int lumaStride = 0, blueStride = 0, redStride = 0;
    std::uint8_t* luma = heif_image_get_plane(picture.image, heif_channel_Y, &lumaStride);
    std::uint8_t* blue = heif_image_get_plane(picture.image, heif_channel_Cb, &blueStride);
    std::uint8_t* red = heif_image_get_plane(picture.image, heif_channel_Cr, &redStride);
    // Columns of the region that lie in the buffer; those after them repeat its last.
    const int inside = std::clamp(lastColumn + 1 - region.left, 0, width);
    const auto pixelAt = [&](const std::uint8_t* row, int x) {
        return row + static_cast<std::ptrdiff_t>(std::min(region.left + x, lastColumn)) * 4;
    };
    const auto rows = [&](int begin, int end) {
        for (int cy = begin; cy < end; ++cy) {
            const int y0 = 2 * cy, y1 = std::min(y0 + 1, height - 1);
            const std::uint8_t* top = bgra.row(std::min(region.top + y0, lastRow));
            const std::uint8_t* bottom = bgra.row(std::min(region.top + y1, lastRow));
            std::uint8_t* lumaTop = luma + static_cast<std::ptrdiff_t>(y0) * lumaStride;
            std::uint8_t* lumaBottom = luma + static_cast<std::ptrdiff_t>(y1) * lumaStride;
            std::uint8_t* blueRow = blue + static_cast<std::ptrdiff_t>(cy) * blueStride;
            std::uint8_t* redRow = red + static_cast<std::ptrdiff_t>(cy) * redStride;
            const std::uint8_t* topLeft = top + static_cast<std::ptrdiff_t>(region.left) * 4;
            const std::uint8_t* bottomLeft = bottom + static_cast<std::ptrdiff_t>(region.left) * 4;
            for (int x = 0; x < inside; ++x) {
                const std::uint8_t* p = topLeft + static_cast<std::ptrdiff_t>(x) * 4;
                const std::uint8_t* q = bottomLeft + static_cast<std::ptrdiff_t>(x) * 4;
                lumaTop[x] = lumaOf(p[2], p[1], p[0]);
                lumaBottom[x] = lumaOf(q[2], q[1], q[0]);
            }
            for (int x = inside; x < width; ++x) {
                const std::uint8_t* p = pixelAt(top, x);
                const std::uint8_t* q = pixelAt(bottom, x);
                lumaTop[x] = lumaOf(p[2], p[1], p[0]);
                lumaBottom[x] = lumaOf(q[2], q[1], q[0]);
            }
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const int x0 = 2 * cx, x1 = std::min(x0 + 1, width - 1);
                const std::uint8_t* a = pixelAt(top, x0);
                const std::uint8_t* b = pixelAt(top, x1);
                const std::uint8_t* c = pixelAt(bottom, x0);
                const std::uint8_t* d = pixelAt(bottom, x1);
                const int r = (a[2] + b[2] + c[2] + d[2] + 2) >> 2;
                const int g = (a[1] + b[1] + c[1] + d[1] + 2) >> 2;
                const int bl = (a[0] + b[0] + c[0] + d[0] + 2) >> 2;
                blueRow[cx] = blueDifferenceOf(r, g, bl);
                redRow[cx] = redDifferenceOf(r, g, bl);
            }
        }
    };
    if (spread) parallelRows(chromaHeight, rows, std::max(1, 128 * 1024 / std::max(1, width * 8)));
    else rows(0, chromaHeight);
    ColourBox srgb;
    if (!srgb.nclx) return foundation::fail("cannot encode HEIF: out of memory");
    describeSRGB(*srgb.nclx);
    if ((problem = failure(heif_image_set_nclx_color_profile(picture.image, srgb.nclx), "cannot encode HEIF")))
        return *problem;
    return {};
}

// Pictures whose longer side exceeds a tile's are stored as a grid of tiles, which encode, and
// decode, on several cores at once. The tiles are as few as the side allows and of one size each
// way (a multiple of 16 pixels, the picture split evenly, so that little is padding): a 12-megapixel
// picture is four tiles, each coded on one core. Each tile costs an encoder opened and closed,
// and the HEVC encoder keeps a little of every one it opens for the process's life, which a burst
// of photos would pile up; many small tiles would also leave more of the decoders' work idle
// than they share out.
constexpr int kTileSide = 2048;
constexpr int kTileAlignment = 16;

struct TileLayout {
    int columns = 1, rows = 1, width = 0, height = 0;
};

std::optional<TileLayout> tileLayout(int width, int height) {
    if (std::max(width, height) <= kTileSide) return std::nullopt;
    const auto parts = [](int length) { return (length + kTileSide - 1) / kTileSide; };
    const auto side = [](int length, int count) {
        return ((length + count - 1) / count + kTileAlignment - 1) / kTileAlignment * kTileAlignment;
    };
    TileLayout layout;
    layout.columns = parts(width);
    layout.rows = parts(height);
    layout.width = side(width, layout.columns);
    layout.height = side(height, layout.rows);
    return layout;
}

// Each tile of the picture (row by row, the last row and column padded with the picture's edge) as
// a file of its own holding it as one coded picture with its colour box, encoded a few at once,
// each with an encoder of its own on its share of the cores.
foundation::Result<std::vector<foundation::Bytes>> encodeTiles(const PixelBuffer& bgra, int pictureQuality,
                                                              const TileLayout& layout) {
    const int columns = layout.columns;
    const int count = layout.columns * layout.rows;
    std::vector<foundation::Bytes> files(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    std::mutex mutex;
    std::optional<foundation::Failure<>> firstProblem;
    const auto work = [&] {
        const auto noteProblem = [&](foundation::Failure<> problem) {
            std::lock_guard lock(mutex);
            if (!firstProblem) firstProblem = std::move(problem);
            next = count;
        };
        auto encoder = HeifEncoderPool::take(HeifEncoderPool::Kind::tile, pictureQuality);
        if (!encoder) return noteProblem(encoder.failure());
        for (int index = next++; index < count; index = next++) {
            Picture tile;
            const Region region{(index % columns) * layout.width, (index / columns) * layout.height, layout.width,
                                layout.height};
            if (auto made = sRGBPicture(bgra, tile, region, false); !made) return noteProblem(made.failure());
            Context context;
            EncodingOptions options;
            options.options->macOS_compatibility_workaround = 0;
            options.options->macOS_compatibility_workaround_no_nclx_profile = 0;
            Handle handle;
            if (auto problem = failure(heif_context_encode_image(context.context, tile.image, encoder->get(),
                                                                 options.options, &handle.handle),
                                       "cannot encode HEIF"))
                return noteProblem(*problem);
            heif_writer writer{};
            writer.writer_api_version = 1;
            writer.write = writeToBytes;
            auto& file = files[static_cast<std::size_t>(index)];
            if (auto problem = failure(heif_context_write(context.context, &writer, &file), "cannot write HEIF"))
                return noteProblem(*problem);
        }
    };
    const int threads = std::clamp(HeifEncoderPool::tilesAtOnce(), 1, count);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (auto& helper : helpers) helper.join();
    if (firstProblem) return *firstProblem;
    return files;
}

// The orientation of the file's Exif metadata.
Orientation storedOrientation(const foundation::ValueDictionary& properties) {
    const auto raw = entry(properties, property::orientation).intValue();
    return raw && *raw > 0 ? orientationFromRaw(static_cast<std::uint32_t>(*raw)).value_or(Orientation::up)
                           : Orientation::up;
}

std::string decimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// How libheif's thumbnail assignment takes its two images. Its header names the master first, but
// the libheif this was built against records the reference from the first to the second, so that
// the master would become the thumbnail's thumbnail; a library that keeps to its header is met by
// the check of each written file, which turns the order once.
enum class ThumbnailOrder { thumbnailFirst, masterFirst };
std::atomic<ThumbnailOrder> thumbnailOrder{ThumbnailOrder::thumbnailFirst};
std::atomic<bool> thumbnailOrderConfirmed{false};

heif_error assignThumbnail(heif_context* context, const heif_image_handle* master, const heif_image_handle* thumbnail,
                           ThumbnailOrder order) {
    return order == ThumbnailOrder::thumbnailFirst ? heif_context_assign_thumbnail(context, thumbnail, master)
                                                   : heif_context_assign_thumbnail(context, master, thumbnail);
}

// After a file written with `used` came out reversed: whether to encode it again, the order turned
// (here, or by another encoding meanwhile); false when `used` had been seen to work (the file is
// wrong for another reason).
bool learnThumbnailOrder(ThumbnailOrder used) {
    if (thumbnailOrder.load() != used) return true;
    if (thumbnailOrderConfirmed.exchange(true)) return false;
    thumbnailOrder.store(used == ThumbnailOrder::thumbnailFirst ? ThumbnailOrder::masterFirst : ThumbnailOrder::thumbnailFirst);
    return true;
}

void confirmThumbnailOrder(ThumbnailOrder used) {
    if (thumbnailOrder.load() == used) thumbnailOrderConfirmed.store(true);
}

// Whether the written file's primary picture has a thumbnail (its boxes read, nothing decoded).
bool thumbnailOfPrimary(const foundation::Bytes& file) {
    Context context;
    if (heif_context_read_from_memory_without_copy(context.context, file.data(), file.size(), nullptr).code != heif_error_Ok)
        return false;
    Handle primary;
    if (heif_context_get_primary_image_handle(context.context, &primary.handle).code != heif_error_Ok) return false;
    return heif_image_handle_get_number_of_thumbnails(primary.handle) > 0;
}

}  // namespace heif_codec

const char* HeifCodec::typeIdentifier() const { return type::heic; }

foundation::Result<void> HeifCodec::canEncode(PixelFormat format) const {
    if (format == PixelFormat::bgra8 || format == PixelFormat::rgba16 || format == PixelFormat::rgb48) return {};
    return foundation::fail(std::string("HEIF cannot hold ") + pixelFormatName(format) + " pixels");
}

foundation::Result<foundation::Bytes> HeifCodec::encode(const Item& item) const {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    if (auto encodable = canEncode(pixels.format()); !encodable) return encodable.failure();
    std::optional<foundation::Failure<>> problem;
    std::shared_ptr<const PixelBuffer> bgra = item.image->sharedPixelBuffer();
    if (pixels.format() != PixelFormat::bgra8) bgra = convertedToBGRA8(pixels);
    // libheif stores the picture as given and records the orientation in rotation and mirror
    // properties, which viewers apply.
    const auto orientationValue = entry(item.properties, property::orientation).intValue();
    // Without one (or with one no file can hold), the picture is upright: libheif's default.
    const auto storedRaw = orientationValue && *orientationValue > 0
                               ? foundation::exactCast<std::uint32_t>(*orientationValue)
                               : std::nullopt;
    const Orientation orientation =
        storedRaw ? orientationFromRaw(*storedRaw).value_or(Orientation::up) : Orientation::up;

    heif_codec::Context context;
    // A large picture is stored as a grid of tiles, encoded several at once: libheif
    // writes a small stand-in for it that carries what the picture carries (its thumbnail,
    // metadata, auxiliary pictures, colour, turn and mirror), which then becomes the grid.
    const auto layout = heif_codec::tileLayout(bgra->width(), bgra->height());
    const bool tiled = layout.has_value();
    std::vector<foundation::Bytes> tiles;
    if (tiled) {
        auto encoded = heif_codec::encodeTiles(*bgra, lossyQuality(item.properties), *layout);
        if (!encoded) return encoded.failure();
        tiles = std::move(*encoded);
    }
    const auto encoder = HeifEncoderPool::take(tiled ? HeifEncoderPool::Kind::tile : HeifEncoderPool::Kind::picture,
                                               lossyQuality(item.properties));
    if (!encoder) return encoder.failure();

    heif_codec::Picture picture;
    if (tiled) {
        constexpr int kStandInSide = 64;
        if (auto made = heif_codec::sRGBPicture(*bgra, picture, heif_codec::Region{0, 0, kStandInSide, kStandInSide}, false);
            !made)
            return made.failure();
    } else if (auto made = heif_codec::sRGBPicture(*bgra, picture); !made) {
        return made.failure();
    }

    heif_codec::EncodingOptions options;
    // Plain coded items (a crop property where needed) rather than grid wrappers.
    options.options->macOS_compatibility_workaround = 0;
    // The picture's colour box states its colours (sRGBPicture), for readers that do not look
    // into the coded stream.
    options.options->macOS_compatibility_workaround_no_nclx_profile = 0;
    options.options->image_orientation = static_cast<heif_orientation>(orientation);
    heif_codec::Handle handle;
    if ((problem = heif_codec::failure(
             heif_context_encode_image(context.context, picture.image, encoder->get(), options.options, &handle.handle),
             "cannot encode HEIF")))
        return *problem;
    // The thumbnail item, reduced from the picture (its longer side the size asked for, both sides
    // even, as libheif's own reduction makes them) and turned like it. It is reduced and tagged
    // here: libheif's own thumbnail call loses the picture's colour box, and a thumbnail without
    // one states no colours at all.
    bool madeThumbnail = false;
    const auto thumbnailOrderUsed = heif_codec::thumbnailOrder.load();
    const auto thumbnailSide = entry(item.properties, property::thumbnailMaxPixelSize).intValue();
    if (thumbnailSide && *thumbnailSide > 0 && *thumbnailSide < std::max(bgra->width(), bgra->height())) {
        const long side = *thumbnailSide;
        const long width = bgra->width(), height = bgra->height();
        const int thumbnailWidth = static_cast<int>(std::max(2L, (width > height ? side : width * side / height) & ~1L));
        const int thumbnailHeight = static_cast<int>(std::max(2L, (width > height ? height * side / width : side) & ~1L));
        // A picture stored in tiles is never whole in libheif: it reduces one reduced here to
        // twice the size (the few pixels it picks from averaged here).
        heif_codec::Picture halfReduced;
        if (tiled) {
            const auto larger = scaledToFit(bgra, static_cast<int>(std::min<long>(2 * side, std::max(width, height))));
            if (!larger) return foundation::fail("cannot encode the HEIF thumbnail");
            if (auto made = heif_codec::sRGBPicture(*larger, halfReduced); !made) return made.failure();
        }
        heif_codec::Picture reduced;
        if ((problem = heif_codec::failure(
                 heif_image_scale_image(tiled ? halfReduced.image : picture.image, &reduced.image, thumbnailWidth,
                                        thumbnailHeight, nullptr),
                 "cannot encode the HEIF thumbnail")))
            return *problem;
        heif_codec::ColourBox srgb;
        if (!srgb.nclx) return foundation::fail("cannot encode the HEIF thumbnail: out of memory");
        heif_codec::describeSRGB(*srgb.nclx);
        heif_codec::Handle thumbnail;
        if ((problem = heif_codec::failure(heif_image_set_nclx_color_profile(reduced.image, srgb.nclx),
                                           "cannot encode the HEIF thumbnail")) ||
            (problem = heif_codec::failure(heif_context_encode_image(context.context, reduced.image, encoder->get(),
                                                                     options.options, &thumbnail.handle),
                                           "cannot encode the HEIF thumbnail")) ||
            (problem = heif_codec::failure(heif_codec::assignThumbnail(context.context, handle.handle, thumbnail.handle, thumbnailOrderUsed),
                                           "cannot encode the HEIF thumbnail")))
            return *problem;
        madeThumbnail = true;
    }
    const std::vector<heif_item_id> pictures = heif_codec::topLevelIDs(context.context);

    const MetadataCodec::Blocks metadata = MetadataCodec::encode(item.properties, pixels.width(), pixels.height());
    if (!metadata.exif.empty() &&
        (problem =
             heif_codec::failure(heif_context_add_exif_metadata(context.context, handle.handle, metadata.exif.data(),
                                                                static_cast<int>(metadata.exif.size())),
                                 "cannot write the Exif metadata")))
        return *problem;
    if (!metadata.xmp.empty() && (problem = heif_codec::failure(
                                      heif_context_add_XMP_metadata(context.context, handle.handle, metadata.xmp.data(),
                                                                    static_cast<int>(metadata.xmp.size())),
                                      "cannot write the XMP metadata")))
        return *problem;

    heif_codec::Handle depthHandle;
    heif_item_id depthId = 0;
    if (item.depthData) {
        // Stored under the picture's turn, its mirroring done in its pixels.
        const Orientation depthOrientation = heif_codec::turnOf(orientation);
        const auto depthData =
            DepthData::make(heif_codec::restored(item.depthData->sharedDepthDataMap(), orientation, depthOrientation));
        if (!depthData) return depthData.failure();
        heif_codec::QuantizedDepth depth;
        if (auto quantized = heif_codec::quantizeDepth(**depthData, depth); !quantized) return quantized.failure();
        const auto lossless = HeifEncoderPool::take(HeifEncoderPool::Kind::depth, 100);
        if (!lossless) return lossless.failure();
        heif_codec::EncodingOptions depthOptions;
        depthOptions.options->macOS_compatibility_workaround = 0;
        depthOptions.options->image_orientation = static_cast<heif_orientation>(depthOrientation);
        if ((problem =
                 heif_codec::failure(heif_context_encode_image(context.context, depth.picture.image, lossless->get(),
                                                               depthOptions.options, &depthHandle.handle),
                                     "cannot encode the depth data")))
            return *problem;
        // The depth map is the picture that encoding just added.
        for (const heif_item_id id : heif_codec::topLevelIDs(context.context))
            if (std::find(pictures.begin(), pictures.end(), id) == pictures.end()) depthId = id;
        // Orientation: the picture's, which the map is read back under; StoredOrientation: the
        // one its pixels are stored under, where the two differ.
        MetadataCodec::XmpFields fields = {
            {"Type", item.depthData->isDisparity() ? "Disparity" : "Depth"},
            {"Format", bytesPerPixel(item.depthData->depthDataType()) == 2 ? "Float16" : "Float32"},
            {"Minimum", heif_codec::decimal(depth.minimum)},
            {"Maximum", heif_codec::decimal(depth.maximum)},
            {"Levels", std::to_string(heif_codec::kDepthLevels)},
            {"Orientation", std::to_string(static_cast<int>(orientation))}};
        if (depthOrientation != orientation)
            fields.emplace_back("StoredOrientation", std::to_string(static_cast<int>(depthOrientation)));
        const std::string xmp =
            MetadataCodec::encodeXmpFields(heif_codec::kDepthNamespace, heif_codec::kDepthPrefix, fields);
        if ((problem = heif_codec::failure(heif_context_add_XMP_metadata(context.context, depthHandle.handle,
                                                                         xmp.data(), static_cast<int>(xmp.size())),
                                           "cannot describe the depth data")))
            return *problem;
    }

    // The mattes, each a grey picture of its own that becomes the primary picture's auxiliary,
    // stored as the picture is and turned the same way, like the depth map.
    std::vector<std::pair<heif_item_id, MatteType>> matteIds;
    for (const auto& [type, matte] : item.mattes) {
        if (!matte || matte->format() != PixelFormat::bgra8) continue;
        heif_codec::Picture grey;
        if (auto made = heif_codec::greyPicture(*matte, grey); !made) return made.failure();
        const auto matteEncoder = HeifEncoderPool::take(HeifEncoderPool::Kind::depth, 100);
        if (!matteEncoder) return matteEncoder.failure();
        heif_codec::EncodingOptions matteOptions;
        matteOptions.options->macOS_compatibility_workaround = 0;
        matteOptions.options->image_orientation = static_cast<heif_orientation>(orientation);
        heif_codec::Handle matteHandle;
        if ((problem = heif_codec::failure(heif_context_encode_image(context.context, grey.image, matteEncoder->get(),
                                                                     matteOptions.options, &matteHandle.handle),
                                           "cannot encode a matte")))
            return *problem;
        // Said so, as for the depth map: mattes of earlier files are not turned.
        if (orientation != Orientation::up) {
            const std::string xmp =
                MetadataCodec::encodeXmpFields(heif_codec::kDepthNamespace, heif_codec::kDepthPrefix,
                                               {{"Orientation", std::to_string(static_cast<int>(orientation))}});
            if ((problem = heif_codec::failure(heif_context_add_XMP_metadata(context.context, matteHandle.handle,
                                                                             xmp.data(), static_cast<int>(xmp.size())),
                                               "cannot describe a matte")))
                return *problem;
        }
        for (const heif_item_id id : heif_codec::topLevelIDs(context.context)) {
            const bool known = std::find(pictures.begin(), pictures.end(), id) != pictures.end() || id == depthId ||
                               std::any_of(matteIds.begin(), matteIds.end(), [id](const auto& m) { return m.first == id; });
            if (!known) matteIds.emplace_back(id, type);
        }
    }

    foundation::Bytes output;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = heif_codec::writeToBytes;
    if ((problem = heif_codec::failure(heif_context_write(context.context, &writer, &output), "cannot write HEIF")))
        return *problem;
    if (const auto once = HeifBoxEditor::removeDuplicateBrands(output); !once) return once.failure();
    if (madeThumbnail && !heif_codec::thumbnailOfPrimary(output)) {
        // The library recorded the thumbnail reference the other way round from what this process
        // took it to do: learnt once, and the picture encoded again.
        if (!heif_codec::learnThumbnailOrder(thumbnailOrderUsed)) return foundation::fail("cannot encode the HEIF thumbnail: its reference is reversed");
        return encode(item);
    }
    if (madeThumbnail) heif_codec::confirmThumbnailOrder(thumbnailOrderUsed);
    if (depthHandle.handle) {
        // The depth map, written as a picture of its own, becomes the primary picture's auxiliary.
        heif_item_id primary = 0;
        if ((problem = heif_codec::failure(heif_context_get_primary_image_ID(context.context, &primary),
                                           "cannot write HEIF")))
            return *problem;
        if (depthId == 0 || depthId == primary) return foundation::fail("cannot write HEIF: unexpected pictures");
        if (const auto attached = HeifBoxEditor::attachAuxiliaryImage(output, depthId, primary,
                                                                      HeifBoxEditor::kDepthAuxiliaryType);
            !attached)
            return attached.failure();
    }
    if (!matteIds.empty()) {
        heif_item_id primary = 0;
        if ((problem = heif_codec::failure(heif_context_get_primary_image_ID(context.context, &primary),
                                           "cannot write HEIF")))
            return *problem;
        for (const auto& [id, type] : matteIds) {
            if (id == primary) return foundation::fail("cannot write HEIF: unexpected pictures");
            if (const auto attached = HeifBoxEditor::attachAuxiliaryImage(output, id, primary,
                                                                          matte_type::auxiliaryType(type));
                !attached)
                return attached.failure();
        }
    }
    if (tiled) {
        heif_item_id primary = 0;
        if ((problem = heif_codec::failure(heif_context_get_primary_image_ID(context.context, &primary),
                                           "cannot write HEIF")))
            return *problem;
        if (const auto grid = HeifBoxEditor::storeAsGrid(
                output, primary, static_cast<std::uint32_t>(layout->columns), static_cast<std::uint32_t>(layout->rows),
                static_cast<std::uint32_t>(bgra->width()), static_cast<std::uint32_t>(bgra->height()), tiles);
            !grid)
            return grid.failure();
    }
    if (const auto normalised = HeifBoxEditor::normaliseItemProperties(output); !normalised)
        return normalised.failure();
    return output;
}

foundation::Result<std::size_t> HeifCodec::imageCount(std::span<const std::uint8_t> data) const {
    heif_codec::Context context;
    std::optional<foundation::Failure<>> problem;
    if ((problem = heif_codec::failure(
             heif_context_read_from_memory_without_copy(context.context, data.data(), data.size(), nullptr),
             "damaged HEIF data")))
        return *problem;
    const int count = heif_context_get_number_of_top_level_images(context.context);
    if (count <= 0) return foundation::fail("the HEIF file holds no picture");
    return static_cast<std::size_t>(count);
}

foundation::Result<foundation::ValueDictionary> HeifCodec::properties(std::span<const std::uint8_t> data,
                                                                     std::size_t index) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (auto opened = heif_codec::open(data, index, context, handle); !opened) return opened.failure();
    foundation::ValueDictionary properties{
        {property::pixelWidth, 0},
        {property::pixelHeight, 0},
        {property::depth, std::max(8, heif_image_handle_get_luma_bits_per_pixel(handle.handle))},
        {property::colorModel, property::colorModelRGB},
        {property::hasAlpha, heif_image_handle_has_alpha_channel(handle.handle) != 0},
    };
    foundation::Bytes exif;
    std::string xmp;
    heif_codec::readMetadata(handle.handle, exif, xmp);
    MetadataCodec::decode(exif.data(), exif.size(), xmp, properties);
    // The size as shown, turned back by the orientation: the size as stored.
    int width = heif_image_handle_get_width(handle.handle);
    int height = heif_image_handle_get_height(handle.handle);
    if (swapsSides(heif_codec::storedOrientation(properties))) std::swap(width, height);
    properties.set(property::pixelWidth, width);
    properties.set(property::pixelHeight, height);
    return properties;
}

namespace heif_codec {

// The decoded picture's red, green and blue planes of 8 bits; nothing when it came otherwise.
std::optional<PlanarPicture> planesOf(const heif_image* image) {
    if (heif_image_get_colorspace(image) != heif_colorspace_RGB || heif_image_get_chroma_format(image) != heif_chroma_444)
        return std::nullopt;
    const std::array channels{heif_channel_R, heif_channel_G, heif_channel_B};
    PlanarPicture planar;
    planar.width = heif_image_get_width(image, heif_channel_R);
    planar.height = heif_image_get_height(image, heif_channel_R);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (heif_image_get_bits_per_pixel_range(image, channels[i]) != 8 ||
            heif_image_get_width(image, channels[i]) != planar.width || heif_image_get_height(image, channels[i]) != planar.height)
            return std::nullopt;
        int stride = 0;
        planar.planes[i].data = heif_image_get_plane_readonly(image, channels[i], &stride);
        planar.planes[i].bytesPerRow = stride;
        if (!planar.planes[i].data) return std::nullopt;
    }
    return planar;
}

// The orientation that the transforming properties of a primary picture show it in, for the
// lists this codec writes (a turn, a mirror, or a turn and then a mirror, as libheif reads them);
// none for any other list, a crop among them for one.
std::optional<Orientation> orientationOfTransforms(const std::vector<std::pair<std::string, std::uint8_t>>& transforms) {
    using Transform = std::pair<std::string, std::uint8_t>;
    static const std::vector<std::pair<std::vector<Transform>, Orientation>> known = {
        {{}, Orientation::up},
        {{{"imir", 1}}, Orientation::upMirrored},
        {{{"irot", 2}}, Orientation::down},
        {{{"imir", 0}}, Orientation::downMirrored},
        {{{"irot", 3}, {"imir", 1}}, Orientation::leftMirrored},
        {{{"irot", 3}}, Orientation::right},
        {{{"irot", 3}, {"imir", 0}}, Orientation::rightMirrored},
        {{{"irot", 1}}, Orientation::left},
    };
    for (const auto& [list, orientation] : known)
        if (list == transforms) return orientation;
    return std::nullopt;
}

// The picture of `picture` (the primary or one of its thumbnails) as stored: decoded as shown
// (crop, rotation and mirroring applied), then turned back by the primary's Exif orientation,
// which this codec writes in step with the rotation and mirroring. With a size, it is reduced to
// fit that size before it is turned (a small picture turns quickly). The primary decoded whole,
// given its file, is taken as coded where its turn and mirror are those its orientation undoes
// and its sides are even (so that no colour sample moves with the turn): the same pixels,
// without libheif's turn of the whole picture on one core and the turn back.
foundation::Result<std::shared_ptr<PixelBuffer>> decodeStored(const heif_image_handle* picture,
                                                              const heif_image_handle* primary, int maxPixelSize = 0,
                                                              std::span<const std::uint8_t> primaryFile = {}) {
    std::optional<foundation::Failure<>> problem;
    std::shared_ptr<const PixelBuffer> shown;
    foundation::ValueDictionary properties;
    foundation::Bytes exif;
    std::string xmp;
    readMetadata(primary, exif, xmp);
    MetadataCodec::decode(exif.data(), exif.size(), {}, properties);
    const Orientation orientation = storedOrientation(properties);
    bool asCoded = false;
    if (picture == primary && maxPixelSize == 0 && !primaryFile.empty() && heif_image_handle_get_width(picture) % 2 == 0 &&
        heif_image_handle_get_height(picture) % 2 == 0) {
        const auto transforms = HeifBoxEditor::primaryTransforms(primaryFile);
        asCoded = transforms && orientationOfTransforms(*transforms) == orientation;
    }
    if (!heif_image_handle_has_alpha_channel(picture) && heif_image_handle_get_luma_bits_per_pixel(picture) == 8) {
        // An opaque picture comes as red, green and blue planes, the format libheif puts a grid's
        // tiles together in (each tile converted on a core of its own), and is made BGRA here on
        // the row workers, after it is reduced when it is to be shown smaller (only the pixels
        // kept): interleaved RGBA would cost one more pass over the whole picture, on one core in
        // libheif.
        Picture planar;
        DecodingOptions coded;
        if (asCoded && coded.options) coded.options->ignore_transformations = 1;
        if ((problem = failure(heif_decode_image(picture, &planar.image, heif_colorspace_RGB, heif_chroma_444,
                                                 asCoded ? coded.options : nullptr),
                   "damaged HEIF data")))
            return *problem;
        if (const auto planes = planesOf(planar.image)) {
            if (picture == primary) DecodeCounter::noteFullDecode(planes->width, planes->height);
            if (auto size = PixelBuffer::checkSize(planes->width, planes->height); !size) return size.failure();
            if (maxPixelSize > 0 && std::max(planes->width, planes->height) > maxPixelSize) {
                shown = scaledToFit(*planes, maxPixelSize);
            } else {
                auto pixels = PixelBuffer::makeForOverwrite(planes->width, planes->height, PixelFormat::bgra8);
                if (pixels) {
                    parallelRows(planes->height, [&](int begin, int end) {
                        for (int y = begin; y < end; ++y) {
                            const auto rowOf = [y](const PlanarPicture::Plane& plane) {
                                return plane.data + static_cast<std::ptrdiff_t>(y) * plane.bytesPerRow;
                            };
                            const std::uint8_t* red = rowOf(planes->planes[0]);
                            const std::uint8_t* green = rowOf(planes->planes[1]);
                            const std::uint8_t* blue = rowOf(planes->planes[2]);
                            std::uint8_t* out = pixels->row(y);
                            for (int x = 0; x < planes->width; ++x) {
                                out[4 * x] = blue[x];
                                out[4 * x + 1] = green[x];
                                out[4 * x + 2] = red[x];
                                out[4 * x + 3] = 255;
                            }
                        }
                    }, std::max(1, 256 * 1024 / std::max(1, planes->width * 4)));
                }
                shown = std::move(pixels);
            }
            if (!shown) return foundation::fail("damaged HEIF data");
        }
    }
    // Only the planes above come as coded.
    if (!shown) asCoded = false;
    if (!shown) {
        Picture decoded;
        if ((problem = failure(heif_decode_image(picture, &decoded.image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr),
                   "damaged HEIF data")))
            return *problem;
        const int width = heif_image_get_width(decoded.image, heif_channel_interleaved);
        const int height = heif_image_get_height(decoded.image, heif_channel_interleaved);
        if (picture == primary) DecodeCounter::noteFullDecode(width, height);
        if (auto size = PixelBuffer::checkSize(width, height); !size) return size.failure();
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(decoded.image, heif_channel_interleaved, &stride);
        if (!plane) return foundation::fail("damaged HEIF data");
        if (maxPixelSize > 0 && std::max(width, height) > maxPixelSize && !heif_image_handle_has_alpha_channel(picture)) {
            // An opaque picture to be shown smaller is reduced straight from the decoder's RGBA (each
            // byte averaged on its own, so the order of the colours does not matter), and only the
            // reduced picture is put in BGRA order: the whole picture is read once.
            auto reduced = scaledToFit(plane, stride, width, height, maxPixelSize);
            if (!reduced) return foundation::fail("damaged HEIF data");
            for (int y = 0; y < reduced->height(); ++y) {
                std::uint8_t* row = reduced->row(y);
                for (int x = 0; x < reduced->width(); ++x) std::swap(row[4 * x], row[4 * x + 2]);
            }
            shown = std::move(reduced);
        } else {
            auto pixels = PixelBuffer::makeForOverwrite(width, height, PixelFormat::bgra8);
            parallelRows(height, [&](int begin, int end) {
                for (int y = begin; y < end; ++y)
                    rgbRowToBGRA8(plane + static_cast<std::ptrdiff_t>(y) * stride, pixels->row(y), width, true);
            }, std::max(1, 256 * 1024 / std::max(1, width * 4)));
            shown = std::move(pixels);
            if (maxPixelSize > 0) shown = scaledToFit(std::move(shown), maxPixelSize);
        }
    }
    if (orientation != Orientation::up && !asCoded) shown = orientedStored(std::move(shown), orientation);
    return std::const_pointer_cast<PixelBuffer>(shown);
}

// The image's stored thumbnail that `better(side, bestSide)` prefers, by its longest side, over
// the one chosen so far (bestSide 0 before any); an empty handle when none is chosen.
template <typename Better>
void chooseThumbnail(const heif_image_handle* image, Better better, Handle& best) {
    const int count = heif_image_handle_get_number_of_thumbnails(image);
    if (count <= 0) return;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(image, ids.data(), count);
    int bestSide = 0;
    for (const auto id : ids) {
        Handle candidate;
        if (heif_image_handle_get_thumbnail(image, id, &candidate.handle).code != heif_error_Ok) continue;
        const int side = std::max(heif_image_handle_get_width(candidate.handle), heif_image_handle_get_height(candidate.handle));
        if (better(side, bestSide)) {
            std::swap(best.handle, candidate.handle);
            bestSide = side;
        }
    }
}

}  // namespace heif_codec

foundation::Result<std::shared_ptr<PixelBuffer>> HeifCodec::decode(const foundation::Bytes& data,
                                                                   std::size_t index) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (auto opened = heif_codec::open(data, index, context, handle); !opened) return opened.failure();
    const bool primary = heif_image_handle_is_primary_image(handle.handle) != 0;
    return heif_codec::decodeStored(handle.handle, handle.handle, 0, primary ? std::span<const std::uint8_t>(data) : std::span<const std::uint8_t>());
}

// The smallest thumbnail item at least as large as asked for stands in for the picture, which
// takes far longer to decode; without one the picture itself is reduced before it is turned.
foundation::Result<std::shared_ptr<const PixelBuffer>> HeifCodec::thumbnail(const foundation::Bytes& data,
                                                                            std::size_t index, int maxPixelSize) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (auto opened = heif_codec::open(data, index, context, handle); !opened) return opened.failure();
    // The smallest stored thumbnail that still covers the size asked for.
    heif_codec::Handle best;
    heif_codec::chooseThumbnail(
        handle.handle,
        [maxPixelSize](int side, int bestSide) { return side >= maxPixelSize && (bestSide == 0 || side < bestSide); },
        best);
    if (best.handle) {
        if (auto pixels = heif_codec::decodeStored(best.handle, handle.handle, maxPixelSize); pixels && *pixels)
            return std::shared_ptr<const PixelBuffer>(std::move(*pixels));
    }
    auto pixels = heif_codec::decodeStored(handle.handle, handle.handle, maxPixelSize);
    if (!pixels) return pixels.failure();
    return std::shared_ptr<const PixelBuffer>(std::move(*pixels));
}

std::shared_ptr<const PixelBuffer> HeifCodec::storedThumbnail(const foundation::Bytes& data, std::size_t index) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (!heif_codec::open(data, index, context, handle)) return nullptr;
    // The largest stored thumbnail.
    heif_codec::Handle best;
    heif_codec::chooseThumbnail(
        handle.handle, [](int side, int bestSide) { return side > bestSide; }, best);
    return best.handle ? heif_codec::decodeStored(best.handle, handle.handle).valueOr(nullptr) : nullptr;
}

foundation::Result<std::shared_ptr<DepthData>> HeifCodec::depthData(const foundation::Bytes& data,
                                                                   std::size_t index) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (auto opened = heif_codec::open(data, index, context, handle); !opened) return opened.failure();
    if (!heif_image_handle_has_depth_image(handle.handle)) return std::shared_ptr<DepthData>();
    heif_item_id depthId = 0;
    if (heif_image_handle_get_list_of_depth_image_IDs(handle.handle, &depthId, 1) < 1) return std::shared_ptr<DepthData>();
    std::optional<foundation::Failure<>> problem;
    heif_codec::Handle depthHandle;
    if ((problem =
             heif_codec::failure(heif_image_handle_get_depth_image_handle(handle.handle, depthId, &depthHandle.handle),
                                 "damaged HEIF depth data")))
        return *problem;
    // Decoded as stored, without the turn that shows it like its picture (and the mirroring of
    // earlier files, which libheif cannot do for its 10 bits); then, where its pixels are stored
    // otherwise than the picture's, stored like them: it lies over the stored picture as decode()
    // gives it.
    heif_codec::Picture picture;
    heif_codec::DecodingOptions asStored;
    if (asStored.options) asStored.options->ignore_transformations = 1;
    if ((problem = heif_codec::failure(heif_decode_image(depthHandle.handle, &picture.image, heif_colorspace_monochrome,
                                                         heif_chroma_monochrome, asStored.options),
                                       "damaged HEIF depth data")))
        return *problem;
    // The description we wrote; without one the levels are read as disparities from 0 to 1.
    foundation::Bytes ignored;
    std::string xmp;
    heif_codec::readMetadata(depthHandle.handle, ignored, xmp);
    bool disparity = true, half = false;
    double minimum = 0, maximum = 1;
    Orientation orientation = Orientation::up;
    std::optional<Orientation> storedUnder;
    const auto orientationIn = [](const std::string& text) {
        return orientationFromRaw(static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
    };
    for (const auto& [name, text] :
         MetadataCodec::decodeXmpFields(xmp, heif_codec::kDepthNamespace, heif_codec::kDepthPrefix)) {
        if (name == "Orientation") orientation = orientationIn(text).value_or(Orientation::up);
        if (name == "StoredOrientation") storedUnder = orientationIn(text);
        if (name == "Type") disparity = text != "Depth";
        if (name == "Format") half = text == "Float16";
        if (name == "Minimum") minimum = std::strtod(text.c_str(), nullptr);
        if (name == "Maximum") maximum = std::strtod(text.c_str(), nullptr);
    }
    // The coded plane may be larger than the map (the crop is a transformation too): the map is the
    // shown size, turned back by a quarter-turning orientation.
    const bool quarterTurn = static_cast<int>(orientation) >= 5;
    const int shownWidth = heif_image_handle_get_width(depthHandle.handle);
    const int shownHeight = heif_image_handle_get_height(depthHandle.handle);
    const int width = std::min(quarterTurn ? shownHeight : shownWidth, heif_image_get_width(picture.image, heif_channel_Y));
    const int height =
        std::min(quarterTurn ? shownWidth : shownHeight, heif_image_get_height(picture.image, heif_channel_Y));
    const int bits = heif_image_get_bits_per_pixel_range(picture.image, heif_channel_Y);
    const PixelFormat format = disparity ? (half ? PixelFormat::disparityFloat16 : PixelFormat::disparityFloat32)
                                         : (half ? PixelFormat::depthFloat16 : PixelFormat::depthFloat32);
    if (auto size = PixelBuffer::checkSize(width, height); !size) return size.failure();
    if (bits < 1 || bits > 16) return foundation::fail("damaged HEIF depth data");
    auto map = PixelBuffer::make(width, height, format);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(picture.image, heif_channel_Y, &stride);
    const double step = (maximum - minimum) / ((1 << bits) - 1);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            std::uint32_t level = row[x];
            if (bits > 8) {
                std::uint16_t wide;
                std::memcpy(&wide, row + 2 * x, 2);
                level = wide;
            }
            DepthData::setValueAt(*map, x, y, static_cast<float>(minimum + level * step));
        }
    }
    // A stored orientation that turns the other way about would not lie over the picture.
    if (storedUnder && swapsSides(*storedUnder) == swapsSides(orientation))
        return DepthData::make(heif_codec::restored(std::move(map), *storedUnder, orientation));
    return DepthData::make(std::move(map));
}

}  // namespace imaging

namespace imaging {

foundation::Result<std::shared_ptr<PixelBuffer>> HeifCodec::matte(const foundation::Bytes& data, std::size_t index,
                                                                  MatteType type) const {
    heif_codec::Context context;
    heif_codec::Handle handle;
    if (auto opened = heif_codec::open(data, index, context, handle); !opened) return opened.failure();
    const int filter = LIBHEIF_AUX_IMAGE_FILTER_OMIT_ALPHA | LIBHEIF_AUX_IMAGE_FILTER_OMIT_DEPTH;
    const int count = heif_image_handle_get_number_of_auxiliary_images(handle.handle, filter);
    if (count <= 0) return std::shared_ptr<PixelBuffer>();
    std::optional<foundation::Failure<>> problem;
    std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
    const int listed = heif_image_handle_get_list_of_auxiliary_image_IDs(handle.handle, filter, ids.data(), count);
    for (int i = 0; i < listed; ++i) {
        heif_codec::Handle auxiliary;
        if ((problem = heif_codec::failure(heif_image_handle_get_auxiliary_image_handle(
                                               handle.handle, ids[static_cast<std::size_t>(i)], &auxiliary.handle),
                                           "damaged HEIF matte")))
            return *problem;
        const char* name = nullptr;
        if (heif_image_handle_get_auxiliary_type(auxiliary.handle, &name).code != heif_error_Ok || !name) continue;
        const bool wanted = matte_type::fromAuxiliaryType(name) == type;
        heif_image_handle_free_auxiliary_types(auxiliary.handle, &name);
        if (!wanted) continue;
        // Mattes are given as the picture is stored: one written turned like its picture says so
        // and is turned back after decoding.
        foundation::Bytes ignored;
        std::string xmp;
        heif_codec::readMetadata(auxiliary.handle, ignored, xmp);
        Orientation orientation = Orientation::up;
        for (const auto& [field, text] :
             MetadataCodec::decodeXmpFields(xmp, heif_codec::kDepthNamespace, heif_codec::kDepthPrefix))
            if (field == "Orientation")
                orientation = orientationFromRaw(static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10)))
                                  .value_or(Orientation::up);
        heif_codec::Picture picture;
        if ((problem =
                 heif_codec::failure(heif_decode_image(auxiliary.handle, &picture.image, heif_colorspace_monochrome,
                                                       heif_chroma_monochrome, nullptr),
                                     "damaged HEIF matte")))
            return *problem;
        const int width = heif_image_get_width(picture.image, heif_channel_Y);
        const int height = heif_image_get_height(picture.image, heif_channel_Y);
        if (auto size = PixelBuffer::checkSize(width, height); !size) return size.failure();
        auto out = PixelBuffer::make(width, height, PixelFormat::bgra8);
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(picture.image, heif_channel_Y, &stride);
        if (!plane || heif_image_get_bits_per_pixel_range(picture.image, heif_channel_Y) != 8)
            return foundation::fail("damaged HEIF matte");
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(y) * stride;
            std::uint8_t* target = out->row(y);
            for (int x = 0; x < width; ++x) {
                target[x * 4] = target[x * 4 + 1] = target[x * 4 + 2] = row[x];
                target[x * 4 + 3] = 255;
            }
        }
        if (orientation != Orientation::up) {
            auto stored = orientedStored(std::move(out), orientation);
            if (!stored) return foundation::fail("damaged HEIF matte");
            return std::const_pointer_cast<PixelBuffer>(stored);
        }
        return out;
    }
    return std::shared_ptr<PixelBuffer>();
}

}  // namespace imaging
