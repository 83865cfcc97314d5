/*
 * Carries a capture from the photo output's callbacks to its saved files, on behalf of the
 * delegates derived from it. Each callback passes its moment on to the controller through the
 * closures copied from the request, and an empty closure is skipped. When a photo arrives, the
 * waiting state ends first, then the thumbnail is shown or cleared and a DNG may be staged in a
 * temporary file. Once a save has answered, its failure is reported and a leftover file removed.
 * The finish flag is guarded by the mutex, because callbacks and save completions arrive on
 * different threads.
 */
#include "capture/CaptureDelegateBase.h"

#include "capture/PhotoLibrarySaving.h"
#include "platform/capture/Photo.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/imaging/Image.h"

#include <utility>

namespace capture_delegate_base {

// Processing expected to end later than this after the shutter shows the processing state.
constexpr double kSlowProcessingThreshold = 0.5;

}  // namespace capture_delegate_base

// Copies what it needs, so the request may go away once the delegate is made. The photo count, the
// depth mark, the burst identifier and the Live Photo step are not kept here; a derived delegate
// that needs them has to read them from the request itself.
CaptureDelegateBase::CaptureDelegateBase(const CaptureRequest& request)
    : fileFormatNumber(request.fileFormatNumber),
      gpsDictionary(request.gpsDictionary),
      softwareKeyForTiff(request.softwareKeyForTiff),
      copyrightKeyForTiff(request.copyrightKeyForTiff),
      colorSpace(request.colorSpace),
      requestedPhotoSettings(request.settings),
      willCapturePhotoAnimation(request.steps.willCapture),
      didCapturePhotoHandler(request.steps.didCapture),
      didFinishProcessing(request.steps.didFinishProcessing),
      completed(request.steps.completed),
      photoProcessingHandler(request.steps.processing) {}

CaptureDelegateBase::~CaptureDelegateBase() = default;

// ---- The photo output's callbacks ----------------------------------------------------------------

void CaptureDelegateBase::willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                           const capture::ResolvedPhotoSettings& resolvedSettings) {
    // The animation comes before the waiting state. The comparison is strict: a processing range
    // ending at 0.8 s shows the waiting state, one ending at exactly 0.5 s does not.
    if (willCapturePhotoAnimation) willCapturePhotoAnimation();
    if (resolvedSettings.photoProcessingTimeRange.endSeconds() > capture_delegate_base::kSlowProcessingThreshold && photoProcessingHandler)
        photoProcessingHandler(true);
}

void CaptureDelegateBase::didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& /*output*/,
                                          const capture::ResolvedPhotoSettings& /*resolvedSettings*/) {
    if (didCapturePhotoHandler) didCapturePhotoHandler();
}

// The result is optional because the customizer's interface asks for it, but it is filled on every
// call, so the photo's own metadata is always replaced by the edited set.
std::optional<foundation::ValueDictionary> CaptureDelegateBase::replacementMetadata(const capture::Photo& photo) {
    return buildReplacementMetadata(photo);
}

// Starts from the photo's own metadata and passes the texts and the GPS dictionary on even when
// they are absent. The custom-rendered mark comes from the virtual isCustomRendered(), which is
// false unless a derived delegate overrides it.
foundation::ValueDictionary CaptureDelegateBase::buildReplacementMetadata(const capture::Photo& photo) const {
    return photo_saving::applyMetadataRule(
        photo.metadata(), {softwareKeyForTiff, copyrightKeyForTiff, gpsDictionary, isCustomRendered()});
}

void CaptureDelegateBase::reportError(const std::string& message) { photo_saving::reportError(message); }

void CaptureDelegateBase::presentErrorAlert(const std::string& message) { photo_saving::presentErrorAlert(message); }

// ---- Steps of a processed photo ------------------------------------------------------------------

bool CaptureDelegateBase::photoArrived(const std::shared_ptr<const capture::Photo>& photo,
                                       const capture::Outcome& outcome) {
    // Runs before the outcome is looked at, so the waiting state also ends when processing failed.
    if (photoProcessingHandler) photoProcessingHandler(false);
    // Both are needed: a successful outcome with a null photo still counts as a failure and is
    // reported as "no photo". The failure is read only when the outcome holds one.
    if (outcome && photo) return true;
    reportError("Error processing photo: " + (outcome ? std::string("no photo") : capture::Error(outcome.failure()).description()));
    showThumbnail(nullptr);
    return false;
}

// A null thumbnail is passed on like any other, since it is how the controller learns of a
// failure.
void CaptureDelegateBase::showThumbnail(std::shared_ptr<const imaging::Image> thumbnail) {
    if (didFinishProcessing) didFinishProcessing(std::move(thumbnail));
}

// Passing this object as the customizer brings replacementMetadata() into the file data, so the
// DNG gets the same metadata rule as the processed photo.
std::optional<foundation::Bytes> CaptureDelegateBase::dngData(const capture::Photo& photo) {
    auto data = photo.fileDataRepresentation(*this);
    if (!data) {
        reportError("No photo data to write.");
        showThumbnail(nullptr);
    }
    return data;
}

std::optional<foundation::URL> CaptureDelegateBase::stageDNG(const foundation::Bytes& data,
                                                             std::optional<std::string>& failure) {
    // Each call asks for a new temporary URL. `failure` is written only when staging fails, so the
    // caller should pass it in empty and can later hand it to the two-argument reportSaveError().
    auto url = photo_saving::temporaryFileURL("dng");
    if (const auto staged = photo_saving::stageFile(url, data); !staged) {
        photo_saving::printLine("Couldn't write DNG file to the URL.");
        failure = staged.error();
        showThumbnail(nullptr);
        return std::nullopt;
    }
    return url;
}

// Unlike stageDNG(), it takes the photo instead of finished bytes and leaves the thumbnail alone.
// The customizer applies the metadata rule while the file is written.
std::optional<foundation::URL> CaptureDelegateBase::stageRawPhoto(const capture::Photo& photo) {
    auto url = photo_saving::temporaryFileURL("dng");
    if (const auto written = photo.writeFileDataRepresentation(url.path(), *this); !written) {
        const std::string& error = written.error();
        photo_saving::printLine("Couldn't write the RAW photo: " + error);
        // Nothing is left to save: the user is told why, once, here (the save then has nothing).
        if (photo_saving::isOutOfSpace(error))
            photo_saving::reportError("Couldn't write the RAW photo: " + error,
                                      photo_saving::unwrittenFileAlert("RAW photo", error));
        return std::nullopt;
    }
    return url;
}

// ---- Saving and finishing ------------------------------------------------------------------------

void CaptureDelegateBase::reportSaveError(const photos::Outcome& outcome) {
    // Success is silent, so callers can pass every save's answer here without testing it first.
    if (outcome) return;
    // Not a failure: the photo is kept and goes into the library once another program lets go of it.
    if (outcome.code() == photos::ErrorCode::waitingForIndex) return photo_saving::reportError(outcome.error());
    const std::string message = std::string(photo_saving::kSaveFailedMessage) + outcome.error();
    // A full disk gets an alert text of its own, while the printed message stays the same as for
    // other causes.
    if (photo_saving::isOutOfSpace(outcome.error()))
        photo_saving::reportError(message, photo_saving::unwrittenFileAlert("photo", outcome.error()));
    else
        reportError(message);
}

void CaptureDelegateBase::reportSaveError(const photos::Outcome& outcome,
                                          const std::optional<std::string>& dngFailure) {
    // A save that failed kept nothing, the processed photo included: that alone is told.
    if (!outcome || !dngFailure) return reportSaveError(outcome);
    // Reached only when the save succeeded and the DNG is missing, so the text may promise that
    // the processed photo was kept.
    photo_saving::reportError("Couldn't write DNG file to the URL.",
                              photo_saving::unwrittenFileAlert("RAW file (DNG)", *dngFailure,
                                                               "The processed photo is saved without it."));
}

void CaptureDelegateBase::removeUnsavedDNG(const std::optional<foundation::URL>& url, std::string_view traceLine) {
    // The file's absence is the sign of success: a saved DNG was moved away, so nothing is printed
    // or removed for it. Call this only after the save has answered, or it would delete a file the
    // library still has to take.
    if (!url || !photo_saving::fileExists(*url)) return;
    photo_saving::printLine(traceLine);
    if (const auto removed = photo_saving::removeFileIfPresent(*url); !removed)
        reportError("Could not remove DNG File: " + removed.error());
}

// Needs no delegate state, hence static. A failed removal is only printed, with no alert, unlike
// in removeUnsavedDNG().
void CaptureDelegateBase::removeStagedFile(const std::optional<foundation::URL>& url) {
    if (url && !photo_saving::removeFileIfPresent(*url))
        photo_saving::printLine("Could not remove the staged file " + url->path());
}

// Test and set happen under one lock, so of two threads finishing together exactly one gets true.
// The mutex is not recursive: a derived delegate must not call this while holding mutex_.
bool CaptureDelegateBase::beginFinishing() {
    const std::lock_guard lock(mutex_);
    if (finished_) return false;
    finished_ = true;
    return true;
}
