#pragma once
// The Live Photo movies being recorded: their count, kept on the session queue, and the indicator
// over the preview that shows while any records, on the main queue. The controller owns one; only
// the Live Photo request's part reaches it.

#include <memory>

namespace layers {
class ShapeLayer;
}

class LivePhotoCaptures {
public:
    LivePhotoCaptures();
    ~LivePhotoCaptures();
    LivePhotoCaptures(const LivePhotoCaptures&) = delete;
    LivePhotoCaptures& operator=(const LivePhotoCaptures&) = delete;

    int inProgressLivePhotoCapturesCount = 0;  // session
    std::shared_ptr<layers::ShapeLayer> livePhotoIndicator;  // main
};
