#include "camera_roll/ExifPageReader.h"

#include "camera_roll/HistogramCell.h"
#include "camera_roll/HistogramPicture.h"
#include "camera_roll/VideoMetadata.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"

#include <filesystem>
#include <system_error>

std::optional<ExifPageInfo> ExifPageReader::read(const photos::Asset& asset, std::shared_ptr<imaging::Image> pagePicture) {
    if (cachedPage_ && cachedAsset_ == asset.localIdentifier()) return cachedPage_;
    ExifPageInfo info;
    info.isPhoto = asset.mediaType() != photos::MediaType::video;
    info.creationDate = asset.creationDate();
    if (*info.isPhoto) {
        // The metadata comes from the file's header, read in place: a TIFF's, a PNG's or a DNG's
        // tens of megabytes of pixels are not loaded for it.
        const auto manager = photos::ImageManager::defaultManager();
        const auto file = manager->imageDataFileURL(asset);
        std::error_code sizeError;
        if (file && std::filesystem::is_regular_file(file->path(), sizeError)) {
            // Every file of the photo counts: a RAW's beside its processed picture, a Live
            // Photo's movie beside its still.
            info.assetFileSize = manager->filesSize(asset);
            const auto metadata = imaging::MetadataReader::readFile(file->path());
            info.exifDictionary = metadata.properties;
            // Only a JPEG or a HEIF can keep depth data or mattes, and only the file itself can
            // say whether it does.
            const bool mayHoldDepth = metadata.type.empty() || imaging::type::holdsDepthData(metadata.type);
            std::weak_ptr<ExifPageReader> weak = weak_from_this();
            const std::string id = asset.localIdentifier();
            dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([weak, id, asset, pagePicture, manager, mayHoldDepth] {
                std::shared_ptr<imaging::Image> picture = HistogramPicture::atHand(asset, std::nullopt);
                if (!picture) picture = pagePicture;
                bool depth = false, matte = false;
                if (!picture || mayHoldDepth) {
                    std::optional<foundation::Bytes> data;
                    manager->requestImageData(asset, [&data](std::optional<foundation::Bytes> bytes) { data = std::move(bytes); });
                    if (auto source = data ? imaging::ImageSource::create(std::move(*data)).valueOr(nullptr) : nullptr) {
                        if (!picture) picture = HistogramPicture::decoded(*source);
                        depth = source->depthData(0).valueOr(nullptr) != nullptr;
                        // A portrait matte alone (no depth map) still offers the matte views.
                        matte = source->matte(0, imaging::MatteType::portraitEffects).valueOr(nullptr) != nullptr;
                    }
                }
                dispatch::Queue::main()->async([weak, id, picture, depth, matte] {
                    const auto self = weak.lock();
                    if (!self || !self->cachedPage_ || self->cachedAsset_ != id) return;
                    self->cachedPage_->exifImage = picture;
                    self->cachedPage_->hasDepthMaps = depth;
                    self->cachedPage_->hasHeatMap = matte;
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
        const std::int64_t size = photos::ImageManager::defaultManager()->filesSize(asset);
        dispatch::Queue::main()->async([weak, id = asset.localIdentifier(), facts = std::move(facts), size]() mutable {
            const auto self = weak.lock();
            if (!self || !self->cachedPage_ || self->cachedAsset_ != id) return;
            self->cachedPage_->exifDictionary = std::move(facts);
            self->cachedPage_->assetFileSize = size;
            if (const auto panel = self->panel_.lock()) panel->pageMetadataDidArrive();
        });
    });
}
