/*
 * Sorts the photos of one bracket into lists by shot as they are delivered, then saves each shot
 * as its own library asset. The end of the capture asks for permission, counts the shots and
 * starts one change request per index. The change blocks only read the lists, and the completions
 * share a counter kept under the mutex. The last completion, or an early end with nothing to save,
 * leads to `finish`.
 */
#include "capture/BracketCaptureDelegate.h"

#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/Photo.h"
#include "platform/foundation/NumericConversion.h"
#include "platform/imaging/Image.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <utility>

namespace bracket_capture_delegate {

// The entry of a shot, growing the list up to it.
template <typename T>
std::optional<T>& entry(std::vector<std::optional<T>>& list, int index) {
    // An index past the end fills the gap with absent entries: index 2 on an empty list makes
    // three, with 0 and 1 absent. The index must not be negative, and a later growth of the same
    // list invalidates the returned reference.
    if (std::cmp_less_equal(list.size(), index)) list.resize(static_cast<std::size_t>(index) + 1);
    return list[static_cast<std::size_t>(index)];
}

// Reads without growing the list. The result points at the optional itself, so callers dereference
// twice to reach the value.
template <typename T>
const std::optional<T>* entryIfAny(const std::vector<std::optional<T>>& list, int index) {
    // The lists can differ in length, so an index that is valid for one may lie past the end of
    // another.
    if (index < 0 || std::cmp_greater_equal(index, list.size()) || !list[static_cast<std::size_t>(index)]) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace bracket_capture_delegate

BracketCaptureDelegate::BracketCaptureDelegate(const CaptureRequest& request) : CaptureDelegateBase(request) {}

BracketCaptureDelegate::~BracketCaptureDelegate() = default;

// ---- The photo output's callbacks ----------------------------------------------------------------

void BracketCaptureDelegate::didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                                      const std::shared_ptr<const capture::Photo>& photo,
                                                      const capture::Outcome& outcome) {
    handleProcessedPhoto(photo, outcome);
}

void BracketCaptureDelegate::didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                              const capture::ResolvedPhotoSettings& resolvedSettings,
                                              const capture::Outcome& outcome) {
    handleCaptureFinished(resolvedSettings, outcome);
}

// ---- Steps -------------------------------------------------------------------------------------

int BracketCaptureDelegate::shotIndex(const capture::Photo& photo) {
    // RAW and processed photos each arrive in bracket order, whichever of a shot's two comes
    // first; a failed photo still takes its shot's place.
    return photo.isRawPhoto() ? rawPhotoArrivals_++ : processedPhotoArrivals_++;
}

void BracketCaptureDelegate::handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                                                  const capture::Outcome& outcome) {
    // The place is taken before the failure check. If the second of three processed photos fails,
    // the third still gets index 2 instead of sliding into the failed shot's place.
    const int index = photo ? shotIndex(*photo) : -1;
    if (!photoArrived(photo, outcome)) return;
    const bool isLastPhoto = photo->photoCount() == photo->resolvedSettings().expectedPhotoCount;

    if (photo->isRawPhoto()) {
        photo_saving::printLine("Captured RAW");
        // A RAW-only shot is its asset's main photo. Otherwise the DNG is staged to be joined by
        // index with the processed photo, whichever arrives first.
        if (photo_saving::isRawOnly(fileFormatNumber)) {
            if (isLastPhoto) {
                photo_saving::printLine("Did Capture Photo Call 1");
                showThumbnail(photo->previewImage());
            }
            bracket_capture_delegate::entry(dngPhotoData, index) = stageRawPhoto(*photo);
            return;
        }
        // Without it the shot's processed photo is saved on its own.
        if (const auto data = dngData(*photo)) bracket_capture_delegate::entry(dngPhotoURLS,
            index) = stageDNG(*data, bracket_capture_delegate::entry(dngStagingFailures_, index));
        return;
    }

    if (photo_saving::isEncodedByDelegate(fileFormatNumber)) {
        if (isLastPhoto) showThumbnail(photo->previewImage());
        bracket_capture_delegate::entry(encodedFileURLs, index) =
            photo_saving::encodeTIFFOrPNG(photo->pixelBuffer(), buildReplacementMetadata(*photo), fileFormatNumber);
        return;
    }

    photo_saving::printLine("Captured JPEG");
    if (isLastPhoto) {
        photo_saving::printLine("Did Capture Photo Call 2");
        showThumbnail(photo->previewImage());
    }
    bracket_capture_delegate::entry(jpegPhotoData, index) = photo->fileDataRepresentation(*this);
}

void BracketCaptureDelegate::handleCaptureFinished(const capture::ResolvedPhotoSettings& /*resolvedSettings*/,
                                                   const capture::Outcome& outcome) {
    // Shots delivered before the error are not saved either; `finish` removes their staged files.
    if (!outcome) {
        reportError("Error capturing photo: " + capture::Error(outcome.failure()).description());
        finish(0);
        return;
    }
    // Capturing `self` keeps the delegate alive until the permission answer arrives.
    auto self = selfAs<BracketCaptureDelegate>();
    photo_saving::authorizeSaving([self](bool granted) {
        if (!granted) {
            photo_saving::refuseSaving();
            self->finish(0);
            return;
        }
        const int count = self->shotCount();
        // With no save started no completion would ever run, so `finish` has to be called from
        // here.
        if (count == 0) {
            self->finish(0);
            return;
        }
        self->startSaveRequests(count);
    });
}

// Counts places up to the longest list, not filled entries: processed data for shots 0 and 2 alone
// still gives 3, and shot 1 is then built from whatever else it has.
int BracketCaptureDelegate::shotCount() const {
    // Whatever the shots delivered is saved: a RAW bracket that fell back to processed photos has
    // processed data only.
    return foundation::saturatingCast<int>(
        std::max({jpegPhotoData.size(), dngPhotoData.size(), dngPhotoURLS.size(), encodedFileURLs.size()}));
}

void BracketCaptureDelegate::startSaveRequests(int count) {
    {
        // Set before the first request, because a completion may run while the loop is still
        // starting others and compares its count with this number.
        const std::lock_guard lock(mutex_);
        savesStarted_ = count;
    }
    auto self = selfAs<BracketCaptureDelegate>();
    const auto library = photos::Library::shared();
    // One change request per shot, so that a refused asset does not take the other shots with it.
    for (int index = 0; index < count; ++index) {
        library->performChanges([self, index] { self->createShotAsset(index); },
                                [self, index](const photos::Outcome& outcome) {
                                    self->shotAssetSaved(index, outcome);
                                });
    }
}

// Runs inside the library's change block, where creation requests have to be made. The first
// source found becomes the main photo: encoded file, processed data, RAW-only file, then the
// staged DNG.
void BracketCaptureDelegate::createShotAsset(int index) {
    const auto request = photos::AssetCreationRequest::creationRequestForAsset();
    if (const auto* encoded = bracket_capture_delegate::entryIfAny(encodedFileURLs, index)) {
        request->addResource(photos::ResourceType::photo, **encoded, photo_saving::movedFileOptions());
        return;
    }
    const auto* dngURL = bracket_capture_delegate::entryIfAny(dngPhotoURLS, index);
    if (const auto* processed = bracket_capture_delegate::entryIfAny(jpegPhotoData, index)) {
        request->addResource(photos::ResourceType::photo, **processed);
        if (dngURL) {
            photo_saving::printLine("RAW with JPEG");
            request->addResource(photos::ResourceType::alternatePhoto, **dngURL,
                                 photo_saving::rawAlternatePhotoOptions());
        }
        return;
    }
    if (const auto* raw = bracket_capture_delegate::entryIfAny(dngPhotoData, index)) {
        photo_saving::printLine("RAW only");
        // Moved in from its staged file, named by the library as data is.
        request->addStagedResource(photos::ResourceType::photo, **raw);
        return;
    }
    // The shot's processed photo failed: its DNG alone is the photo. A shot with nothing leaves
    // the asset without resources; the library refuses it and the failure is reported.
    if (dngURL) request->addResource(photos::ResourceType::photo, **dngURL, photo_saving::rawAlternatePhotoOptions());
}

void BracketCaptureDelegate::shotAssetSaved(int index, const photos::Outcome& outcome) {
    const auto* dngFailure = bracket_capture_delegate::entryIfAny(dngStagingFailures_, index);
    // The staging failure goes along with the save's outcome, since a shot can be saved without
    // its DNG.
    reportSaveError(outcome, dngFailure ? *dngFailure : std::nullopt);
    // This shot's own DNG.
    if (const auto* url = bracket_capture_delegate::entryIfAny(dngPhotoURLS,
        index)) removeUnsavedDNG(*url, "URL Found");
    // Counted once the handler's work is done, so that the last one finishes after all others.
    int count = 0;
    int started = 0;
    {
        // Incrementing and reading under one lock gives each completion its own count, so of three
        // saves only the one that counts 3 calls `finish`.
        const std::lock_guard lock(mutex_);
        count = ++photoSaveCompletionCount;
        started = savesStarted_;
    }
    if (count == started) finish(started);
}

void BracketCaptureDelegate::finish(int count) {
    // Lets one call through; the error, refusal, empty and last-save paths all end here.
    if (!beginFinishing()) return;
    // Stored before `completed` runs, which may read it through `savedCount()`.
    savedCount_ = count;
    // Holds a reference to the end of the function, as `completed` may make the owner drop its
    // own.
    const auto self = weak_from_this().lock();
    // Staged files that no save moved into the library go.
    for (const auto* list : {&dngPhotoURLS, &dngPhotoData, &encodedFileURLs}) {
        for (const auto& url : *list) removeStagedFile(url);
    }
    if (completed) completed(*this);
}
