#pragma once
// The companion movie of a Live Photo as the photo output hands it to the movie writer: frames
// around the still, the still's place among them, and where to write.

#include "platform/capture/DeviceFormat.h"
#include "platform/capture/Error.h"
#include "platform/capture/MediaTime.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/PixelBuffer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace capture {

struct LivePhotoMovieJob {
    // A file URL; the writer writes the whole file there or nothing.
    foundation::URL fileURL;
    // BGRA8 frames of `dimensions`, index 0...frameCount - 1, rendered on demand.
    std::function<std::shared_ptr<imaging::PixelBuffer>(int index)> frame;
    int frameCount = 0;
    double frameRate = 30;
    VideoDimensions dimensions{};
    MediaTime duration;
    // The still's time from the movie's start.
    MediaTime photoDisplayTime;
    // Whether the session has a microphone input (the movie then carries a sound track).
    bool hasAudio = false;
    // Shared by the movie and its still (the still's "{Exif}" ImageUniqueID) to pair them.
    std::string contentIdentifier;
    // The still's Exif orientation: the movie is shown turned the same way.
    int orientation = 1;
    // When the capture was made, in seconds since 1970.
    double creationTime = 0;
    // Further items (make, model, system, the settings' own), key and text.
    std::vector<std::pair<std::string, std::string>> metadata;
};

// Writes the movie; the failure when it could not.
using LivePhotoMovieWriter = std::function<Outcome(const LivePhotoMovieJob& job)>;

}  // namespace capture
