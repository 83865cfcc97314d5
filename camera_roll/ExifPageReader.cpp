#include "camera_roll/ExifPageReader.h"

#include "camera_roll/HistogramCell.h"
#include "camera_roll/HistogramPicture.h"
#include "camera_roll/VideoMetadata.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"

std::optional<ExifPageInfo> ExifPageReader::read(const photos::Asset& asset, std::shared_ptr<imaging::Image> pagePicture) {
    if (cachedPage_ && cachedAsset_ == asset.localIdentifier()) return cachedPage_;
    ExifPageInfo info;
    info.isPhoto = asset.mediaType() != photos::MediaType::video;
    info.creationDate = asset.creationDate();
    if (*info.isPhoto) {
        std::optional<foundation::Bytes> file;
        photos::ImageManager::defaultManager()->requestImageData(asset, [&file](std::optional<foundation::Bytes> data) {
            file = std::move(data);
        });
        if (file) {
            info.assetFileSize = static_cast<std::int64_t>(file->size());
            info.exifDictionary = imaging::MetadataReader::read(*file).properties;
            std::weak_ptr<ExifPageReader> weak = weak_from_this();
            const std::string id = asset.localIdentifier();
            dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([weak, id, asset, pagePicture, data = std::move(*file)]() mutable {
                std::shared_ptr<imaging::Image> picture = HistogramPicture::atHand(asset, std::nullopt);
                if (!picture) picture = pagePicture;
                bool depth = false;
                if (auto source = imaging::ImageSource::create(std::move(data))) {
                    if (!picture) picture = HistogramPicture::decoded(*source);
                    depth = source->depthData(0) != nullptr;
                }
                dispatch::Queue::main()->async([weak, id, picture, depth] {
                    const auto self = weak.lock();
                    if (!self || !self->cachedPage_ || self->cachedAsset_ != id) return;
                    self->cachedPage_->exifImage = picture;
                    self->cachedPage_->hasDepthMaps = depth;
                    const auto panel = self->panel_.lock();
                    if (!panel || !panel->isViewLoaded()) return;
                    // The histogram card, if shown, draws the picture now; the depth buttons
                    // follow the depth data.
                    const auto cell = panel->collectionView()->cellForItem({0, 2});
                    if (const auto histogram = std::dynamic_pointer_cast<HistogramCell>(cell)) {
                        histogram->showHistogram(picture);
                    }
                    panel->updateBasicInfoCell();
                });
            });
        }
    } else {
        readVideo(asset);
    }
    cachedAsset_ = asset.localIdentifier();
    cachedPage_ = std::move(info);
    return cachedPage_;
}

void ExifPageReader::readVideo(const photos::Asset& asset) {
    std::weak_ptr<ExifPageReader> weak = weak_from_this();
    // The movie is probed where the library answers, off the main queue; the page takes the
    // facts on it, and the panel shows them at once if its cards are out.
    photos::ImageManager::defaultManager()->requestVideo(asset, [weak, asset](std::optional<foundation::URL> movie) {
        if (!movie) return;
        const auto probe = media::MovieProbe::probe(*movie);
        if (!probe.ok()) {
            foundation::logDebug("Video metadata: " + probe.message);
            return;
        }
        auto facts = VideoMetadata::dictionary(probe, asset);
        const std::int64_t size = VideoMetadata::resourcesSize(asset);
        dispatch::Queue::main()->async([weak, id = asset.localIdentifier(), facts = std::move(facts), size]() mutable {
            const auto self = weak.lock();
            if (!self || !self->cachedPage_ || self->cachedAsset_ != id) return;
            self->cachedPage_->exifDictionary = std::move(facts);
            self->cachedPage_->assetFileSize = size;
            if (const auto panel = self->panel_.lock()) panel->pageMetadataDidArrive();
        });
    });
}
