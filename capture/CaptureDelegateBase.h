#pragma once
// What the two capture delegates of the application share: the values of the capture request
// they were made from, the capture steps they report to the camera controller, the metadata rule
// for every photo's file data, the staging of a DNG beside its processed photo or on its own (a
// RAW-only photo), the reporting of failures, and the one-time finish. `PhotoCaptureDelegate`
// follows every shooting mode but the exposure bracket; `BracketCaptureDelegate` follows the
// bracket.
//
// The photo output calls a delegate on its callback thread; save completions arrive on the photo
// library's completion queue.

#include "capture/CaptureRequest.h"
#include "platform/capture/PhotoCaptureDelegate.h"
#include "platform/capture/PhotoFileDataRepresentationCustomizer.h"
#include "platform/capture/PhotoSettings.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/photos/Error.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class CaptureDelegateBase : public capture::PhotoCaptureDelegate,
                            public capture::PhotoFileDataRepresentationCustomizer,
                            public std::enable_shared_from_this<CaptureDelegateBase> {
public:
    using WillCapturePhotoAnimation = CaptureRequest::WillCapturePhotoAnimation;
    using DidCapturePhoto = CaptureRequest::DidCapturePhoto;
    using DidFinishProcessing = CaptureRequest::DidFinishProcessing;
    using Completed = CaptureRequest::Completed;
    using PhotoProcessingHandler = CaptureRequest::PhotoProcessingHandler;

    ~CaptureDelegateBase() override;
    CaptureDelegateBase(const CaptureDelegateBase&) = delete;
    CaptureDelegateBase& operator=(const CaptureDelegateBase&) = delete;

    // ---- The request's values ------------------------------------------------------------------
    FileFormat fileFormatNumber;
    // Absent when geotagging is off.
    std::optional<foundation::ValueDictionary> gpsDictionary;
    std::optional<std::string> softwareKeyForTiff;
    std::optional<std::string> copyrightKeyForTiff;
    std::shared_ptr<imaging::ColorSpace> colorSpace;
    // Their uniqueID keys the camera controller's in-flight table.
    std::shared_ptr<const capture::PhotoSettings> requestedPhotoSettings;
    WillCapturePhotoAnimation willCapturePhotoAnimation;
    // The closure of the did-capture step (the callback of the same moment is didCapturePhoto()).
    DidCapturePhoto didCapturePhotoHandler;
    DidFinishProcessing didFinishProcessing;
    Completed completed;
    PhotoProcessingHandler photoProcessingHandler;

    // ---- The photo output's callbacks both delegates answer alike ------------------------------
    // The controller's animation, and the waiting state when processing is expected to be slow.
    void willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings) override;
    void didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                         const capture::ResolvedPhotoSettings& resolvedSettings) override;
    // The photo's metadata under the metadata rule, for its file data.
    std::optional<foundation::ValueDictionary> replacementMetadata(const capture::Photo& photo) override;

    // The photo's metadata with the TIFF Software and Copyright, the GPS dictionary and, for a
    // depth photo, the EXIF CustomRendered 8.
    foundation::ValueDictionary buildReplacementMetadata(const capture::Photo& photo) const;
    // Prints the message and shows it in an alert.
    void reportError(const std::string& message);
    void presentErrorAlert(const std::string& message);

protected:
    explicit CaptureDelegateBase(const CaptureRequest& request);

    // Whether the photos are marked as custom rendered (a depth photo).
    virtual bool isCustomRendered() const { return false; }

    template <class Delegate>
    std::shared_ptr<Delegate> selfAs() {
        return std::static_pointer_cast<Delegate>(shared_from_this());
    }

    // ---- Steps of a processed photo --------------------------------------------------------------
    // Ends the waiting state; after a failure reports it, clears the thumbnail and answers false.
    bool photoArrived(const std::shared_ptr<const capture::Photo>& photo, const capture::Outcome& outcome);
    // Hands the thumbnail (or null) to the controller.
    void showThumbnail(std::shared_ptr<const imaging::Image> thumbnail);
    // The DNG of a RAW photo that is saved beside its processed photo, and that DNG written to a
    // new temporary file. Nothing when there is no data or the write failed, and the thumbnail is
    // cleared; the processed photo is then saved on its own. No data is reported at once. A failed
    // write is printed and its cause kept in `failure`: the user hears of it when the processed
    // photo's save answers (reportSaveError), since only then is it known what was kept.
    std::optional<foundation::Bytes> dngData(const capture::Photo& photo);
    std::optional<foundation::URL> stageDNG(const foundation::Bytes& data, std::optional<std::string>& failure);
    // The DNG of a RAW-only photo written straight to a new temporary file, flushed to the disk,
    // for the library to move in: its bytes are written once and never held whole in memory.
    // Nothing when the photo has no file data or the write failed (printed); no file is then left.
    std::optional<foundation::URL> stageRawPhoto(const capture::Photo& photo);

    // ---- Saving and finishing --------------------------------------------------------------------
    void reportSaveError(const photos::Outcome& outcome);
    // The answer of a save whose DNG could not be written (`dngFailure`, its cause): one message,
    // the save's failure when nothing was kept, else that the processed photo is saved without
    // its DNG.
    void reportSaveError(const photos::Outcome& outcome, const std::optional<std::string>& dngFailure);
    // After a save: a DNG that was saved moved into the library; one still here belongs to a
    // failed save and goes. `traceLine` is printed first.
    void removeUnsavedDNG(const std::optional<foundation::URL>& url, std::string_view traceLine);
    // Removes a staged file that no save moved into the library.
    static void removeStagedFile(const std::optional<foundation::URL>& url);
    // True the first time only: the capture finishes once.
    bool beginFinishing();

    std::mutex mutex_;

private:
    bool finished_ = false;
};
