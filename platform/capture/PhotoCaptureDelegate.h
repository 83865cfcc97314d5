#pragma once
// Follows one capture of a photo output. The output calls these on its own callback thread
// (PhotoOutput::callbackQueue), in this order:
//   willBeginCapture, willCapturePhoto, didCapturePhoto,
//   didFinishRecordingLivePhotoMovie (Live Photo only),
//   didFinishProcessingPhoto once per expected photo (ResolvedPhotoSettings::expectedPhotoCount),
//   didFinishProcessingLivePhotoMovie (Live Photo only),
//   didFinishCapture, always last and always once.
// The output holds the delegate weakly: keep it alive until didFinishCapture.
//
// Every callback does nothing by default.

#include "platform/capture/Error.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/Photo.h"
#include "platform/capture/ResolvedPhotoSettings.h"
#include "platform/foundation/URL.h"

#include <memory>
#include <optional>

namespace capture {

class PhotoOutput;

class PhotoCaptureDelegate {
public:
    virtual ~PhotoCaptureDelegate() = default;

    virtual void willBeginCapture(const std::shared_ptr<PhotoOutput>& output,
                                  const ResolvedPhotoSettings& resolvedSettings) {
        (void)output, (void)resolvedSettings;
    }
    // The shutter: the exposure starts.
    virtual void willCapturePhoto(const std::shared_ptr<PhotoOutput>& output,
                                  const ResolvedPhotoSettings& resolvedSettings) {
        (void)output, (void)resolvedSettings;
    }
    // The exposure is over; processing follows.
    virtual void didCapturePhoto(const std::shared_ptr<PhotoOutput>& output,
                                 const ResolvedPhotoSettings& resolvedSettings) {
        (void)output, (void)resolvedSettings;
    }
    // The Live Photo movie has all its frames; it is written next.
    virtual void didFinishRecordingLivePhotoMovie(const std::shared_ptr<PhotoOutput>& output,
                                                  const foundation::URL& outputFileURL,
                                                  const ResolvedPhotoSettings& resolvedSettings) {
        (void)output, (void)outputFileURL, (void)resolvedSettings;
    }
    // The movie file is written (or, with a failure, is not there); `photoDisplayTime` is the
    // still's place in it.
    virtual void didFinishProcessingLivePhotoMovie(const std::shared_ptr<PhotoOutput>& output,
                                                   const foundation::URL& outputFileURL, MediaTime duration,
                                                   MediaTime photoDisplayTime,
                                                   const ResolvedPhotoSettings& resolvedSettings,
                                                   const Outcome& outcome) {
        (void)output, (void)outputFileURL, (void)duration, (void)photoDisplayTime, (void)resolvedSettings,
            (void)outcome;
    }
    // One photo; with a failure it carries no pixels and no file data.
    virtual void didFinishProcessingPhoto(const std::shared_ptr<PhotoOutput>& output,
                                          const std::shared_ptr<const Photo>& photo,
                                          const Outcome& outcome) {
        (void)output, (void)photo, (void)outcome;
    }
    virtual void didFinishCapture(const std::shared_ptr<PhotoOutput>& output,
                                  const ResolvedPhotoSettings& resolvedSettings,
                                  const Outcome& outcome) {
        (void)output, (void)resolvedSettings, (void)outcome;
    }

protected:
    PhotoCaptureDelegate() = default;
};

}  // namespace capture
