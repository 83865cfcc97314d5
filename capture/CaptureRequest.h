#pragma once
// What one photo capture needs, from the shutter press until its photos are in the library: the
// photo settings, the file format, the texts and the place written into every photo, and the
// steps through which the capture reports back to the camera controller. The controller's
// requests build it on the session queue (CaptureRequestSteps.h) and hand it to the capture
// delegate, which keeps what it carries for the whole capture.

#include "common/FileFormat.h"
#include "platform/foundation/ValueDictionary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace capture {
class PhotoSettings;
}
namespace imaging {
class ColorSpace;
class Image;
}  // namespace imaging

class CaptureDelegateBase;

struct CaptureRequest {
    using WillCapturePhotoAnimation = std::function<void()>;
    // True when a capture with a Live Photo movie begins, false when the movie is recorded.
    using LivePhotoCaptureHandler = std::function<void(bool capturing)>;
    using DidCapturePhoto = std::function<void()>;
    // The preview image of the photo the thumbnail shows, or null after a failure.
    using DidFinishProcessing = std::function<void(std::shared_ptr<const imaging::Image> thumbnail)>;
    // Once per capture, whichever way it ends, after the last of its saves has answered.
    using Completed = std::function<void(CaptureDelegateBase& delegate)>;
    // True while a slow processing is expected, false when the photo arrives.
    using PhotoProcessingHandler = std::function<void(bool processing)>;

    // The closures a capture calls back on; an empty one does nothing. The photo output's
    // callback thread calls them, save completions the photo library's completion queue.
    struct Steps {
        WillCapturePhotoAnimation willCapture;
        LivePhotoCaptureHandler livePhoto;
        DidCapturePhoto didCapture;
        DidFinishProcessing didFinishProcessing;
        Completed completed;
        PhotoProcessingHandler processing;
    };

    // Their uniqueID keys the camera controller's in-flight table.
    std::shared_ptr<const capture::PhotoSettings> settings;
    FileFormat fileFormatNumber = FileFormat::jpg;
    // The TIFF Software tag ("Orvela " and the version) and the user's copyright, when set.
    std::optional<std::string> softwareKeyForTiff;
    std::optional<std::string> copyrightKeyForTiff;
    // Absent when geotagging is off.
    std::optional<foundation::ValueDictionary> gpsDictionary;
    std::shared_ptr<imaging::ColorSpace> colorSpace;
    // Processed photos saved as assets of their own: 1, or a dual photo's constituent count. The
    // exposure bracket saves one asset per shot, whatever this says.
    int photoCount = 1;
    // A depth photo is marked as custom rendered in its Exif.
    bool isDepthPhoto = false;
    // The shots of one burst are saved with the same identifier; empty outside a burst.
    std::string burstIdentifier;
    Steps steps;
};
