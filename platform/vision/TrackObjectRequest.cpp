/*
 * Stores the observation and completion handler; the request does no searching itself.
 */
#include "platform/vision/TrackObjectRequest.h"

namespace vision {

TrackObjectRequest::TrackObjectRequest(DetectedObjectObservation observation, CompletionHandler completion)
    : inputObservation(observation), completion_(std::move(completion)) {}

}  // namespace vision
