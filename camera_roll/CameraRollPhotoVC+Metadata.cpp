// The page's metadata for the metadata panel: a photo's property dictionary, file type, size and
// auxiliary pictures, or a video's facts in a dictionary of the same shape.
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/HistogramPicture.h"
#include "camera_roll/VideoMetadata.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ImageSource.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

namespace {

// The text after the last dot of a type identifier ("public.heic" gives "heic").
std::string lastPart(const std::string& type) {
    const auto dot = type.rfind('.');
    return dot == std::string::npos ? type : type.substr(dot + 1);
}

bool isRaw(const photos::AssetResource& resource) {
    return resource.uniformTypeIdentifier().find("raw-image") != std::string::npos;
}

}  // namespace

void CameraRollPhotoVC::getExifData(const std::optional<gfx::Bitmap>& shown) {
    foundation::logDebug("getExifData");
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    if (asset_.mediaType() == photos::MediaType::image) {
        photos::ImageManager(photos::Library::shared()).requestImageData(asset_, [self, shown, asset = asset_](std::optional<foundation::Bytes> data) {
            if (!data) return;
            // Read off the main queue; the fields are written on it.
            dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, shown, asset, data = std::move(*data)]() mutable {
                const auto source = imaging::ImageSource::create(std::move(data));
                if (!source || source->count() == 0) return;
                auto properties = source->properties(0);
                if (!properties) return;
                // The picture for the histogram card: the one at hand (the grid's, the page's), not
                // the original decoded once more.
                auto image = HistogramPicture::atHand(asset, shown);
                if (!image) image = HistogramPicture::decoded(*source);
                const bool depth = source->depthData(0) != nullptr;
                dispatch::Queue::main()->async([self, properties = std::move(*properties), image, depth]() mutable {
                    self->readPhotoMetadata(std::move(properties), image, depth);
                });
            });
        });
    } else if (asset_.mediaType() == photos::MediaType::video) {
        photos::ImageManager(photos::Library::shared()).requestVideo(asset_, [self](std::optional<foundation::URL> movie) {
            if (!movie) return;
            dispatch::Queue::main()->async([self, movie = *movie] { self->readVideoMetadata(movie); });
        });
    }
}

void CameraRollPhotoVC::readPhotoMetadata(foundation::ValueDictionary properties, std::shared_ptr<imaging::Image> image,
                                          bool hasDepth) {
    exifDictionary_ = std::move(properties);
    std::string type = lastPart(asset_.uniformTypeIdentifier());
    const auto self = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    for (const auto& resource : asset_.resources()) {
        if (!isRaw(resource)) continue;
        if (type.find("+RAW") == std::string::npos) type += "+RAW";
        // The RAW file's own dictionary replaces the first; read off the main queue, written on it.
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([self, resource] {
            foundation::Bytes bytes;
            try {
                bytes = photos::Library::shared()->resourceData(resource);
            } catch (const photos::Error&) {
                return;
            }
            const auto source = imaging::ImageSource::create(std::move(bytes));
            auto raw = source && source->count() > 0 ? source->properties(0) : std::nullopt;
            if (!raw) return;
            dispatch::Queue::main()->async([self, raw = std::move(*raw)]() mutable { self->exifDictionary_ = std::move(raw); });
        });
    }
    assetFileType_ = type;
    assetFileSize_ = VideoMetadata::resourcesSize(asset_);
    exifImage_ = std::move(image);
    if (hasDepth) hasDepthMaps_ = true;
}

void CameraRollPhotoVC::readVideoMetadata(const foundation::URL& movie) {
    assetFileType_ = lastPart(asset_.uniformTypeIdentifier());
    exifDictionary_ = VideoMetadata::dictionary(media::MovieProbe::probe(movie), asset_);
    assetFileSize_ = VideoMetadata::resourcesSize(asset_);
}
