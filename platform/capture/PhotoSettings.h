#pragma once
// What one photo capture asks for: the processed format (a codec, or uncompressed pixels), an
// optional RAW format, the flash, the quality prioritisation, the size, the Live Photo movie,
// depth and mattes, the constituent photos of a virtual device, and the preview and thumbnail
// formats. Each settings object has a process-wide unique identifier; the photo output takes an
// object once only (use fromPhotoSettings for a copy with a fresh identifier).
//
// Formats are dictionaries with the keys of photo_format: {Codec: "jpeg"} or {Codec: "hvc1",
// CompressionProperties: {Quality: 0.9}} for a compressed photo, {PixelFormatType: 'BGRA'} for
// an uncompressed one; preview formats take PixelFormatType with an optional Width and Height,
// thumbnail formats Codec with an optional Width and Height.
//
// Build a settings object on one thread and hand it to PhotoOutput::capturePhoto, which copies
// what it needs; changing it afterwards changes nothing of that capture.

#include "platform/capture/DeviceFormat.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/PhotoQualityPrioritization.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/TypeIdentifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace capture {

class Device;

// Keys of the format dictionaries.
namespace photo_format {
inline constexpr const char* codecKey = "Codec";                                   // string, codec_type
inline constexpr const char* compressionPropertiesKey = "CompressionProperties";  // dictionary
inline constexpr const char* qualityKey = "Quality";  // double 0...1, inside CompressionProperties
inline constexpr const char* pixelFormatTypeKey = "PixelFormatType";  // int, a four-character code
inline constexpr const char* widthKey = "Width";                      // number of pixels
inline constexpr const char* heightKey = "Height";                    // number of pixels
}  // namespace photo_format

// The codecs of processed photos and thumbnails.
namespace codec_type {
inline constexpr const char* jpeg = "jpeg";
inline constexpr const char* hevc = "hvc1";
}  // namespace codec_type

// The file types a photo's data can be written as (type identifiers).
namespace photo_file_type {
inline constexpr const char* jpeg = imaging::type::jpeg;
inline constexpr const char* heic = imaging::type::heic;
inline constexpr const char* tiff = imaging::type::tiff;
inline constexpr const char* dng = imaging::type::dng;
}  // namespace photo_file_type

// The pixel format of uncompressed processed photos and previews: 32-bit BGRA.
inline constexpr std::uint32_t kBGRAPixelFormatType = 0x42475241;

// Kinds of semantic segmentation mattes.
namespace semantic_segmentation_matte_type {
inline constexpr const char* hair = "hair";
inline constexpr const char* skin = "skin";
inline constexpr const char* teeth = "teeth";
inline constexpr const char* glasses = "glasses";
}  // namespace semantic_segmentation_matte_type

class PhotoSettings {
protected:
    struct Key {};

public:
    // The default: a processed photo in the output's preferred codec (HEVC where offered, else
    // JPEG).
    static std::shared_ptr<PhotoSettings> make();
    // A processed photo in the given format (see above); an empty dictionary is the default.
    static std::shared_ptr<PhotoSettings> withFormat(foundation::ValueDictionary format);
    // A RAW photo (rawPixelFormatType from PhotoOutput::availableRawPhotoPixelFormatTypes), with
    // a processed companion when `processedFormat` is given. The file types are optional
    // (empty: the output's default, DNG for RAW).
    static std::shared_ptr<PhotoSettings> withRawPixelFormatType(
        std::uint32_t rawPixelFormatType, std::optional<foundation::ValueDictionary> processedFormat = std::nullopt,
        std::string rawFileType = {}, std::string processedFileType = {});
    // A copy of every setting under a new uniqueID (of the same kind: brackets stay brackets).
    static std::shared_ptr<PhotoSettings> fromPhotoSettings(const PhotoSettings& settings);

    explicit PhotoSettings(Key);
    PhotoSettings(const PhotoSettings&) = delete;
    PhotoSettings& operator=(const PhotoSettings&) = delete;
    virtual ~PhotoSettings() = default;

    // Unique within the process, from 1 up.
    std::int64_t uniqueID() const { return uniqueID_; }

    // ---- Formats ------------------------------------------------------------------------------
    // The processed format; nothing for a RAW photo without a companion. An empty dictionary
    // stands for the output's default codec.
    const std::optional<foundation::ValueDictionary>& format() const { return format_; }
    // The codec of the processed photo, or "" for an uncompressed one or none.
    std::string processedCodec() const;
    // 0 for none.
    std::uint32_t rawPhotoPixelFormatType() const { return rawPixelFormatType_; }
    const std::string& rawFileType() const { return rawFileType_; }
    const std::string& processedFileType() const { return processedFileType_; }

    // ---- Flash, quality, size ---------------------------------------------------------------
    FlashMode flashMode() const { return flashMode_; }
    void setFlashMode(FlashMode mode) { flashMode_ = mode; }
    // True by default; red-eye reduction is part of a fired flash.
    bool isAutoRedEyeReductionEnabled() const { return autoRedEyeReduction_; }
    void setAutoRedEyeReductionEnabled(bool enabled) { autoRedEyeReduction_ = enabled; }
    // Balanced by default; at most the output's maxPhotoQualityPrioritization.
    PhotoQualityPrioritization photoQualityPrioritization() const { return qualityPrioritization_; }
    void setPhotoQualityPrioritization(PhotoQualityPrioritization value) { qualityPrioritization_ = value; }
    // The largest size the photo may have: one of the active format's supportedMaxPhotoDimensions
    // and at most the output's maxPhotoDimensions; 0 × 0 (the default) leaves the size to
    // isHighResolutionPhotoEnabled.
    VideoDimensions maxPhotoDimensions() const { return maxPhotoDimensions_; }
    void setMaxPhotoDimensions(VideoDimensions dimensions) { maxPhotoDimensions_ = dimensions; }
    // Without maximum dimensions: the format's high-resolution still size instead of its
    // smallest still size. Needs the output's high-resolution capture.
    bool isHighResolutionPhotoEnabled() const { return highResolution_; }
    void setHighResolutionPhotoEnabled(bool enabled) { highResolution_ = enabled; }

    // ---- Live Photo ---------------------------------------------------------------------------
    // Where the companion movie is written (a file URL in an existing folder); needs the
    // output's Live Photo capture.
    const std::optional<foundation::URL>& livePhotoMovieFileURL() const { return livePhotoMovieFileURL_; }
    void setLivePhotoMovieFileURL(std::optional<foundation::URL> url) { livePhotoMovieFileURL_ = std::move(url); }
    // Metadata items the movie carries besides its own (the place, for one): key and text.
    using MovieMetadata = std::vector<std::pair<std::string, std::string>>;
    const MovieMetadata& livePhotoMovieMetadata() const { return livePhotoMovieMetadata_; }
    void setLivePhotoMovieMetadata(MovieMetadata items) { livePhotoMovieMetadata_ = std::move(items); }

    // ---- Depth and mattes ---------------------------------------------------------------------
    // Each needs the output's matching delivery.
    bool isDepthDataDeliveryEnabled() const { return depthDelivery_; }
    void setDepthDataDeliveryEnabled(bool enabled) { depthDelivery_ = enabled; }
    // True by default: the depth map travels inside the photo's file data (HEIF only).
    bool embedsDepthDataInPhoto() const { return embedsDepth_; }
    void setEmbedsDepthDataInPhoto(bool embeds) { embedsDepth_ = embeds; }
    // True by default: holes in the depth map are filled.
    bool isDepthDataFiltered() const { return depthFiltered_; }
    void setDepthDataFiltered(bool filtered) { depthFiltered_ = filtered; }
    // Needs depth data delivery as well.
    bool isPortraitEffectsMatteDeliveryEnabled() const { return matteDelivery_; }
    void setPortraitEffectsMatteDeliveryEnabled(bool enabled) { matteDelivery_ = enabled; }
    bool embedsPortraitEffectsMatteInPhoto() const { return embedsMatte_; }
    void setEmbedsPortraitEffectsMatteInPhoto(bool embeds) { embedsMatte_ = embeds; }
    // A subset of the output's enabledSemanticSegmentationMatteTypes.
    const std::vector<std::string>& enabledSemanticSegmentationMatteTypes() const { return semanticTypes_; }
    void setEnabledSemanticSegmentationMatteTypes(std::vector<std::string> types) { semanticTypes_ = std::move(types); }
    bool embedsSemanticSegmentationMattesInPhoto() const { return embedsSemantic_; }
    void setEmbedsSemanticSegmentationMattesInPhoto(bool embeds) { embedsSemantic_ = embeds; }

    // ---- Several cameras ---------------------------------------------------------------------
    // Constituent devices of the current virtual device that each deliver a photo (at least two,
    // or none); needs the output's constituent photo delivery.
    const std::vector<std::shared_ptr<Device>>& virtualDeviceConstituentPhotoDeliveryEnabledDevices() const {
        return constituentDevices_;
    }
    void setVirtualDeviceConstituentPhotoDeliveryEnabledDevices(std::vector<std::shared_ptr<Device>> devices) {
        constituentDevices_ = std::move(devices);
    }
    // A photo from each camera of a dual camera; needs the output's dual photo delivery.
    bool isDualCameraDualPhotoDeliveryEnabled() const { return dualPhoto_; }
    void setDualCameraDualPhotoDeliveryEnabled(bool enabled) { dualPhoto_ = enabled; }

    // ---- Previews and thumbnails ------------------------------------------------------------
    // The preview image delivered with the photo: PixelFormatType (one of
    // availablePreviewPhotoPixelFormatTypes) with an optional Width and Height (the preview is
    // fitted inside them). Nothing: no preview.
    const std::optional<foundation::ValueDictionary>& previewPhotoFormat() const { return previewFormat_; }
    void setPreviewPhotoFormat(std::optional<foundation::ValueDictionary> format) { previewFormat_ = std::move(format); }
    std::vector<std::uint32_t> availablePreviewPhotoPixelFormatTypes() const;
    // The thumbnail embedded in a processed photo's file: Codec (one of
    // availableEmbeddedThumbnailPhotoCodecTypes) with an optional Width and Height.
    const std::optional<foundation::ValueDictionary>& embeddedThumbnailPhotoFormat() const { return thumbnailFormat_; }
    void setEmbeddedThumbnailPhotoFormat(std::optional<foundation::ValueDictionary> format) {
        thumbnailFormat_ = std::move(format);
    }
    std::vector<std::string> availableEmbeddedThumbnailPhotoCodecTypes() const;
    // The thumbnail embedded in a RAW photo's file, likewise.
    const std::optional<foundation::ValueDictionary>& rawEmbeddedThumbnailPhotoFormat() const {
        return rawThumbnailFormat_;
    }
    void setRawEmbeddedThumbnailPhotoFormat(std::optional<foundation::ValueDictionary> format) {
        rawThumbnailFormat_ = std::move(format);
    }
    // Empty unless the settings ask for a RAW photo.
    std::vector<std::string> availableRawEmbeddedThumbnailPhotoCodecTypes() const;

protected:
    // Copies every setting of `other` but the identifier.
    void copySettingsFrom(const PhotoSettings& other);

private:
    const std::int64_t uniqueID_;
    std::optional<foundation::ValueDictionary> format_;
    std::uint32_t rawPixelFormatType_ = 0;
    std::string rawFileType_;
    std::string processedFileType_;
    FlashMode flashMode_ = FlashMode::off;
    bool autoRedEyeReduction_ = true;
    PhotoQualityPrioritization qualityPrioritization_ = PhotoQualityPrioritization::balanced;
    VideoDimensions maxPhotoDimensions_{};
    bool highResolution_ = false;
    std::optional<foundation::URL> livePhotoMovieFileURL_;
    MovieMetadata livePhotoMovieMetadata_;
    bool depthDelivery_ = false;
    bool embedsDepth_ = true;
    bool depthFiltered_ = true;
    bool matteDelivery_ = false;
    bool embedsMatte_ = true;
    std::vector<std::string> semanticTypes_;
    bool embedsSemantic_ = true;
    std::vector<std::shared_ptr<Device>> constituentDevices_;
    bool dualPhoto_ = false;
    std::optional<foundation::ValueDictionary> previewFormat_;
    std::optional<foundation::ValueDictionary> thumbnailFormat_;
    std::optional<foundation::ValueDictionary> rawThumbnailFormat_;
};

}  // namespace capture
