/*
 * Each frame's result seeds the next request: track() searches from lastObservation, and
 * handleTrackingResult() replaces it and updates the running confidence before calling a handler.
 * A frame with an error or no result changes neither, so the next one searches from the last known
 * region. After a loss the region stays, and further track() calls carry on from it.
 */
#include "capture/ObjectTracker.h"

#include "platform/foundation/DebugLog.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/vision/TrackObjectRequest.h"

#include <string>

ObjectTracker::ObjectTracker(DetectedObjectObservation start, UpdateHandler update, FinishHandler finish)
    : lastObservation(start), didUpdate(std::move(update)), didFinish(std::move(finish)) {
    // A box made by hand becomes an object of its own for the handler.
    if (lastObservation->uuid == 0) {
        // The new observation is built from the box alone, so the confidence is carried across by
        // hand.
        const float confidence = lastObservation->confidence;
        lastObservation = DetectedObjectObservation::withBoundingBox(lastObservation->boundingBox);
        lastObservation->confidence = confidence;
    }
}

void ObjectTracker::track(const std::shared_ptr<const imaging::PixelBuffer>& pixelBuffer) {
    if (!lastObservation) return;
    // The callbacks may let go of this tracker; it lives until the frame is done.
    const auto keepAlive = weak_from_this().lock();
    // The completion runs inside perform(), while this frame's call holds the tracker.
    auto request = std::make_shared<vision::TrackObjectRequest>(
        *lastObservation, [this](vision::TrackObjectRequest& done, const std::optional<std::string>& error) {
            if (error) return;
            std::optional<DetectedObjectObservation> first;
            if (!done.results().empty()) first = done.results().front();
            handleTrackingResult(first);
        });
    request->trackingLevel = vision::RequestTrackingLevel::accurate;
    const auto orientation = isMirrored ? vision::ImageOrientation::leftMirrored : vision::ImageOrientation::left;
    if (const auto performed = handler.perform({request}, pixelBuffer, orientation); !performed)
        foundation::logDebug("Object tracking failed: ", performed.error());
}

void ObjectTracker::handleTrackingResult(const std::optional<DetectedObjectObservation>& result) {
    if (!result) return;
    lastObservation = result;
    // From 1, results of zero confidence give 0.5, 0.25, 0.125 and 0.0625, so the fourth in a row
    // ends it.
    averageConfidence = (averageConfidence + result->confidence) * 0.5f;
    if (averageConfidence > kLostConfidence) {
        const gfx::Rect& box = result->boundingBox;
        // With y 0.1 and height 0.3 the top edge is at 0.4 from the bottom, passed as 0.6.
        if (didUpdate)
            didUpdate(box.origin.x, 1 - (box.origin.y + box.size.height), box.size.width, box.size.height);
    } else {
        // Reset before didFinish, which may let go of the tracker or track again.
        averageConfidence = 1.0f;
        if (didFinish) didFinish();
    }
}
