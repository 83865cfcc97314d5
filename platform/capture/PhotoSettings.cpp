/*
 * Creates photo settings objects and copies them, each under a fresh identifier. The factories go
 * through the constructor, which draws the next number from one process-wide counter, and then
 * fill in the formats. A copy is built the same way and takes over the other settings field by
 * field. The codec queries read the stored formats on each call.
 */
#include "platform/capture/PhotoSettings.h"

#include "platform/capture/PhotoBracketSettings.h"

#include <atomic>

namespace capture {

namespace photo_settings {

std::int64_t nextUniqueID() {
    static std::atomic<std::int64_t> counter{0};
    // fetch_add returns the former value, so the first object gets 1; as it is atomic, two threads
    // cannot draw the same number.
    return counter.fetch_add(1) + 1;
}

}  // namespace photo_settings

PhotoSettings::PhotoSettings(Key) : uniqueID_(photo_settings::nextUniqueID()) {}

std::shared_ptr<PhotoSettings> PhotoSettings::make() {
    auto settings = std::make_shared<PhotoSettings>(Key{});
    // An empty dictionary, unlike no value, asks for a processed photo in the default codec.
    settings->format_ = foundation::ValueDictionary{};
    return settings;
}

std::shared_ptr<PhotoSettings> PhotoSettings::withFormat(foundation::ValueDictionary format) {
    auto settings = std::make_shared<PhotoSettings>(Key{});
    settings->format_ = std::move(format);
    return settings;
}

std::shared_ptr<PhotoSettings> PhotoSettings::withRawPixelFormatType(std::uint32_t rawPixelFormatType,
                                                                     std::optional<foundation::ValueDictionary> processedFormat,
                                                                     std::string rawFileType,
                                                                     std::string processedFileType) {
    auto settings = std::make_shared<PhotoSettings>(Key{});
    settings->rawPixelFormatType_ = rawPixelFormatType;
    settings->format_ = std::move(processedFormat);
    settings->rawFileType_ = std::move(rawFileType);
    settings->processedFileType_ = std::move(processedFileType);
    return settings;
}

std::shared_ptr<PhotoSettings> PhotoSettings::fromPhotoSettings(const PhotoSettings& settings) {
    // Brackets are handled first, since a plain PhotoSettings copy would lose the bracketed shots
    // and the lens stabilisation.
    if (const auto* bracket = dynamic_cast<const PhotoBracketSettings*>(&settings)) {
        auto copy = std::make_shared<PhotoBracketSettings>(Key{});
        copy->copySettingsFrom(settings);
        copy->bracketedSettings_ = bracket->bracketedSettings_;
        copy->lensStabilization_ = bracket->lensStabilization_;
        return copy;
    }
    auto copy = std::make_shared<PhotoSettings>(Key{});
    copy->copySettingsFrom(settings);
    return copy;
}

// The list is written out by hand: a setting added to the class must be added here too, or copies
// silently keep its default. The device list is copied as shared pointers, so both objects refer
// to the same devices.
void PhotoSettings::copySettingsFrom(const PhotoSettings& other) {
    format_ = other.format_;
    rawPixelFormatType_ = other.rawPixelFormatType_;
    rawFileType_ = other.rawFileType_;
    processedFileType_ = other.processedFileType_;
    flashMode_ = other.flashMode_;
    autoRedEyeReduction_ = other.autoRedEyeReduction_;
    qualityPrioritization_ = other.qualityPrioritization_;
    maxPhotoDimensions_ = other.maxPhotoDimensions_;
    highResolution_ = other.highResolution_;
    livePhotoMovieFileURL_ = other.livePhotoMovieFileURL_;
    livePhotoMovieMetadata_ = other.livePhotoMovieMetadata_;
    depthDelivery_ = other.depthDelivery_;
    embedsDepth_ = other.embedsDepth_;
    depthFiltered_ = other.depthFiltered_;
    matteDelivery_ = other.matteDelivery_;
    embedsMatte_ = other.embedsMatte_;
    semanticTypes_ = other.semanticTypes_;
    embedsSemantic_ = other.embedsSemantic_;
    constituentDevices_ = other.constituentDevices_;
    dualPhoto_ = other.dualPhoto_;
    previewFormat_ = other.previewFormat_;
    thumbnailFormat_ = other.thumbnailFormat_;
    rawThumbnailFormat_ = other.rawThumbnailFormat_;
}

// The result is also empty for the default empty dictionary and for a codec entry that is not a
// string; format() tells these from RAW alone.
std::string PhotoSettings::processedCodec() const {
    if (!format_) return {};
    if (const auto* codec = format_->find(photo_format::codecKey))
        if (auto text = codec->stringValue()) return *text;
    return {};
}

std::vector<std::uint32_t> PhotoSettings::availablePreviewPhotoPixelFormatTypes() const {
    return {kBGRAPixelFormatType};
}

std::vector<std::string> PhotoSettings::availableEmbeddedThumbnailPhotoCodecTypes() const {
    // Without a processed format there is no processed file to embed a thumbnail in.
    if (!format_) return {};
    return {codec_type::jpeg};
}

std::vector<std::string> PhotoSettings::availableRawEmbeddedThumbnailPhotoCodecTypes() const {
    if (rawPixelFormatType_ == 0) return {};
    return {codec_type::jpeg};
}

}  // namespace capture
