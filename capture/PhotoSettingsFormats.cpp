/*
 * Turns a file-format number and the abilities of a photo output into the dictionaries and
 * pixel-format codes that capture settings are built from. RAW, companion, preview and thumbnail
 * choices follow what the output or the settings object offers at the time of the call. A RAW
 * format that is not offered comes back as nothing, and a preview or thumbnail that cannot be
 * chosen leaves the settings untouched. One HEVC query decides the default file format and the RAW
 * companions alike, so these agree for the same output.
 */
#include "capture/PhotoSettingsFormats.h"

#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/ui/Device.h"

#include <algorithm>

namespace photo_settings_formats {

namespace {

namespace keys = capture::photo_format;

// Processed RAW formats and the RAW format walk of later systems start with this version.
bool hasProcessedRawFormats() { return ui::Device::current()->isSystemVersionAtLeast(14, 3); }

}  // namespace

bool offersHEVC(const capture::PhotoOutput& output) {
    // Kept in a local so that begin and end belong to the same list.
    const auto codecs = output.availablePhotoCodecTypes();
    return std::find(codecs.begin(), codecs.end(), capture::codec_type::hevc) != codecs.end();
}

FileFormat heifOrJPG(const capture::PhotoOutput& output) { return offersHEVC(output) ? FileFormat::heif : FileFormat::jpg; }

const char* builderTraceLine(FileFormat fileFormatNumber) {
    switch (fileFormatNumber) {
        case FileFormat::jpgHigh: return "JPEG HI FILE SETTING";
        case FileFormat::tiff:
        case FileFormat::png: return "TIFF FILE SETTING";
        case FileFormat::raw: return "RAW FILE SETTING";
        case FileFormat::rawPlus: return "RAW PLUS FILE SETTING";
        case FileFormat::heif: return "HEIF";
        case FileFormat::heifHigh: return "HEIF HI";
        case FileFormat::proRaw: return "ProRAW only";
        case FileFormat::proRawPlus: return "ProRAW Plus";
        // JPG shares the return below with values that no case names. Leaving out a default lets
        // compilers warn when a new file format is not handled.
        case FileFormat::jpg: break;
    }
    return "JPEG FILE SETTING";
}

foundation::ValueDictionary codecFormat(const std::string& codec, std::optional<double> quality) {
    foundation::ValueDictionary format;
    format.set(keys::codecKey, foundation::Value(codec));
    // Without a quality the compression entry is absent altogether, so no quality is asked for.
    // With 1.0 the result is {Codec: codec, CompressionProperties: {Quality: 1.0}}.
    if (quality) {
        foundation::ValueDictionary compression;
        compression.set(keys::qualityKey, foundation::Value(*quality));
        format.set(keys::compressionPropertiesKey, foundation::Value(std::move(compression)));
    }
    return format;
}

foundation::ValueDictionary uncompressedFormat() {
    foundation::ValueDictionary format;
    format.set(keys::pixelFormatTypeKey, foundation::Value(static_cast<std::int64_t>(capture::kBGRAPixelFormatType)));
    return format;
}

// The output is not consulted: the HEIF formats give HEVC even where it is not offered, so a
// caller has to check offersHEVC before choosing one of them.
foundation::ValueDictionary processedFormat(FileFormat fileFormatNumber) {
    switch (fileFormatNumber) {
        case FileFormat::jpgHigh: return codecFormat(capture::codec_type::jpeg, 1.0);
        case FileFormat::tiff:
        case FileFormat::png: return uncompressedFormat();
        case FileFormat::heif: return codecFormat(capture::codec_type::hevc);
        case FileFormat::heifHigh: return codecFormat(capture::codec_type::hevc, 1.0);
        case FileFormat::jpg:
        case FileFormat::raw:
        case FileFormat::rawPlus:
        case FileFormat::proRaw:
        case FileFormat::proRawPlus: return codecFormat(capture::codec_type::jpeg);
    }
    // Reached only by a value that none of the cases names.
    return codecFormat(capture::codec_type::jpeg);
}

std::string companionCodec(const capture::PhotoOutput& output) {
    return offersHEVC(output) ? capture::codec_type::hevc : capture::codec_type::jpeg;
}

// Codec and file type are chosen in one step, so an HEVC photo is never paired with the JPEG file
// type.
Companion proRawCompanion(const capture::PhotoOutput& output) {
    if (offersHEVC(output)) return {codecFormat(capture::codec_type::hevc), capture::photo_file_type::heic};
    return {codecFormat(capture::codec_type::jpeg), capture::photo_file_type::jpeg};
}

// From 14.3 on the offered list can hold Bayer and ProRAW formats side by side, so each is tested
// and the first Bayer one wins. Before that, the first format of the first file type is taken
// without a test.
std::optional<std::uint32_t> bayerRawPixelFormat(const capture::PhotoOutput& output) {
    if (hasProcessedRawFormats()) {
        for (const auto format : output.availableRawPhotoPixelFormatTypes()) {
            if (capture::PhotoOutput::isBayerRAWPixelFormat(format)) return format;
        }
        return std::nullopt;
    }
    const auto fileTypes = output.availableRawPhotoFileTypes();
    // Both lists are checked before front() is called, which is undefined on an empty vector.
    if (fileTypes.empty()) return std::nullopt;
    const auto formats = output.supportedRawPhotoPixelFormatTypes(fileTypes.front());
    if (formats.empty()) return std::nullopt;
    return formats.front();
}

std::optional<std::uint32_t> proRawPixelFormat(const capture::PhotoOutput& output) {
    // Below 14.3 the output is not asked at all.
    if (!hasProcessedRawFormats()) return std::nullopt;
    for (const auto format : output.availableRawPhotoPixelFormatTypes()) {
        if (capture::PhotoOutput::isProRAWPixelFormat(format)) return format;
    }
    return std::nullopt;
}

// The pixel format is picked from the same settings object it is set on, so call this on the very
// settings the capture will use.
void applyPreviewFormat(capture::PhotoSettings& settings, gfx::Size thumbnailSize) {
    const auto pixelFormats = settings.availablePreviewPhotoPixelFormatTypes();
    if (pixelFormats.empty()) return;
    foundation::ValueDictionary preview;
    // A signed 64-bit value holds any unsigned 32-bit format code unchanged.
    preview.set(keys::pixelFormatTypeKey, foundation::Value(static_cast<std::int64_t>(pixelFormats.front())));
    preview.set(keys::widthKey, foundation::Value(thumbnailSize.width));
    preview.set(keys::heightKey, foundation::Value(thumbnailSize.height));
    settings.setPreviewPhotoFormat(std::move(preview));
}

void applyRawThumbnailFormat(capture::PhotoSettings& settings, const std::shared_ptr<capture::Device>& device) {
    const auto codecs = settings.availableRawEmbeddedThumbnailPhotoCodecTypes();
    // A missing device becomes a null format, so the one test below covers both no device and no
    // active format.
    const auto format = device ? device->activeFormat() : nullptr;
    if (codecs.empty() || !format) return;
    // The size is passed on unscaled: a still of 4032 by 3024 asks for a thumbnail of 4032 by
    // 3024.
    const auto still = format->highResolutionStillImageDimensions();
    foundation::ValueDictionary thumbnail;
    thumbnail.set(keys::codecKey, foundation::Value(codecs.front()));
    thumbnail.set(keys::widthKey, foundation::Value(static_cast<std::int32_t>(still.width)));
    thumbnail.set(keys::heightKey, foundation::Value(static_cast<std::int32_t>(still.height)));
    settings.setRawEmbeddedThumbnailPhotoFormat(std::move(thumbnail));
}

}  // namespace photo_settings_formats
