/*
 * Turns the photo output's callbacks for one capture into encoded data, staged files and library
 * saves. A processed photo, unless it is a depth photo or one the delegate encodes itself, gets an
 * entry in arrival order and a job on the shared encoding pipeline. The last pending job moves the
 * results into the slots, then runs the step that the end of capture may have left waiting.
 * Callbacks and jobs run on different threads, so mutex_ guards the entries, the pending count and
 * the waiting step.
 */
#include "capture/PhotoCaptureDelegate.h"

#include "capture/PhotoEncodingPipeline.h"
#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/Photo.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/ui/Device.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace photo_capture_delegate {

// Both sides must be at least 1: 1440 by 0 counts as no picture.
bool hasSize(const capture::VideoDimensions& dimensions) { return dimensions.width >= 1 && dimensions.height >= 1; }

}  // namespace photo_capture_delegate

PhotoCaptureDelegate::PhotoCaptureDelegate(const CaptureRequest& request)
    : CaptureDelegateBase(request),
      livePhotoCaptureHandler(request.steps.livePhoto),
      isDepthPhoto(request.isDepthPhoto),
      photoCount(request.photoCount),
      burstIdentifier(request.burstIdentifier) {}

PhotoCaptureDelegate::~PhotoCaptureDelegate() = default;

// ---- The photo output's callbacks ----------------------------------------------------------------

void PhotoCaptureDelegate::willBeginCapture(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                            const capture::ResolvedPhotoSettings& resolvedSettings) {
    if (photo_capture_delegate::hasSize(resolvedSettings.livePhotoMovieDimensions) && livePhotoCaptureHandler) livePhotoCaptureHandler(true);
}

void PhotoCaptureDelegate::didFinishRecordingLivePhotoMovie(
    const std::shared_ptr<capture::PhotoOutput>& /*output*/, const foundation::URL& /*outputFileURL*/,
    const capture::ResolvedPhotoSettings& /*resolvedSettings*/) {
    // Recording has ended, but the movie's URL is taken only after processing, when its outcome is
    // known.
    if (livePhotoCaptureHandler) livePhotoCaptureHandler(false);
}

void PhotoCaptureDelegate::didFinishProcessingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                                             const foundation::URL& outputFileURL,
                                                             capture::MediaTime /*duration*/,
                                                             capture::MediaTime /*photoDisplayTime*/,
                                                             const capture::ResolvedPhotoSettings& /*resolvedSettings*/,
                                                             const capture::Outcome& outcome) {
    handleLivePhotoMovie(outputFileURL, outcome);
}

void PhotoCaptureDelegate::didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                                    const std::shared_ptr<const capture::Photo>& photo,
                                                    const capture::Outcome& outcome) {
    handleProcessedPhoto(photo, outcome);
}

void PhotoCaptureDelegate::didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                            const capture::ResolvedPhotoSettings& resolvedSettings,
                                            const capture::Outcome& outcome) {
    handleCaptureFinished(resolvedSettings, outcome);
}

// ---- Steps -------------------------------------------------------------------------------------

void PhotoCaptureDelegate::handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                                                const capture::Outcome& outcome) {
    // Everything below dereferences the photo unchecked, so a false here must end the handling.
    if (!photoArrived(photo, outcome)) return;
    photo_saving::printLine("didFinishProcessingPhoto");

    // The depth photo is the processed one; a RAW photo that comes with it (RAW+ kept from the
    // single shot) is staged beside it as in any other mode, never in its place.
    if (isDepthPhoto && !photo->isRawPhoto()) {
        showThumbnail(photo->previewImage());
        // Encoded on the calling thread straight into slot 1, so the end of capture has no pending
        // job to wait for.
        jpegPhotoData = photo->fileDataRepresentation(*this);
        if (jpegPhotoData) slotThumbnails_[0] = thumbnailOf(*photo);
        return;
    }

    if (photo_saving::isEncodedByDelegate(fileFormatNumber)) {
        showThumbnail(photo->previewImage());
        photo_saving::MetadataTags tags{softwareKeyForTiff, copyrightKeyForTiff, gpsDictionary, false};
        makeTIFFOrPNG(photo->pixelBuffer(), photo_saving::applyMetadataRule(photo->metadata(), tags),
                      photos::ResourceType::photo);
        return;
    }

    if (!photo->isRawPhoto()) {
        if (processedPhotoArrivals_ == 3) return;  // every slot is taken
        // With a photoCount of 2 the second arrival shows the thumbnail; with 5 the third does, as
        // later ones are turned away above.
        ++processedPhotoArrivals_;
        // The thumbnail shows the last photo the capture saves. Counting arrivals rather than
        // filled slots keeps that so when an earlier photo gives no file data.
        if (processedPhotoArrivals_ == photoCount || processedPhotoArrivals_ == 3) showThumbnail(photo->previewImage());
        // May block this thread until the pipeline has room.
        encodeProcessedPhoto(photo);
        return;
    }

    // Only RAW photos get this far; one with a processed companion leaves the thumbnail to that
    // photo.
    if (!photo_saving::isRawOnly(fileFormatNumber)) {
        // Without it the processed photo is saved on its own rather than lost with a missing DNG.
        if (const auto data = dngData(*photo)) dngFileURL = stageDNG(*data, dngStagingFailure_);
        return;
    }

    showThumbnail(photo->previewImage());
    dngPhotoData = stageRawPhoto(*photo);
    if (dngPhotoData) rawThumbnail_ = thumbnailOf(*photo);
}

void PhotoCaptureDelegate::handleLivePhotoMovie(const foundation::URL& url,
                                                const capture::Outcome& outcome) {
    // A failed movie does not end the capture: the URL stays unset and the photo's own saving goes
    // on.
    if (!outcome) {
        reportError("Error processing live photo companion movie: " + capture::Error(outcome.failure()).description());
        (void)photo_saving::removeFileIfPresent(url);
        return;
    }
    livePhotoCompanionMovieURL = url;
}

void PhotoCaptureDelegate::encodeProcessedPhoto(std::shared_ptr<const capture::Photo> photo) {
    std::size_t index = 0;
    {
        // The entry and the count are set before the job is submitted, so the order is that of
        // arrival and an end of capture that follows sees the encode as pending.
        const std::lock_guard lock(mutex_);
        index = encodedPhotos_.size();
        encodedPhotos_.emplace_back();
        encodedThumbnails_.emplace_back();
        ++pendingEncodes_;
    }
    // Size and file type are read before the pointer moves into the job.
    const std::size_t bytes = photo->pixelBytes();
    // A JPEG encodes in about the time the camera takes a shot: it waits for the one before it.
    const auto pace = photo->fileType() == imaging::type::jpeg ? PhotoEncodingPipeline::Pace::keepsUp
                                                                : PhotoEncodingPipeline::Pace::fallsBehind;
    auto self = selfAs<PhotoCaptureDelegate>();
    // mutex_ must not be held here: submit can wait for earlier jobs, and those need mutex_ to
    // finish. The captured self keeps the delegate alive until the job has run.
    PhotoEncodingPipeline::shared().submit(bytes, [self, photo = std::move(photo), index]() mutable {
        auto data = photo->fileDataRepresentation(*self);
        auto thumbnail = data ? thumbnailOf(*photo) : std::nullopt;
        photo.reset();
        std::function<void()> next;
        {
            const std::lock_guard lock(self->mutex_);
            self->encodedPhotos_[index] = std::move(data);
            self->encodedThumbnails_[index] = std::move(thumbnail);
            // The count can reach zero several times in one capture. If photo A finishes before B
            // arrives, A takes slot 1 and the lists are emptied; B then gets index 0 again and
            // takes slot 2. Clearing is sound only at zero, when no job still holds an index.
            if (--self->pendingEncodes_ == 0) {
                // The slots take the photos that gave data, in their order.
                std::optional<foundation::Bytes>* slots[] = {&self->jpegPhotoData, &self->jpegPhotoData2,
                                                             &self->jpegPhotoData3};
                // If the second of three photos gave no data, the first takes slot 1 and the third
                // slot 2.
                for (std::size_t i = 0; i < self->encodedPhotos_.size(); ++i) {
                    auto& encoded = self->encodedPhotos_[i];
                    if (!encoded) continue;
                    const auto free = std::find_if(std::begin(slots), std::end(slots),
                                                   [](const auto* slot) { return !slot->has_value(); });
                    if (free == std::end(slots)) break;
                    **free = std::move(encoded);
                    // The thumbnail follows its photo to the slot, whose number may differ from i.
                    self->slotThumbnails_[static_cast<std::size_t>(free - std::begin(slots))] = std::move(self->encodedThumbnails_[i]);
                }
                self->encodedPhotos_.clear();
                self->encodedThumbnails_.clear();
                next = std::move(self->afterEncoding_);
                self->afterEncoding_ = nullptr;
            }
        }
        // Runs on the encoder after the lock is released, since mutex_ is not recursive; empty
        // when the capture has not ended yet.
        if (next) next();
    }, pace);
}

void PhotoCaptureDelegate::afterEncoding(std::function<void()> step) {
    {
        // Testing the count and storing the step under one lock means the last job either finds
        // the step or has already finished, so it cannot be lost. Only one step is kept.
        const std::lock_guard lock(mutex_);
        if (pendingEncodes_ > 0) {
            afterEncoding_ = std::move(step);
            return;
        }
    }
    step();
}

void PhotoCaptureDelegate::handleCaptureFinished(const capture::ResolvedPhotoSettings& resolvedSettings,
                                                 const capture::Outcome& outcome) {
    // The saves take the encoded photos: they wait for the encoders.
    auto self = selfAs<PhotoCaptureDelegate>();
    // Settings and outcome are captured by value because the step may run after the callback has
    // returned.
    afterEncoding([self, resolvedSettings, outcome] { self->saveCapture(resolvedSettings, outcome); });
}

void PhotoCaptureDelegate::saveCapture(const capture::ResolvedPhotoSettings& resolvedSettings,
                                       const capture::Outcome& outcome) {
    // A failed capture starts no saves here, even when some photos were encoded.
    if (!outcome) {
        reportError("Error finishing photo: " + capture::Error(outcome.failure()).description());
        endWork();
        return;
    }
    // TIFF and PNG are saved by the encoder as each photo arrives.
    if (photo_saving::isEncodedByDelegate(fileFormatNumber)) {
        endWork();
        return;
    }
    // A proxy needs both system version 17 and proxy dimensions; version 16 gives a plain photo
    // whatever the dimensions.
    const photos::ResourceType resourceType =
        ui::Device::current()->isSystemVersionAtLeast(17) && photo_capture_delegate::hasSize(resolvedSettings.deferredPhotoProxyDimensions)
            ? photos::ResourceType::photoProxy
            : photos::ResourceType::photo;
    auto self = selfAs<PhotoCaptureDelegate>();
    photo_saving::authorizeSaving([self, resourceType](bool granted) {
        if (granted) {
            self->startSaveRequests(resourceType);
        } else {
            photo_saving::refuseSaving();
        }
        // The capture's own work ends last, after the saves have been started, and on refusal too,
        // so that the capture still finishes.
        self->endWork();
    });
}
