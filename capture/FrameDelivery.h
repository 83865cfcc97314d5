#pragma once
// The frame delivery part's own state: the latest half-scale frame, the renderer's context and the
// depth output's delegate. The controller owns one; the frame delivery part reaches it (and the
// view set-up makes the context).

#include <memory>

namespace capture {
class DepthDataOutputDelegate;
}
namespace imaging {
class Context;
class Image;
}

class FrameDelivery {
public:
    FrameDelivery();
    ~FrameDelivery();
    FrameDelivery(const FrameDelivery&) = delete;
    FrameDelivery& operator=(const FrameDelivery&) = delete;

    // The latest video frame at half scale: stored on the bufferFrame queue, loaded atomically
    // (std::atomic_load) on any other through latestCameraBufferImage().
    std::shared_ptr<imaging::Image> cameraBufferImage;
    // The renderer's context, made by the view set-up (main) before the session starts.
    std::shared_ptr<imaging::Context> context;
    // What the depth data output gets as its delegate; forwards to the controller.
    std::shared_ptr<capture::DepthDataOutputDelegate> depthDataDelegateForwarder;  // session
};
