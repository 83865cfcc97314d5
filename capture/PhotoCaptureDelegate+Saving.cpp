// What a photo capture leaves in the photo library and how it gets there: one asset per save
// request, built from the delegate's slots, its staged DNG, its Live Photo movie or its encoded
// TIFF or PNG file; then the finishing step, once every save has answered.
#include "capture/PhotoCaptureDelegate.h"

#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/Photo.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"

#include <utility>

// ---- Save requests -----------------------------------------------------------------------------

void PhotoCaptureDelegate::startSaveRequests(photos::ResourceType resourceType) {
    auto self = selfAs<PhotoCaptureDelegate>();
    if (livePhotoCompanionMovieURL) {
        save([self, resourceType] { self->createLivePhotoAsset(resourceType); },
             [self](const photos::Outcome& outcome) { self->livePhotoAssetSaved(outcome); });
        return;
    }
    save([self, resourceType] { self->createMainAsset(resourceType); },
         [self](const photos::Outcome& outcome) { self->mainAssetSaved(outcome); });
    if (photoCount >= 2) {
        save([self, resourceType] { self->createExtraAsset(2, resourceType); },
             [self](const photos::Outcome& outcome) { self->secondAssetSaved(outcome); });
    }
    if (photoCount >= 3) {
        save([self, resourceType] { self->createExtraAsset(3, resourceType); },
             [self](const photos::Outcome& outcome) { self->thirdAssetSaved(outcome); });
    }
}

void PhotoCaptureDelegate::save(std::function<void()> changes,
                                std::function<void(const photos::Outcome&)> saved) {
    beginWork();
    // The handler holds the delegate: it ends a piece of work, and the capture finishes only when
    // the last one has ended.
    auto self = selfAs<PhotoCaptureDelegate>();
    photos::Library::shared()->performChanges(
        std::move(changes), [self, saved = std::move(saved)](const photos::Outcome& outcome) {
            saved(outcome);
            self->endWork();
        });
}

std::shared_ptr<photos::AssetCreationRequest> PhotoCaptureDelegate::newAssetRequest() const {
    auto request = photos::AssetCreationRequest::creationRequestForAsset();
    if (!burstIdentifier.empty()) request->setBurstIdentifier(burstIdentifier);
    return request;
}

void PhotoCaptureDelegate::createMainAsset(photos::ResourceType resourceType) {
    const auto request = newAssetRequest();
    if (!jpegPhotoData) {
        photo_saving::printLine("RAW only");
        if (dngPhotoData) {
            // Written once, into the file the library moves in; named by the library as data is.
            request->addStagedResource(resourceType, *dngPhotoData);
            attachThumbnail(*request, rawThumbnail_);
        } else if (dngFileURL) {
            // The processed companion failed: the DNG alone is the photo.
            request->addResource(resourceType, *dngFileURL, photo_saving::rawAlternatePhotoOptions());
        }
        return;
    }
    // The bytes go to the request whole (this is the photo's only save): no copy of a photo's size.
    request->addResource(photos::ResourceType::photo, std::move(*jpegPhotoData));
    attachThumbnail(*request, slotThumbnails_[0]);
    if (dngFileURL) {
        photo_saving::printLine("RAW with JPEG");
        request->addResource(photos::ResourceType::alternatePhoto, *dngFileURL,
                             photo_saving::rawAlternatePhotoOptions());
    }
}

void PhotoCaptureDelegate::createExtraAsset(int slot, photos::ResourceType resourceType) {
    const auto request = newAssetRequest();
    const std::optional<foundation::Bytes>& data = slot == 2 ? jpegPhotoData2 : jpegPhotoData3;
    // An empty slot leaves the asset without resources: the library refuses it and the failure is
    // reported.
    if (data) request->addResource(resourceType, *data);
    if (data) attachThumbnail(*request, slotThumbnails_[static_cast<std::size_t>(slot - 1)]);
}

void PhotoCaptureDelegate::createLivePhotoAsset(photos::ResourceType resourceType) {
    const auto request = newAssetRequest();
    if (jpegPhotoData) {
        request->addResource(resourceType, *jpegPhotoData);
        attachThumbnail(*request, slotThumbnails_[0]);
    }
    if (livePhotoCompanionMovieURL) {
        request->addResource(photos::ResourceType::pairedVideo, *livePhotoCompanionMovieURL,
                             photo_saving::movedFileOptions());
    }
}

void PhotoCaptureDelegate::createEncodedFileAsset(photos::ResourceType resourceType, const foundation::URL& fileURL) {
    const auto request = newAssetRequest();
    request->addResource(resourceType, fileURL, photo_saving::movedFileOptions());
    attachThumbnail(*request, encodedFileThumbnail_);
}

// ---- The grid's picture --------------------------------------------------------------------------

std::optional<foundation::Bytes> PhotoCaptureDelegate::thumbnailOf(const std::shared_ptr<const imaging::PixelBuffer>& pixels,
                                                                   const foundation::ValueDictionary& metadata) {
    if (!pixels) return std::nullopt;
    const auto* tag = metadata.find(imaging::property::orientation);
    const auto raw = tag ? tag->intValue() : std::nullopt;
    const auto turn = raw && *raw > 0 ? imaging::orientationFromRaw(static_cast<std::uint32_t>(*raw)) : std::nullopt;
    return photos::AssetThumbnail::make(pixels, turn.value_or(imaging::Orientation::up));
}

std::optional<foundation::Bytes> PhotoCaptureDelegate::thumbnailOf(const capture::Photo& photo) {
    // A compressed photo gives no pixel buffer: its grid picture comes from the pixels it is
    // encoded from, never from decoding the file just encoded.
    return thumbnailOf(photo.processedPixels(), photo.metadata());
}

void PhotoCaptureDelegate::attachThumbnail(photos::AssetCreationRequest& request,
                                           const std::optional<foundation::Bytes>& thumbnail) {
    if (thumbnail) request.setThumbnail(*thumbnail);
}

// ---- Completion handlers -------------------------------------------------------------------------

void PhotoCaptureDelegate::mainAssetSaved(const photos::Outcome& outcome) {
    reportSaveError(outcome, dngStagingFailure_);
    removeUnsavedDNG(dngFileURL, "File REMOVE");
}

void PhotoCaptureDelegate::secondAssetSaved(const photos::Outcome& outcome) {
    reportSaveError(outcome);
}

void PhotoCaptureDelegate::thirdAssetSaved(const photos::Outcome& outcome) {
    reportSaveError(outcome);
}

void PhotoCaptureDelegate::livePhotoAssetSaved(const photos::Outcome& outcome) {
    reportSaveError(outcome);
}

void PhotoCaptureDelegate::encodedFileAssetSaved(const photos::Outcome& outcome) {
    reportSaveError(outcome);
}

// ---- TIFF and PNG --------------------------------------------------------------------------------

void PhotoCaptureDelegate::makeTIFFOrPNG(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer,
                                         const foundation::ValueDictionary& metadata,
                                         photos::ResourceType resourceType) {
    const auto fileURL = photo_saving::encodeTIFFOrPNG(pixelBuffer, metadata, fileFormatNumber);
    // Nothing to save: the capture finishes at its end.
    if (!fileURL) return;
    encodedFileThumbnail_ = thumbnailOf(pixelBuffer, metadata);
    encodedFileURL = fileURL;
    beginWork();
    auto self = selfAs<PhotoCaptureDelegate>();
    photo_saving::authorizeSaving([self, resourceType, url = *fileURL](bool granted) {
        if (granted) {
            self->save([self, resourceType, url] { self->createEncodedFileAsset(resourceType, url); },
                       [self](const photos::Outcome& outcome) { self->encodedFileAssetSaved(outcome); });
        } else {
            photo_saving::refuseSaving();
        }
        self->endWork();
    });
}

// ---- Finishing -------------------------------------------------------------------------------------

void PhotoCaptureDelegate::beginWork() {
    const std::lock_guard lock(mutex_);
    ++pendingWork_;
}

void PhotoCaptureDelegate::endWork() {
    bool last = false;
    {
        const std::lock_guard lock(mutex_);
        last = --pendingWork_ == 0;
    }
    if (last) finishCapture();
}

void PhotoCaptureDelegate::finishCapture() {
    if (!beginFinishing()) return;
    // `completed` drops the camera controller's reference: stay alive until it returns.
    const auto self = weak_from_this().lock();
    if (livePhotoCompanionMovieURL && photo_saving::fileExists(*livePhotoCompanionMovieURL)) {
        if (!photo_saving::removeFileIfPresent(*livePhotoCompanionMovieURL))
            reportError("Could not remove temporary movie file.");
    }
    // Staged files that no save moved into the library (the capture failed or was refused, or its
    // save failed) go too.
    removeStagedFile(dngFileURL);
    removeStagedFile(dngPhotoData);
    removeStagedFile(encodedFileURL);
    if (completed) completed(*this);
}
