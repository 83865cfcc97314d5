#pragma once
// How an image request is answered: in how many steps, on which thread, and what it tells.

#include <cstdint>
#include <functional>
#include <optional>

namespace photos {

enum class ImageRequestDeliveryMode : int {
    // Asynchronous requests get a quick degraded picture first, then the final one; synchronous
    // requests get one picture.
    opportunistic = 0,
    // One picture, of full quality.
    highQualityFormat = 1,
    // One picture, quick to make: the one the opportunistic mode gives first where there is one.
    fastFormat = 2,
};

namespace image_request_delivery_mode {
std::optional<ImageRequestDeliveryMode> fromRaw(int raw);
}  // namespace image_request_delivery_mode

using ImageRequestID = std::int32_t;

struct ImageRequestOptions {
    ImageRequestDeliveryMode deliveryMode = ImageRequestDeliveryMode::opportunistic;
    // Answered on the calling thread before the request returns (then exactly once).
    bool isSynchronous = false;
    // Whether a resource kept elsewhere may be downloaded. Nothing is kept elsewhere on this
    // device, so it changes nothing.
    bool isNetworkAccessAllowed = false;
    // Allows a second degraded picture before the final one (never needed here).
    bool allowSecondaryDegradedImage = false;
    // Told of a download's progress; only resources kept elsewhere are downloaded, so never here.
    std::function<void(double progress)> progressHandler;
};

// What comes with each answer.
struct ImageRequestInfo {
    ImageRequestID requestID = 0;
    // A quick, smaller picture; the final one follows.
    bool isDegraded = false;
    // The request was cancelled; no picture comes with this answer and none follows.
    bool isCancelled = false;
    // The resource is kept elsewhere (never on this device).
    bool isInCloud = false;
};

}  // namespace photos
