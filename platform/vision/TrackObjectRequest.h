#pragma once
// Asks a sequence request handler where the object of an observation lies in the frame it is
// performed on. The result (one observation with the input's identifier, the new box and a
// confidence) is in results() when the completion runs; the completion runs on the thread that
// performs the request, with an error text when the frame could not be searched.

#include "platform/vision/DetectedObjectObservation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vision {

// accurate searches a finer grid than fast.
enum class RequestTrackingLevel : int { accurate = 0, fast = 1 };

class TrackObjectRequest {
public:
    using CompletionHandler = std::function<void(TrackObjectRequest& request, const std::optional<std::string>& error)>;

    explicit TrackObjectRequest(DetectedObjectObservation observation, CompletionHandler completion = {});

    // The object to find: the first observation, or the result of the previous frame.
    DetectedObjectObservation inputObservation;
    RequestTrackingLevel trackingLevel = RequestTrackingLevel::accurate;
    // Set on the last frame of a sequence: the handler forgets the object afterwards.
    bool isLastFrame = false;

    const std::vector<DetectedObjectObservation>& results() const { return results_; }
    const CompletionHandler& completionHandler() const { return completion_; }

    // For the handler.
    void setResults(std::vector<DetectedObjectObservation> results) { results_ = std::move(results); }

private:
    CompletionHandler completion_;
    std::vector<DetectedObjectObservation> results_;
};

}  // namespace vision
