#include "capture/PhotoCaptureDelegate.h"

#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/Photo.h"
#include "platform/foundation/FileSystem.h"
#include "platform/imaging/Image.h"
#include "platform/ui/Device.h"

#include <utility>

namespace {

// Processing expected to end later than this after the shutter shows the processing state.
constexpr double kSlowProcessingThreshold = 0.5;

bool hasSize(const capture::VideoDimensions& dimensions) { return dimensions.width >= 1 && dimensions.height >= 1; }

}  // namespace

PhotoCaptureDelegate::PhotoCaptureDelegate(std::shared_ptr<const capture::PhotoSettings> requestedPhotoSettings_,
                                           int fileFormatNumber_, int photoCount_,
                                           std::optional<foundation::ValueDictionary> gpsDictionary_,
                                           std::shared_ptr<imaging::ColorSpace> colorSpace_,
                                           WillCapturePhotoAnimation willCapturePhotoAnimation_,
                                           LivePhotoCaptureHandler livePhotoCaptureHandler_,
                                           DidCapturePhoto didCapturePhoto_, DidFinishProcessing didFinishProcessing_,
                                           Completed completed_, PhotoProcessingHandler photoProcessingHandler_)
    : fileFormatNumber(fileFormatNumber_),
      gpsDictionary(std::move(gpsDictionary_)),
      colorSpace(std::move(colorSpace_)),
      requestedPhotoSettings(std::move(requestedPhotoSettings_)),
      willCapturePhotoAnimation(std::move(willCapturePhotoAnimation_)),
      livePhotoCaptureHandler(std::move(livePhotoCaptureHandler_)),
      didCapturePhotoHandler(std::move(didCapturePhoto_)),
      didFinishProcessing(std::move(didFinishProcessing_)),
      completed(std::move(completed_)),
      photoProcessingHandler(std::move(photoProcessingHandler_)),
      photoCount(photoCount_) {}

PhotoCaptureDelegate::~PhotoCaptureDelegate() = default;

// ---- The photo output's callbacks ----------------------------------------------------------------

void PhotoCaptureDelegate::willBeginCapture(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                            const capture::ResolvedPhotoSettings& resolvedSettings) {
    if (hasSize(resolvedSettings.livePhotoMovieDimensions) && livePhotoCaptureHandler) livePhotoCaptureHandler(true);
}

void PhotoCaptureDelegate::willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                            const capture::ResolvedPhotoSettings& resolvedSettings) {
    if (willCapturePhotoAnimation) willCapturePhotoAnimation();
    if (resolvedSettings.photoProcessingTimeRange.endSeconds() > kSlowProcessingThreshold && photoProcessingHandler)
        photoProcessingHandler(true);
}

void PhotoCaptureDelegate::didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                           const capture::ResolvedPhotoSettings& /*resolvedSettings*/) {
    if (didCapturePhotoHandler) didCapturePhotoHandler();
}

void PhotoCaptureDelegate::didFinishRecordingLivePhotoMovie(
    const std::shared_ptr<capture::PhotoOutput>& /*output*/, const foundation::URL& /*outputFileURL*/,
    const capture::ResolvedPhotoSettings& /*resolvedSettings*/) {
    if (livePhotoCaptureHandler) livePhotoCaptureHandler(false);
}

void PhotoCaptureDelegate::didFinishProcessingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                                             const foundation::URL& outputFileURL,
                                                             capture::MediaTime /*duration*/,
                                                             capture::MediaTime /*photoDisplayTime*/,
                                                             const capture::ResolvedPhotoSettings& /*resolvedSettings*/,
                                                             const std::optional<capture::Error>& error) {
    handleLivePhotoMovie(outputFileURL, error);
}

void PhotoCaptureDelegate::didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                                    const std::shared_ptr<const capture::Photo>& photo,
                                                    const std::optional<capture::Error>& error) {
    handleProcessedPhoto(photo, error);
}

void PhotoCaptureDelegate::didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                            const capture::ResolvedPhotoSettings& resolvedSettings,
                                            const std::optional<capture::Error>& error) {
    handleCaptureFinished(resolvedSettings, error);
}

std::optional<foundation::ValueDictionary> PhotoCaptureDelegate::replacementMetadata(const capture::Photo& photo) {
    return buildReplacementMetadata(photo);
}

// ---- Steps -------------------------------------------------------------------------------------

void PhotoCaptureDelegate::handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                                                const std::optional<capture::Error>& error) {
    if (photoProcessingHandler) photoProcessingHandler(false);
    const auto thumbnail = [this](std::shared_ptr<const imaging::Image> image) {
        if (didFinishProcessing) didFinishProcessing(std::move(image));
    };
    if (error || !photo) {
        reportError("Error processing photo: " + (error ? error->description() : std::string("no photo")));
        thumbnail(nullptr);
        return;
    }
    photo_saving::printLine("didFinishProcessingPhoto");

    if (isDepthPhoto) {
        thumbnail(photo->previewImage());
        jpegPhotoData = photo->fileDataRepresentation(*this);
        return;
    }

    if (photo_saving::isEncodedByDelegate(fileFormatNumber)) {
        thumbnail(photo->previewImage());
        photo_saving::MetadataTags tags{softwareKeyForTiff, copyrightKeyForTiff, gpsDictionary, false};
        makeTIFFOrPNG(photo->pixelBuffer(), photo_saving::applyMetadataRule(photo->metadata(), tags),
                      photos::ResourceType::photo);
        return;
    }

    if (!photo->isRawPhoto()) {
        std::optional<foundation::Bytes>* slots[] = {&jpegPhotoData, &jpegPhotoData2, &jpegPhotoData3};
        int slot = 0;
        while (slot < 3 && slots[slot]->has_value()) ++slot;
        if (slot == 3) return;  // every slot holds a photo
        ++processedPhotoArrivals_;
        // The thumbnail shows the last photo the capture saves. Counting arrivals rather than
        // filled slots keeps that so when an earlier photo gave no file data.
        if (processedPhotoArrivals_ == photoCount || slot + 1 == 3) thumbnail(photo->previewImage());
        *slots[slot] = photo->fileDataRepresentation(*this);
        return;
    }

    if (!photo_saving::isRawOnly(fileFormatNumber)) {
        const auto data = photo->fileDataRepresentation(*this);
        if (!data) {
            reportError("No photo data to write.");
            thumbnail(nullptr);
            return;
        }
        dngFileURL = photo_saving::temporaryFileURL("dng");
        if (!foundation::FileSystem::writeAtomically(dngFileURL->path(), *data)) {
            reportError("Couldn't write DNG file to the URL.");
            thumbnail(nullptr);
            // Nothing was written: the processed photo is saved on its own rather than lost with
            // a missing DNG.
            dngFileURL.reset();
        }
        return;
    }

    thumbnail(photo->previewImage());
    dngPhotoData = photo->fileDataRepresentation(*this);
}

void PhotoCaptureDelegate::handleLivePhotoMovie(const foundation::URL& url,
                                                const std::optional<capture::Error>& error) {
    if (error) {
        reportError("Error processing live photo companion movie: " + error->description());
        photo_saving::removeFileIfPresent(url);
        return;
    }
    livePhotoCompanionMovieURL = url;
}

void PhotoCaptureDelegate::handleCaptureFinished(const capture::ResolvedPhotoSettings& resolvedSettings,
                                                 const std::optional<capture::Error>& error) {
    if (error) {
        reportError("Error finishing photo: " + error->description());
        endWork();
        return;
    }
    // TIFF and PNG are saved by the encoder as each photo arrives.
    if (photo_saving::isEncodedByDelegate(fileFormatNumber)) {
        endWork();
        return;
    }
    const photos::ResourceType resourceType =
        ui::Device::current()->isSystemVersionAtLeast(17) && hasSize(resolvedSettings.deferredPhotoProxyDimensions)
            ? photos::ResourceType::photoProxy
            : photos::ResourceType::photo;
    auto self = shared_from_this();
    photo_saving::authorizeSaving([self, resourceType](bool granted) {
        if (granted) {
            self->startSaveRequests(resourceType);
        } else {
            photo_saving::refuseSaving();
        }
        self->endWork();
    });
}

foundation::ValueDictionary PhotoCaptureDelegate::buildReplacementMetadata(const capture::Photo& photo) const {
    return photo_saving::applyMetadataRule(photo.metadata(),
                                           {softwareKeyForTiff, copyrightKeyForTiff, gpsDictionary, isDepthPhoto});
}

void PhotoCaptureDelegate::reportError(const std::string& message) { photo_saving::reportError(message); }

void PhotoCaptureDelegate::presentErrorAlert(const std::string& message) { photo_saving::presentErrorAlert(message); }
