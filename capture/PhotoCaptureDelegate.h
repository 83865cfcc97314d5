#pragma once
// Follows one photo capture (every shooting mode but the exposure bracket) from the photo output's
// first callback until the result is in the photo library: it answers the output's callbacks,
// reports progress to the camera controller through the closures its request hands it, collects
// the encoded data of every photo, gives the photos the application's metadata, encodes TIFF and
// PNG itself, writes a RAW-only photo's DNG straight to the file the library moves in, and saves
// (PhotoCaptureDelegate+Saving.cpp).
//
// `completed` is called exactly once per capture, whichever way it ends: saved, refused, failed,
// or after the last of several saves has answered. The camera controller's in-flight table keeps
// the delegate alive until then; the delegate also keeps itself alive while a save it started is
// pending. The photo output calls it on its callback thread; save completions arrive on the photo
// library's completion queue.

#include "capture/CaptureDelegateBase.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/photos/Error.h"
#include "platform/photos/ResourceType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace capture {
class Photo;
}
namespace imaging {
class PixelBuffer;
}
namespace photos {
class AssetCreationRequest;
}

class PhotoCaptureDelegate : public CaptureDelegateBase {
public:
    using LivePhotoCaptureHandler = CaptureRequest::LivePhotoCaptureHandler;

    // The request's photo count and depth mark, its values and its steps.
    explicit PhotoCaptureDelegate(const CaptureRequest& request);
    ~PhotoCaptureDelegate() override;

    // ---- Fields (the request's values and the shared steps are the base's) ----------------------
    LivePhotoCaptureHandler livePhotoCaptureHandler;
    std::optional<foundation::URL> livePhotoCompanionMovieURL;
    // The encoded processed photos, slots 1 to 3, in whatever codec the settings chose.
    std::optional<foundation::Bytes> jpegPhotoData;
    std::optional<foundation::Bytes> jpegPhotoData2;
    std::optional<foundation::Bytes> jpegPhotoData3;
    // The DNG data of a RAW-only capture (RAW, ProRAW), written straight to the staged file the
    // library moves in rather than held whole in memory.
    std::optional<foundation::URL> dngPhotoData;
    // The staged DNG of a RAW photo with a processed companion.
    std::optional<foundation::URL> dngFileURL;
    // A depth photo's metadata is marked as custom rendered.
    bool isDepthPhoto = false;
    // Processed photos saved as assets of their own: 1, or a dual photo's constituent count.
    int photoCount;
    // The burst the shot belongs to, saved with its photo; empty outside a burst.
    std::string burstIdentifier;

    // ---- The photo output's callbacks ------------------------------------------------------
    void willBeginCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings) override;
    void didFinishRecordingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                          const foundation::URL& outputFileURL,
                                          const capture::ResolvedPhotoSettings& resolvedSettings) override;
    void didFinishProcessingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                           const foundation::URL& outputFileURL, capture::MediaTime duration,
                                           capture::MediaTime photoDisplayTime,
                                           const capture::ResolvedPhotoSettings& resolvedSettings,
                                           const capture::Outcome& outcome) override;
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const capture::Outcome& outcome) override;
    void didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolvedSettings,
                          const capture::Outcome& outcome) override;

    // ---- Steps ---------------------------------------------------------------------------------
    void handleProcessedPhoto(const std::shared_ptr<const capture::Photo>& photo,
                              const capture::Outcome& outcome);
    void handleLivePhotoMovie(const foundation::URL& url, const capture::Outcome& outcome);
    void handleCaptureFinished(const capture::ResolvedPhotoSettings& resolvedSettings,
                               const capture::Outcome& outcome);
    // The end of the capture, once its photos are encoded: the saves, or the failure.
    void saveCapture(const capture::ResolvedPhotoSettings& resolvedSettings,
                     const capture::Outcome& outcome);

    // ---- Saving (PhotoCaptureDelegate+Saving.cpp) ----------------------------------------------
    // Change blocks: each makes one asset.
    void createMainAsset(photos::ResourceType resourceType);
    // A creation request for one of the capture's assets, in its burst when it has one.
    std::shared_ptr<photos::AssetCreationRequest> newAssetRequest() const;
    void createExtraAsset(int slot, photos::ResourceType resourceType);
    void createLivePhotoAsset(photos::ResourceType resourceType);
    void createEncodedFileAsset(photos::ResourceType resourceType, const foundation::URL& fileURL);
    // Completion handlers.
    void mainAssetSaved(const photos::Outcome& outcome);
    void secondAssetSaved(const photos::Outcome& outcome);
    void thirdAssetSaved(const photos::Outcome& outcome);
    void livePhotoAssetSaved(const photos::Outcome& outcome);
    void encodedFileAssetSaved(const photos::Outcome& outcome);
    // Encodes the pixels as TIFF or PNG with the metadata, stages the file and saves it.
    void makeTIFFOrPNG(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer,
                       const foundation::ValueDictionary& metadata, photos::ResourceType resourceType);
    // Removes what is left of the temporary files and calls `completed`. Runs once, when the
    // capture has ended and every save it started has answered.
    void finishCapture();

    // The staged TIFF or PNG file, while it waits for its save.
    std::optional<foundation::URL> encodedFileURL;

protected:
    bool isCustomRendered() const override { return isDepthPhoto; }

private:
    // The saves the end of capture starts, once the library lets the application add photos.
    void startSaveRequests(photos::ResourceType resourceType);
    // One save: its change block and its completion handler, which ends one piece of work.
    void save(std::function<void()> changes, std::function<void(const photos::Outcome&)> saved);
    // Work that must end before the capture finishes: the capture itself, each save, a pending
    // access request. The last to end runs finishCapture().
    void beginWork();
    void endWork();

    // Hands a processed photo to the encoders; its data goes to the slots in the photos' order.
    void encodeProcessedPhoto(std::shared_ptr<const capture::Photo> photo);
    // Runs `step` once every photo handed to the encoders is encoded and in its slot (at once
    // when none is pending).
    void afterEncoding(std::function<void()> step);

    // The grid's picture of a photo, made from its pixels while they are at hand (see
    // photos::AssetThumbnail); nothing when the photo is too small to need one.
    static std::optional<foundation::Bytes> thumbnailOf(const capture::Photo& photo);
    static std::optional<foundation::Bytes> thumbnailOf(const std::shared_ptr<const imaging::PixelBuffer>& pixels,
                                                        const foundation::ValueDictionary& metadata);
    // Gives the request the grid's picture, when there is one.
    static void attachThumbnail(photos::AssetCreationRequest& request, const std::optional<foundation::Bytes>& thumbnail);

    int pendingWork_ = 1;  // the capture itself, until its end-of-capture callback
    // Processed (not RAW) photos that reached the slots.
    int processedPhotoArrivals_ = 0;
    // The encoded data of the processed photos, in the order they came (empty for a photo that
    // gave no data); the slots take the first three with data.
    std::vector<std::optional<foundation::Bytes>> encodedPhotos_;
    // Each encoded photo's grid picture, beside it; then those of the slots 1 to 3, of the RAW-only
    // photo and of the TIFF or PNG file.
    std::vector<std::optional<foundation::Bytes>> encodedThumbnails_;
    std::optional<foundation::Bytes> slotThumbnails_[3];
    std::optional<foundation::Bytes> rawThumbnail_;
    // Why the DNG beside the processed photo could not be staged, told with the main save's answer.
    std::optional<std::string> dngStagingFailure_;
    std::optional<foundation::Bytes> encodedFileThumbnail_;
    int pendingEncodes_ = 0;
    std::function<void()> afterEncoding_;
};
