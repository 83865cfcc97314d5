#pragma once
// Follows one subject from video frame to frame with the platform's visual object tracking: one
// sequence request handler per tracker carries the subject from frame to frame, and each frame
// asks it for the subject's new place with a track-object request at the accurate level.
//
// Frames are the video data output's portrait BGRA buffers; the tracker has them read as the
// sensor's landscape picture (image orientation "left"; "leftMirrored" when `isMirrored` is set,
// the front camera's frames). Boxes are normalised to 0...1 of that landscape picture with the
// origin at its bottom left.
//
// The closures: `didUpdate` gets each new position while the running confidence stays above
// kLostConfidence, as a rectangle of the preview layer's metadata-output convention (origin at
// the top left: x, 1 - (y + height), width, height of the box); `didFinish` is called once the
// running confidence has fallen to kLostConfidence or below. Both are called synchronously from
// track(), on the caller's queue.
//
// Not thread-safe: set the fields up, then call track() from one serial queue only.

#include "platform/gfx/Geometry.h"
#include "platform/vision/DetectedObjectObservation.h"
#include "platform/vision/SequenceRequestHandler.h"

#include <functional>
#include <memory>
#include <optional>

namespace imaging {
class PixelBuffer;
}

class ObjectTracker : public std::enable_shared_from_this<ObjectTracker> {
public:
    // A tracked region of a frame and how sure the tracker is of it (0...1).
    using DetectedObjectObservation = vision::DetectedObjectObservation;
    using SequenceRequestHandler = vision::SequenceRequestHandler;

    using UpdateHandler = std::function<void(double x, double y, double width, double height)>;
    using FinishHandler = std::function<void()>;

    // The running confidence at or below which the subject counts as lost.
    static constexpr float kLostConfidence = 0.1f;

    ObjectTracker(DetectedObjectObservation start, UpdateHandler didUpdate, FinishHandler didFinish);

    // The running average of the confidences: (previous + new) / 2 per frame, from 1.
    float averageConfidence = 1.0f;
    SequenceRequestHandler handler;
    // The region to find in the next frame.
    std::optional<DetectedObjectObservation> lastObservation;
    UpdateHandler didUpdate;
    FinishHandler didFinish;
    // The frames are mirrored left to right after turning.
    bool isMirrored = false;

    // Finds the subject in the frame and reports through handleTrackingResult(). A frame that
    // cannot be read (none, not BGRA) is reported on the console and changes nothing.
    void track(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer);
    // Takes one frame's result (none: nothing changes) and calls didUpdate or didFinish.
    void handleTrackingResult(const std::optional<DetectedObjectObservation>& result);
};
