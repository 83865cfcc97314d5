#pragma once
// What a capture will deliver, as the photo output resolved the requested settings against the
// device: sizes, whether the flash fires, how many photos come, and when processing should end.
// Handed to every delegate callback of the capture. A value type.

#include "platform/capture/DeviceFormat.h"
#include "platform/capture/MediaTime.h"

#include <cstdint>

namespace capture {

// A span of time: start and duration.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    // start + duration, in seconds.
    double endSeconds() const { return start.seconds() + duration.seconds(); }
    MediaTime end() const { return MediaTime::fromSeconds(endSeconds()); }
};

struct ResolvedPhotoSettings {
    // The requested settings' uniqueID.
    std::int64_t uniqueID = 0;
    // Sizes as stored (the sensor's landscape); 0 × 0 for what is not delivered. The thumbnail
    // embedded in a JPEG or HEIF photo fits the size its settings ask for, or 320 × 320, and is
    // left out (0 × 0) when no smaller than the photo; a RAW photo embeds one only when its
    // settings ask, at most half its sides (the sensor's quick look).
    VideoDimensions photoDimensions{};
    VideoDimensions rawPhotoDimensions{};
    VideoDimensions previewDimensions{};
    VideoDimensions embeddedThumbnailDimensions{};
    VideoDimensions rawEmbeddedThumbnailDimensions{};
    VideoDimensions portraitEffectsMatteDimensions{};
    VideoDimensions livePhotoMovieDimensions{};
    // Always 0 × 0: this output never defers processing.
    VideoDimensions deferredPhotoProxyDimensions{};
    bool isFlashEnabled = false;
    bool isRedEyeReductionEnabled = false;
    // Photos the delegate's didFinishProcessingPhoto receives: one per bracket shot (two for a
    // RAW shot with a processed companion), one per constituent device, 2 for a dual photo.
    int expectedPhotoCount = 1;
    // From the capture request: when the last photo is expected to be processed.
    MediaTimeRange photoProcessingTimeRange;
};

}  // namespace capture
