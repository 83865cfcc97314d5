#pragma once
// Follows one exposure-bracket capture until every bracketed shot is in the photo library: each
// shot becomes an asset of its own, with the same resources and metadata as a single photo (the
// DNG of a RAW+ shot staged on disk beside its processed photo, that of a RAW-only shot written
// straight to the file the library moves in; TIFF and PNG shots encoded here).
//
// Shots are kept by their place in the bracket, so that a shot's processed photo, its DNG and its
// save always belong together, even when another shot failed. `completed` is called exactly once,
// after the last save has answered (or at once when nothing is saved), and `savedCount()` then
// tells how many saves were started. The photo output calls the delegate on its callback thread;
// save completions arrive on the photo library's completion queue, possibly at the same time.

#include "capture/CaptureDelegateBase.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/photos/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class BracketCaptureDelegate : public CaptureDelegateBase {
public:
    // The request's values and its steps; the bracket has no Live Photo step.
    explicit BracketCaptureDelegate(const CaptureRequest& request);
    ~BracketCaptureDelegate() override;

    // ---- Fields (the request's values and the shared steps are the base's) ----------------------
    // By shot, in bracket order; an entry is absent where that shot gave nothing.
    // The processed photos' encoded data.
    std::vector<std::optional<foundation::Bytes>> jpegPhotoData;
    // The staged DNG files of RAW shots with a processed companion.
    std::vector<std::optional<foundation::URL>> dngPhotoURLS;
    // The DNG data of RAW-only brackets (RAW, ProRAW), each shot's written straight to the staged
    // file the library moves in rather than held whole in memory.
    std::vector<std::optional<foundation::URL>> dngPhotoData;
    // Save requests whose completion handler has run.
    int photoSaveCompletionCount = 0;
    // The staged TIFF or PNG files of TIFF and PNG brackets.
    std::vector<std::optional<foundation::URL>> encodedFileURLs;

    // ---- The photo output's callbacks ------------------------------------------------------
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const capture::Outcome& outcome) override;
    void didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings,
                          const capture::Outcome& outcome) override;

    // ---- Steps ---------------------------------------------------------------------------------
    void handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                              const capture::Outcome& outcome);
    void handleCaptureFinished(const capture::ResolvedPhotoSettings& resolvedSettings,
                               const capture::Outcome& outcome);
    // The change block of one shot's save, and its completion handler.
    void createShotAsset(int index);
    void shotAssetSaved(int index, const photos::Outcome& outcome);
    // The number of saves the capture started: 0 when it ended with an error, was refused or had
    // nothing to save. Known when `completed` is called.
    int savedCount() const { return savedCount_; }

private:
    // The shot a photo belongs to, counted from 0 in bracket order.
    int shotIndex(const capture::Photo& photo);
    // The number of shots with something to save.
    int shotCount() const;
    void startSaveRequests(int count);
    // Removes the staged files that are still there and calls `completed` once.
    void finish(int count);

    int savesStarted_ = 0;
    int savedCount_ = 0;
    // Photos of each kind delivered so far.
    int rawPhotoArrivals_ = 0;
    int processedPhotoArrivals_ = 0;
    // By shot: why its DNG could not be staged, told with that shot's save.
    std::vector<std::optional<std::string>> dngStagingFailures_;
};
