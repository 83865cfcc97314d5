#pragma once
// One photo a capture delivered to its delegate: its pixels (uncompressed and RAW photos), its
// metadata, its preview, depth and mattes, and its file data in the format the settings asked for
// (JPEG or HEIF for a codec, TIFF for uncompressed pixels, DNG for RAW).
//
// Immutable; any thread may use it. A photo handed over with an error carries no pixels and no
// file data.

#include "platform/foundation/Result.h"
#include "platform/capture/BracketedStillImageSettings.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/ResolvedPhotoSettings.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace imaging {
class ImageDestination;
}

namespace capture {

class PhotoFileDataRepresentationCustomizer;

class Photo {
public:
    // What the photo output gives a photo.
    struct Contents {
        MediaTime timestamp;
        bool isRawPhoto = false;
        // BGRA8 for a processed photo, Bayer16 for a Bayer RAW photo, RGBA16 for a processed RAW
        // one; null for a photo that failed.
        std::shared_ptr<const imaging::PixelBuffer> pixels;
        foundation::ValueDictionary metadata;
        std::shared_ptr<const imaging::PixelBuffer> preview;
        std::shared_ptr<const imaging::DepthData> depthData;
        std::shared_ptr<const imaging::PixelBuffer> portraitEffectsMatte;
        std::map<std::string, std::shared_ptr<const imaging::PixelBuffer>, std::less<>> semanticSegmentationMattes;
        ResolvedPhotoSettings resolvedSettings;
        int photoCount = 1;
        std::optional<DeviceType> sourceDeviceType;
        std::optional<BracketedStillImageSettings> bracketSettings;
        std::int64_t sequenceCount = 1;
        // The file's type (see photo_file_type) and, for JPEG and HEIF, the quality (0...1).
        std::string fileType;
        double quality = 0.9;
        // Whether the depth data and the mattes go into the file (HEIF only).
        bool embedsDepthData = false;
        bool embedsPortraitEffectsMatte = false;
        bool embedsSemanticSegmentationMattes = false;
    };

    explicit Photo(Contents contents);

    // When the photo was taken, on the dispatch clock.
    MediaTime timestamp() const { return contents_.timestamp; }
    bool isRawPhoto() const { return contents_.isRawPhoto; }
    // The pixels of an uncompressed processed photo or a RAW photo; null for a photo the settings
    // asked to compress (use fileDataRepresentation) and for a failed one.
    std::shared_ptr<const imaging::PixelBuffer> pixelBuffer() const;
    // The pixels the photo holds whatever its file type: those of pixelBuffer(), and for a photo
    // the settings asked to compress, those its file data is encoded from (for a smaller picture
    // of it made without decoding that data); null for a failed photo.
    std::shared_ptr<const imaging::PixelBuffer> processedPixels() const { return contents_.pixels; }
    // The memory the photo's pixels hold (compressed or not, with the preview), in bytes.
    std::size_t pixelBytes() const;
    // The metadata the photo's file data carries: Orientation, "{TIFF}", "{Exif}" and, when the
    // capture had them, "{GPS}" and "{ExifAux}".
    const foundation::ValueDictionary& metadata() const { return contents_.metadata; }
    // The preview the settings' previewPhotoFormat asked for (BGRA8, upright as stored), or null.
    std::shared_ptr<const imaging::PixelBuffer> previewPixelBuffer() const { return contents_.preview; }
    // The same preview as an image, or null.
    std::shared_ptr<imaging::Image> previewImage() const;
    std::shared_ptr<const imaging::DepthData> depthData() const { return contents_.depthData; }
    // A BGRA8 grey mask at half the photo's size, white on the subject (the nearest things in
    // the depth map), or null. Mattes are not embedded in the file data.
    std::shared_ptr<const imaging::PixelBuffer> portraitEffectsMatte() const { return contents_.portraitEffectsMatte; }
    // A BGRA8 grey mask of one enabled type (semantic_segmentation_matte_type), or null. The
    // simulated scenes hold no people, so these masks are black.
    std::shared_ptr<const imaging::PixelBuffer> semanticSegmentationMatte(std::string_view type) const;
    const ResolvedPhotoSettings& resolvedSettings() const { return contents_.resolvedSettings; }
    // The photo's place among the capture's photos, from 1 to expectedPhotoCount.
    int photoCount() const { return contents_.photoCount; }
    // The constituent camera that took a photo of constituent or dual photo delivery.
    const std::optional<DeviceType>& sourceDeviceType() const { return contents_.sourceDeviceType; }
    // The bracket shot this photo belongs to, in a bracket capture.
    const std::optional<BracketedStillImageSettings>& bracketSettings() const { return contents_.bracketSettings; }
    // The capture's number among the output's captures, from 1.
    std::int64_t sequenceCount() const { return contents_.sequenceCount; }
    // The type identifier fileDataRepresentation encodes to.
    const std::string& fileType() const { return contents_.fileType; }

    // The encoded file, or nothing for a failed photo or a failed encoding.
    std::optional<foundation::Bytes> fileDataRepresentation() const;
    // The same with the customiser's replacement metadata.
    std::optional<foundation::Bytes> fileDataRepresentation(PhotoFileDataRepresentationCustomizer& customizer) const;
    // The same file (with the customiser's metadata) written straight to a new file at `path`,
    // never held whole in memory: a RAW photo's tens of megabytes are written once. The file is
    // on the disk, whole, when this succeeds; on a failure (a failed photo, encoding or write,
    // with its message) nothing is left at `path`.
    foundation::Result<void> writeFileDataRepresentation(const std::filesystem::path& path,
                                                         PhotoFileDataRepresentationCustomizer& customizer) const;

private:
    // The metadata the customiser gives the file, the pixels' size and orientation kept.
    foundation::ValueDictionary fileMetadata(PhotoFileDataRepresentationCustomizer& customizer) const;
    std::optional<foundation::Bytes> encode(const foundation::ValueDictionary& metadata) const;
    // Adds the photo (its pixels as the file type holds them, its thumbnail, depth and mattes)
    // to the destination and finalises it.
    bool encodeInto(imaging::ImageDestination& destination, const foundation::ValueDictionary& metadata) const;

    Contents contents_;
};

}  // namespace capture
