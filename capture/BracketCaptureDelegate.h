#pragma once
// Follows one exposure-bracket capture until every bracketed shot is in the photo library: each
// shot becomes an asset of its own, with the same resources and metadata as a single photo (the
// DNG of a RAW+ shot staged on disk beside its processed photo; TIFF and PNG shots encoded here).
//
// Shots are kept by their place in the bracket, so that a shot's processed photo, its DNG and its
// save always belong together, even when another shot failed. `completed` is called exactly once,
// with the number of saves started, after the last save has answered (or at once when nothing is
// saved). The photo output calls the delegate on its callback thread; save completions arrive on
// the photo library's completion queue, possibly at the same time.

#include "platform/capture/PhotoCaptureDelegate.h"
#include "platform/capture/PhotoFileDataRepresentationCustomizer.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/photos/Error.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace imaging {
class ColorSpace;
class Image;
}  // namespace imaging

class BracketCaptureDelegate : public capture::PhotoCaptureDelegate,
                               public capture::PhotoFileDataRepresentationCustomizer,
                               public std::enable_shared_from_this<BracketCaptureDelegate> {
public:
    using WillCapturePhotoAnimation = std::function<void()>;
    using DidCapturePhoto = std::function<void()>;
    // The last photo's preview image for the thumbnail, or null after a failure.
    using DidFinishProcessing = std::function<void(std::shared_ptr<const imaging::Image> thumbnail)>;
    // The number of saves the capture started: 0 when it ended with an error, was refused or had
    // nothing to save.
    using Completed = std::function<void(BracketCaptureDelegate& delegate, int savedCount)>;
    using PhotoProcessingHandler = std::function<void(bool processing)>;

    BracketCaptureDelegate(std::shared_ptr<const capture::PhotoSettings> requestedPhotoSettings, int fileFormatNumber,
                           std::optional<foundation::ValueDictionary> gpsDictionary,
                           std::shared_ptr<imaging::ColorSpace> colorSpace,
                           WillCapturePhotoAnimation willCapturePhotoAnimation, DidCapturePhoto didCapturePhoto,
                           DidFinishProcessing didFinishProcessing, Completed completed,
                           PhotoProcessingHandler photoProcessingHandler);
    ~BracketCaptureDelegate() override;
    BracketCaptureDelegate(const BracketCaptureDelegate&) = delete;
    BracketCaptureDelegate& operator=(const BracketCaptureDelegate&) = delete;

    // ---- Fields, in declaration order ----------------------------------------------------------
    int fileFormatNumber;
    std::optional<foundation::ValueDictionary> gpsDictionary;
    std::optional<std::string> softwareKeyForTiff;
    std::optional<std::string> copyrightKeyForTiff;
    std::shared_ptr<imaging::ColorSpace> colorSpace;
    std::shared_ptr<const capture::PhotoSettings> requestedPhotoSettings;
    WillCapturePhotoAnimation willCapturePhotoAnimation;
    // The closure of the did-capture step (the callback of the same moment is didCapturePhoto()).
    DidCapturePhoto didCapturePhotoHandler;
    DidFinishProcessing didFinishProcessing;
    Completed completed;
    PhotoProcessingHandler photoProcessingHandler;
    // By shot, in bracket order; an entry is absent where that shot gave nothing.
    // The processed photos' encoded data.
    std::vector<std::optional<foundation::Bytes>> jpegPhotoData;
    // The staged DNG files of RAW shots with a processed companion.
    std::vector<std::optional<foundation::URL>> dngPhotoURLS;
    // The DNG data of RAW-only brackets (RAW, ProRAW).
    std::vector<std::optional<foundation::Bytes>> dngPhotoData;
    // Save requests whose completion handler has run.
    int photoSaveCompletionCount = 0;
    // The staged TIFF or PNG files of TIFF and PNG brackets.
    std::vector<std::optional<foundation::URL>> encodedFileURLs;

    // ---- The photo output's callbacks ------------------------------------------------------
    void willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings) override;
    void didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                         const capture::ResolvedPhotoSettings& resolvedSettings) override;
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const std::optional<capture::Error>& error) override;
    void didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings,
                          const std::optional<capture::Error>& error) override;
    std::optional<foundation::ValueDictionary> replacementMetadata(const capture::Photo& photo) override;

    // ---- Steps ---------------------------------------------------------------------------------
    void handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                              const std::optional<capture::Error>& error);
    void handleCaptureFinished(const capture::ResolvedPhotoSettings& resolvedSettings,
                               const std::optional<capture::Error>& error);
    // The photo's metadata with the TIFF Software and Copyright and the GPS dictionary.
    foundation::ValueDictionary buildReplacementMetadata(const capture::Photo& photo) const;
    void reportError(const std::string& message);
    void presentErrorAlert(const std::string& message);
    // The change block of one shot's save, and its completion handler.
    void createShotAsset(int index);
    void shotAssetSaved(int index, const std::optional<photos::Error>& error);

private:
    // The shot a photo belongs to, counted from 0 in bracket order.
    int shotIndex(const capture::Photo& photo);
    // The number of shots with something to save.
    int shotCount() const;
    void startSaveRequests(int count);
    // Removes the staged files that are still there and calls `completed` once.
    void finish(int savedCount);

    std::mutex mutex_;
    int savesStarted_ = 0;
    bool finished_ = false;
    // Photos of each kind delivered so far.
    int rawPhotoArrivals_ = 0;
    int processedPhotoArrivals_ = 0;
};
