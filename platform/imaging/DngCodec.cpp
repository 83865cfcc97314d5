#include "platform/imaging/DngCodec.h"

#include "platform/imaging/DecodeCounter.h"

#include "platform/foundation/NumericConversion.h"
#include "platform/imaging/Codec.h"
#include "platform/imaging/CodecOptions.h"
#include "platform/imaging/FileOutput.h"
#include "platform/imaging/MetadataCodec.h"
#include "platform/imaging/MosaicBinner.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TiffStream.h"
#include "platform/imaging/TypeIdentifier.h"

#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <cstring>
#include <vector>

namespace imaging {

namespace dng_codec {

// CFAPattern values: 0 red, 1 green, 2 blue; the 2 x 2 cell row by row.
constexpr std::uint8_t kPatterns[4][4] = {{0, 1, 1, 2}, {1, 0, 2, 1}, {1, 2, 0, 1}, {2, 1, 1, 0}};

// XYZ (D65) to linear sRGB.
constexpr float kColorMatrix[9] = {3.2404542f, -1.5371385f, -0.4985314f, -0.9692660f, 1.8760108f,
                                   0.0415560f, 0.0556434f,  -0.2040259f, 1.0572252f};
constexpr int kIlluminantD65 = 21;

struct RawDirectory {
    std::uint32_t width = 0, height = 0;
    BayerLayout layout;
};

// Moves to the directory that holds the full-size CFA picture: the first one, or one of its
// sub-directories; describes it.
bool findRaw(TIFF* tiff, RawDirectory& raw, std::string& problem) {
    auto check = [&]() {
        std::uint16_t photometric = 0, bits = 0, samples = 1, compression = COMPRESSION_NONE;
        std::uint32_t subfileType = 0;
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SUBFILETYPE, &subfileType);
        if (photometric != PHOTOMETRIC_CFA || (subfileType & FILETYPE_REDUCEDIMAGE)) return false;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        if (bits != 16 || samples != 1 || compression != COMPRESSION_NONE || TIFFIsTiled(tiff)) {
            problem = "only uncompressed 16-bit DNG pictures are supported";
            return false;
        }
        std::uint16_t* dimensions = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, &dimensions) && dimensions &&
            (dimensions[0] != 2 || dimensions[1] != 2)) {
            problem = "only 2 x 2 colour filter patterns are supported";
            return false;
        }
        std::uint16_t count = 0;
        std::uint8_t* pattern = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_CFAPATTERN, &count, &pattern) || count != 4) {
            problem = "the DNG picture has no colour filter pattern";
            return false;
        }
        const auto* match = std::find_if(std::begin(kPatterns), std::end(kPatterns),
                                         [&](const std::uint8_t* p) { return std::memcmp(p, pattern, 4) == 0; });
        if (match == std::end(kPatterns)) {
            problem = "unsupported colour filter pattern";
            return false;
        }
        raw.layout.pattern = static_cast<CfaPattern>(match - std::begin(kPatterns));
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &raw.width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &raw.height);
        std::uint16_t levels = 0;
        float* black = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_BLACKLEVEL, &levels, &black) && levels > 0 && black)
            raw.layout.blackLevel = static_cast<std::uint16_t>(std::clamp(black[0], 0.0f, 65535.0f));
        std::uint32_t* white = nullptr;
        if (TIFFGetField(tiff, TIFFTAG_WHITELEVEL, &levels, &white) && levels > 0 && white)
            raw.layout.whiteLevel = static_cast<std::uint16_t>(std::min<std::uint32_t>(white[0], 65535));
        return true;
    };
    if (check()) return true;
    std::uint16_t subCount = 0;
    std::uint64_t* offsets = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_SUBIFD, &subCount, &offsets) || subCount == 0) {
        if (problem.empty()) problem = "the DNG file holds no raw picture";
        return false;
    }
    const std::vector<std::uint64_t> subDirectories(offsets, offsets + subCount);
    for (std::uint64_t offset : subDirectories) {
        if (TIFFSetSubDirectory(tiff, offset) && check()) return true;
    }
    if (problem.empty()) problem = "the DNG file holds no raw picture";
    return false;
}

// The file opened for reading at its RAW picture's directory, described in raw; else a failure
// saying why.
foundation::Result<std::unique_ptr<TiffStream>> openRaw(std::span<const std::uint8_t> data, RawDirectory& raw) {
    auto stream = TiffStream::openForReading(data);
    if (!stream) return foundation::fail("damaged DNG data: " + stream.error());
    std::string problem;
    if (!findRaw((*stream)->tiff(), raw, problem)) return foundation::fail(problem);
    return stream;
}

// The preview that readers show in place of developing the RAW picture: the Bayer picture's quick
// look, fitted to the asked size, as a JPEG of its own. Nothing when the properties ask for no
// preview; a message when it cannot be made.
struct Preview {
    std::shared_ptr<const PixelBuffer> pixels;
    foundation::Bytes jpeg;
};

foundation::Result<void> makePreview(const PixelBuffer& bayer, const foundation::ValueDictionary& properties,
                                     std::optional<Preview>& preview) {
    const auto side = entry(properties, property::thumbnailMaxPixelSize).intValue();
    if (!side || *side <= 0) return {};
    const auto quickLook = bayerPreview(bayer);
    auto pixels = quickLook ? scaledToFit(quickLook, foundation::saturatingCast<int>(*side)) : nullptr;
    const Codec* jpeg = Codec::forType(type::jpeg);
    if (!pixels || !jpeg) return foundation::fail("cannot encode the DNG preview");
    auto encoded = jpeg->encode({Image::make(pixels), {}, nullptr, {}});
    if (!encoded) return encoded.error().empty() ? foundation::fail("cannot encode the DNG preview") : encoded.failure();
    preview = Preview{std::move(pixels), std::move(*encoded)};
    return {};
}

// The preview in the directory after the picture's.
foundation::Result<void> writePreview(TIFF* tiff, const Preview& preview) {
    const std::uint16_t subsampling[2] = {2, 2};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(preview.pixels->width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(preview.pixels->height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, subsampling[0], subsampling[1]);
    // One strip holding the whole JPEG file, so that readers can take it as it stands.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(preview.pixels->height()));
    if (TIFFWriteRawStrip(tiff, 0, const_cast<std::uint8_t*>(preview.jpeg.data()),
                          static_cast<tmsize_t>(preview.jpeg.size())) < 0 ||
        !TIFFWriteDirectory(tiff))
        return foundation::fail("cannot write the DNG preview");
    return {};
}

}  // namespace dng_codec

const char* DngCodec::typeIdentifier() const { return type::dng; }

foundation::Result<void> DngCodec::canEncode(PixelFormat format) const {
    if (format == PixelFormat::bayer16) return {};
    return foundation::fail(std::string("DNG holds Bayer RAW pictures, not ") + pixelFormatName(format) + " pixels");
}

namespace dng_codec {

// What a DNG of the picture needs before its bytes: the mosaic's levels, the camera's name and
// the preview. A failure for a picture no DNG can hold. The preview (a quick look at
// the whole mosaic, fitted and compressed) is made on a thread of its own while the mosaic is
// written; it goes in after the mosaic's directory.
struct RawPlan {
    struct PreviewResult {
        std::optional<Preview> preview;
        foundation::Result<void> made;
    };
    BayerLayout layout;
    std::string cameraModel;
    // The most bytes the preview's JPEG is expected to take, reserved with the mosaic's.
    std::size_t previewBytes = 0;
    std::future<PreviewResult> preview;

    // The preview, once made (nothing when none was asked for); a failure with its message when
    // it could not be.
    foundation::Result<void> takePreview(std::optional<Preview>& out) {
        if (!preview.valid()) return {};
        PreviewResult result = preview.get();
        if (!result.made) return result.made;
        out = std::move(result.preview);
        return {};
    }
    // Waits for the preview's thread, whatever became of the file.
    ~RawPlan() {
        if (preview.valid()) preview.wait();
    }
};

foundation::Result<void> planRaw(const Codec::Item& item, RawPlan& plan) {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    plan.layout = pixels.bayerLayout().value_or(BayerLayout{});
    if (plan.layout.whiteLevel <= plan.layout.blackLevel)
        return foundation::fail("the Bayer picture's white level must lie above its black level");
    const foundation::Value& tiffProperties = entry(item.properties, property::tiff::dictionary);
    for (const char* key : {property::tiff::make, property::tiff::model})
        if (auto text = tiffProperties[key].stringValue(); text && !text->empty())
            plan.cameraModel += (plan.cameraModel.empty() ? "" : " ") + *text;
    if (plan.cameraModel.empty()) plan.cameraModel = "Camera";
    const auto side = entry(item.properties, property::thumbnailMaxPixelSize).intValue();
    if (!side || *side <= 0) return {};
    // At most the quick look's pixels (half the mosaic each way), three bytes each.
    const std::size_t edge = static_cast<std::size_t>(std::min<std::int64_t>(*side, 1 << 16));
    const std::size_t quickLook = std::size_t(std::max(1, pixels.width() / 2)) * std::size_t(std::max(1, pixels.height() / 2));
    plan.previewBytes = std::min(edge * edge, quickLook) * 3;
    // The picture is held by the item's image, which outlives the plan.
    plan.preview = std::async(std::launch::async, [&pixels, properties = item.properties] {
        RawPlan::PreviewResult result;
        result.made = makePreview(pixels, properties, result.preview);
        return result;
    });
    return {};
}

// The mosaic, its preview and the metadata through the stream, finished.
foundation::Result<void> writeRaw(const Codec::Item& item, RawPlan& plan, TiffStream& stream) {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    const BayerLayout& layout = plan.layout;
    TIFF* tiff = stream.tiff();
    const std::uint8_t version[4] = {1, 4, 0, 0};
    const std::uint8_t backward[4] = {1, 1, 0, 0};
    const std::uint16_t repeat[2] = {2, 2};
    const float black = layout.blackLevel;
    const std::uint32_t white = layout.whiteLevel;
    const float neutral[3] = {1, 1, 1};
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(pixels.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(pixels.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CFA);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TiffStream::rowsPerStrip(pixels.bytesPerRow()));
    TIFFSetField(tiff, TIFFTAG_DNGVERSION, version);
    TIFFSetField(tiff, TIFFTAG_DNGBACKWARDVERSION, backward);
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, plan.cameraModel.c_str());
    TIFFSetField(tiff, TIFFTAG_CFAREPEATPATTERNDIM, repeat);
    TIFFSetField(tiff, TIFFTAG_CFAPATTERN, 4, kPatterns[static_cast<int>(layout.pattern)]);
    TIFFSetField(tiff, TIFFTAG_BLACKLEVEL, 1, &black);
    TIFFSetField(tiff, TIFFTAG_WHITELEVEL, 1, &white);
    TIFFSetField(tiff, TIFFTAG_COLORMATRIX1, 9, kColorMatrix);
    TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, kIlluminantD65);
    TIFFSetField(tiff, TIFFTAG_ASSHOTNEUTRAL, 3, neutral);
    // The metadata goes in with the picture: its fields on this directory, the Exif and GPS
    // directories after it.
    stream.setMetadata(MetadataCodec::encodeForTiff(item.properties, pixels.width(), pixels.height()));
    // A row that could not be written fails the file.
    bool stored = true;
    if (!TIFFIsByteSwapped(tiff)) {
        // The mosaic is stored as it lies in memory, its rows one after another: each strip goes
        // to the file straight from the picture's rows.
        const std::uint32_t stripRows = TiffStream::rowsPerStrip(pixels.bytesPerRow());
        const auto height = static_cast<std::uint32_t>(pixels.height());
        for (std::uint32_t y = 0, strip = 0; y < height; y += stripRows, ++strip) {
            const std::uint32_t rows = std::min(stripRows, height - y);
            if (TIFFWriteRawStrip(tiff, strip, const_cast<std::uint8_t*>(pixels.row(static_cast<int>(y))),
                                  static_cast<tmsize_t>(rows * pixels.bytesPerRow())) < 0) {
                stored = false;
                break;
            }
        }
    } else {
        for (int y = 0; y < pixels.height(); ++y)
            if (TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(pixels.row(y)), static_cast<std::uint32_t>(y), 0) < 0) {
                stored = false;
                break;
            }
    }
    bool written = stored && TIFFWriteDirectory(tiff) != 0;
    // While the preview is still being made, the disk flushes the mosaic already written to a
    // file: the file's last flush then has only the rest to write.
    if (written && plan.preview.valid() &&
        plan.preview.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        written = stream.flushWritten();
    std::optional<Preview> preview;
    if (auto taken = plan.takePreview(preview); !taken) return taken;
    if (written && preview)
        if (auto previewWritten = writePreview(tiff, *preview); !previewWritten) return previewWritten;
    if (!written || !stream.writeMetadataDirectories() || !stream.finish())
        return foundation::fail("cannot encode DNG: " + stream.lastError());
    return {};
}

}  // namespace dng_codec

foundation::Result<foundation::Bytes> DngCodec::encode(const Item& item) const {
    const PixelBuffer& pixels = item.image->pixelBuffer();
    if (auto encodable = canEncode(pixels.format()); !encodable) return encodable.failure();
    // The file's bytes are reserved whole at once, the preview's at their most: a file that
    // outgrew them would be copied into twice the memory, all of it fresh pages.
    dng_codec::RawPlan plan;
    if (auto planned = dng_codec::planRaw(item, plan); !planned) return planned.failure();
    foundation::Bytes output;
    output.reserve(pixels.size() + plan.previewBytes + 64 * 1024);
    foundation::adviseLargePages(output.data(), output.capacity());
    {
        auto stream = TiffStream::openForWriting(output);
        if (!stream) return stream.failure();
        if (auto written = dng_codec::writeRaw(item, plan, **stream); !written) return written.failure();
    }
    return output;
}

foundation::Result<void> DngCodec::encodeToFile(const Item& item, FileOutput& file) const {
    if (auto encodable = canEncode(item.image->pixelFormat()); !encodable) return encodable;
    dng_codec::RawPlan plan;
    if (auto planned = dng_codec::planRaw(item, plan); !planned) return planned;
    auto stream = TiffStream::openForWriting(file);
    if (!stream) return stream.failure();
    return dng_codec::writeRaw(item, plan, **stream);
}

foundation::Result<foundation::ValueDictionary> DngCodec::properties(std::span<const std::uint8_t> data,
                                                                    std::size_t) const {
    dng_codec::RawDirectory raw;
    if (auto stream = dng_codec::openRaw(data, raw); !stream) return stream.failure();
    foundation::ValueDictionary properties{
        {property::pixelWidth, static_cast<std::int64_t>(raw.width)},
        {property::pixelHeight, static_cast<std::int64_t>(raw.height)},
        {property::depth, 16},
        {property::colorModel, property::colorModelRGB},
        {property::hasAlpha, false},
    };
    MetadataCodec::readFromTiff(data, properties);
    return properties;
}

foundation::Result<std::shared_ptr<PixelBuffer>> DngCodec::decode(const foundation::Bytes& data, std::size_t) const {
    dng_codec::RawDirectory raw;
    auto opened = dng_codec::openRaw(data, raw);
    if (!opened) return opened.failure();
    const auto& stream = *opened;
    TIFF* tiff = stream->tiff();
    const int width = static_cast<int>(std::min<std::uint32_t>(raw.width, 1u << 30));
    const int height = static_cast<int>(std::min<std::uint32_t>(raw.height, 1u << 30));
    if (auto size = PixelBuffer::checkSize(width, height); !size) return size.failure();
    auto pixels = PixelBuffer::make(width, height, PixelFormat::bayer16);
    pixels->setBayerLayout(raw.layout);
    DecodeCounter::noteFullDecode(pixels->width(), pixels->height());
    if (static_cast<std::size_t>(TIFFScanlineSize(tiff)) != pixels->bytesPerRow())
        return foundation::fail("damaged DNG data: unexpected row size");
    for (std::uint32_t y = 0; y < raw.height; ++y)
        if (TIFFReadScanline(tiff, pixels->row(static_cast<int>(y)), y, 0) < 0)
            return foundation::fail("damaged DNG data: " + stream->lastError());
    return pixels;
}

// The embedded JPEG preview when it is at least as large as asked for (developing the RAW picture
// takes far longer); else the quick look of the RAW picture itself.
foundation::Result<std::shared_ptr<const PixelBuffer>> DngCodec::thumbnail(const foundation::Bytes& data,
                                                                           std::size_t index, int maxPixelSize) const {
    if (auto stream = TiffStream::openForReading(data)) {
        TIFF* tiff = (*stream)->tiff();
        for (tdir_t directory = 0; TIFFSetDirectory(tiff, directory); ++directory) {
            std::uint32_t subfile = 0, width = 0, height = 0;
            std::uint16_t compression = 0;
            TIFFGetField(tiff, TIFFTAG_SUBFILETYPE, &subfile);
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
            TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
            if (!(subfile & FILETYPE_REDUCEDIMAGE) || compression != COMPRESSION_JPEG || TIFFNumberOfStrips(tiff) != 1 ||
                static_cast<std::int64_t>(std::max(width, height)) < maxPixelSize) {
                continue;
            }
            const tmsize_t size = TIFFRawStripSize(tiff, 0);
            if (size <= 0) break;
            foundation::Bytes jpeg(static_cast<std::size_t>(size));
            if (TIFFReadRawStrip(tiff, 0, jpeg.data(), size) != size) break;
            const Codec* codec = Codec::forType(type::jpeg);
            if (!codec) break;
            if (auto preview = codec->thumbnail(jpeg, 0, maxPixelSize); preview && *preview) return preview;
            break;
        }
    }
    // Else the mosaic's quick look made straight at the size asked for, strip by strip as the
    // mosaic is read, never held whole.
    dng_codec::RawDirectory raw;
    auto opened = dng_codec::openRaw(data, raw);
    if (!opened) return opened.failure();
    const auto& stream = *opened;
    TIFF* tiff = stream->tiff();
    const int width = static_cast<int>(std::min<std::uint32_t>(raw.width, 1u << 30));
    const int height = static_cast<int>(std::min<std::uint32_t>(raw.height, 1u << 30));
    auto binner = MosaicBinner::make(width, height, raw.layout, maxPixelSize);
    if (!binner) {
        // A mosaic without a whole 2 x 2 cell: its quick look repeats its last sites.
        auto mosaic = decode(data, index);
        if (!mosaic) return mosaic.failure();
        return scaledToFit(bayerPreview(**mosaic), maxPixelSize);
    }
    const std::size_t rowBytes = std::size_t(raw.width) * 2;
    if (static_cast<std::size_t>(TIFFScanlineSize(tiff)) != rowBytes)
        return foundation::fail("damaged DNG data: unexpected row size");
    // Each cell's top row is still readable when its bottom row comes.
    const std::uint8_t* top = nullptr;
    const bool read = stream->readStoredRows(raw.height, rowBytes, 2, [&](const std::uint8_t* row) {
        if (!top) {
            top = row;
            return;
        }
        binner->addCells(reinterpret_cast<const std::uint16_t*>(top), reinterpret_cast<const std::uint16_t*>(row));
        top = nullptr;
    });
    std::shared_ptr<const PixelBuffer> picture = read ? binner->finish() : nullptr;
    if (!picture) return foundation::fail("damaged DNG data: " + stream->lastError());
    return picture;
}

}  // namespace imaging
