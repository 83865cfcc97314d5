/*
 * Encodes one photo's contents as a file, either into memory or straight to disk. Both routes
 * refuse a photo without pixels or file type, create an image destination for that type, and go
 * through encodeInto, which adds the picture first, then depth and mattes, and finalises. The
 * metadata is the photo's own or a customiser's replacement with the picture's size and
 * orientation protected. The contents are set by the constructor and only read afterwards.
 */
#include "platform/capture/Photo.h"

#include "platform/capture/PhotoFileDataRepresentationCustomizer.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"

#include <algorithm>
#include <cmath>

namespace capture {

namespace photo {

// A Bayer mosaic (RGGB, 14 bits in 16) of a processed RAW photo's linear RGBA16 pixels, which is
// what a DNG holds.
std::shared_ptr<imaging::PixelBuffer> mosaic(const imaging::PixelBuffer& rgba) {
    // The result has the source's size, but each position keeps just one colour of its pixel. The
    // source must be RGBA16, as its rows are read below as four 16-bit values per pixel.
    auto bayer = imaging::PixelBuffer::make(rgba.width(), rgba.height(), imaging::PixelFormat::bayer16);
    if (!bayer) return nullptr;
    imaging::BayerLayout layout;
    layout.pattern = imaging::CfaPattern::rggb;
    layout.blackLevel = 0;
    // 16383 is 2^14 - 1, the largest value the shift by two below can give: 65535 >> 2 = 16383.
    layout.whiteLevel = 16383;
    bayer->setBayerLayout(layout);
    for (int y = 0; y < rgba.height(); ++y) {
        // Each row's address is asked for separately, so the loop does not assume that rows follow
        // one another without padding.
        const auto* in = reinterpret_cast<const std::uint16_t*>(rgba.row(y));
        auto* out = reinterpret_cast<std::uint16_t*>(bayer->row(y));
        for (int x = 0; x < rgba.width(); ++x) {
            // The position's colour also serves as the offset within the RGBA pixel: at x = 3,
            // channel 1 reads in[13].
            const int channel = layout.colorAt(x, y);
            out[x] = static_cast<std::uint16_t>(in[x * 4 + channel] >> 2);
        }
    }
    return bayer;
}

}  // namespace photo

Photo::Photo(Contents contents) : contents_(std::move(contents)) {}

std::shared_ptr<const imaging::PixelBuffer> Photo::pixelBuffer() const {
    // For these two types the pixels serve only as the source of the encoding. Any other type, an
    // empty one included, returns them.
    if (contents_.fileType == photo_file_type::jpeg || contents_.fileType == photo_file_type::heic) return nullptr;
    return contents_.pixels;
}

std::size_t Photo::pixelBytes() const {
    // Depth data and mattes are not counted.
    return (contents_.pixels ? contents_.pixels->size() : 0) + (contents_.preview ? contents_.preview->size() : 0);
}

std::shared_ptr<imaging::Image> Photo::previewImage() const { return imaging::Image::make(contents_.preview); }

std::shared_ptr<const imaging::PixelBuffer> Photo::semanticSegmentationMatte(std::string_view type) const {
    // The map's std::less<> comparator allows the lookup by string_view without building a
    // std::string.
    const auto found = contents_.semanticSegmentationMattes.find(type);
    return found == contents_.semanticSegmentationMattes.end() ? nullptr : found->second;
}

std::optional<foundation::Bytes> Photo::fileDataRepresentation() const { return encode(contents_.metadata); }

std::optional<foundation::Bytes> Photo::fileDataRepresentation(PhotoFileDataRepresentationCustomizer& customizer) const {
    return encode(fileMetadata(customizer));
}

foundation::ValueDictionary Photo::fileMetadata(PhotoFileDataRepresentationCustomizer& customizer) const {
    auto replacement = customizer.replacementMetadata(*this);
    // Without a replacement, the file gets the photo's metadata unchanged.
    if (!replacement) return contents_.metadata;
    // The pixels decide the file's size and orientation, whatever the replacement says.
    replacement->remove(imaging::property::pixelWidth);
    replacement->remove(imaging::property::pixelHeight);
    // If the photo's own metadata has no orientation, the replacement's is dropped too, so a
    // customiser cannot turn the picture either way.
    if (const auto* orientation = contents_.metadata.find(imaging::property::orientation))
        replacement->set(imaging::property::orientation, *orientation);
    else
        replacement->remove(imaging::property::orientation);
    // The move is spelled out because the dereferenced value is not itself a local variable, and a
    // plain return would copy the dictionary.
    return std::move(*replacement);
}

std::optional<foundation::Bytes> Photo::encode(const foundation::ValueDictionary& metadata) const {
    if (!contents_.pixels || contents_.fileType.empty()) return std::nullopt;
    const auto created = imaging::ImageDestination::createWithData(contents_.fileType, 1);
    if (!created) {
        foundation::logMessage(foundation::LogLevel::Error, "photo: " + created.error());
        return std::nullopt;
    }
    const auto& destination = *created;
    if (!encodeInto(*destination, metadata)) return std::nullopt;
    // The data is taken only once encodeInto has finalised the destination.
    return destination->takeData();
}

foundation::Result<void> Photo::writeFileDataRepresentation(const std::filesystem::path& path,
                                                            PhotoFileDataRepresentationCustomizer& customizer) const {
    if (!contents_.pixels || contents_.fileType.empty()) return foundation::fail("the photo has no file data");
    // A file destination writes a temporary file beside `path` and renames it into place once it
    // is flushed: a failure leaves nothing at `path`.
    const auto created = imaging::ImageDestination::createWithFile(path, contents_.fileType, 1);
    if (!created) {
        foundation::logMessage(foundation::LogLevel::Error, "photo: " + created.error());
        return created.failure();
    }
    const auto& destination = *created;
    // The caller receives the destination's message, which encodeInto has already logged.
    if (!encodeInto(*destination, fileMetadata(customizer))) return foundation::fail(destination->error());
    return {};
}

bool Photo::encodeInto(imaging::ImageDestination& destination, const foundation::ValueDictionary& metadata) const {
    std::shared_ptr<const imaging::PixelBuffer> pixels = contents_.pixels;
    // Bayer pixels go into a DNG as they are; only a processed RAW photo needs the conversion,
    // which makes a new buffer and leaves the photo's own untouched.
    if (contents_.fileType == photo_file_type::dng && pixels->format() != imaging::PixelFormat::bayer16)
        pixels = photo::mosaic(*pixels);
    // Works on a copy, because the quality and thumbnail size added below are instructions for
    // this encoding and must not show up in the photo's metadata.
    foundation::ValueDictionary properties = metadata;
    if (contents_.fileType == photo_file_type::jpeg || contents_.fileType == photo_file_type::heic)
        properties.set(imaging::property::lossyCompressionQuality, std::clamp(contents_.quality, 0.0, 1.0));
    // The embedded thumbnail, of the size the capture resolved for this kind of photo.
    const auto& resolved = contents_.resolvedSettings;
    const VideoDimensions thumbnail =
        contents_.isRawPhoto ? resolved.rawEmbeddedThumbnailDimensions : resolved.embeddedThumbnailDimensions;
    // The longer side sets the limit: 160 x 120 gives 160. If either side is zero, no thumbnail
    // size is passed on.
    if (thumbnail.width > 0 && thumbnail.height > 0)
        properties.set(imaging::property::thumbnailMaxPixelSize,
                       std::int64_t(std::max(thumbnail.width, thumbnail.height)));
    if (!destination.addImage(imaging::Image::make(pixels), properties)) {
        foundation::logMessage(foundation::LogLevel::Error, "photo: " + destination.error());
        return false;
    }
    // The processed formats carry the depth map and the mattes beside the picture.
    const bool holdsDepth = contents_.fileType == photo_file_type::heic || contents_.fileType == photo_file_type::jpeg;
    // Depth needs the flag, the data and a JPEG or HEIC file; for any other type it is left out
    // even when the flag is set.
    if (contents_.embedsDepthData && contents_.depthData && holdsDepth) destination.addDepthData(contents_.depthData);
    if (holdsDepth) {
        if (contents_.embedsPortraitEffectsMatte && contents_.portraitEffectsMatte)
            destination.addMatte(imaging::MatteType::portraitEffects, contents_.portraitEffectsMatte);
        // A name that maps to no matte type, or a null matte, is skipped without failing the whole
        // file.
        if (contents_.embedsSemanticSegmentationMattes)
            for (const auto& [name, matte] : contents_.semanticSegmentationMattes)
                if (const auto type = imaging::matte_type::fromSemanticName(name); type && matte)
                    destination.addMatte(*type, matte);
    }
    // Comes last, after the picture, depth and mattes have been added; both callers treat the file
    // as complete only when this succeeds.
    if (!destination.finalize()) {
        foundation::logMessage(foundation::LogLevel::Error, "photo: " + destination.error());
        return false;
    }
    return true;
}

}  // namespace capture
