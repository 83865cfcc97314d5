#pragma once
// The frame delivery part's own state: the latest frame and its half-scale still, the renderer's context and the
// depth output's delegate. The controller owns one; the frame delivery part reaches it (and the
// view set-up makes the context).

#include <memory>
#include <mutex>

namespace capture {
class DepthDataOutputDelegate;
}
namespace imaging {
class Context;
class Image;
class PixelBuffer;
}

class FrameDelivery {
public:
    FrameDelivery();
    ~FrameDelivery();
    FrameDelivery(const FrameDelivery&) = delete;
    FrameDelivery& operator=(const FrameDelivery&) = delete;

    // The latest video frame at half scale: stored and loaded atomically (std::atomic_store,
    // std::atomic_load) through latestCameraBufferImage(), on any queue.
    std::shared_ptr<imaging::Image> cameraBufferImage;
    // The latest video frame, not yet halved, and the still it comes after: the first read of the
    // still halves it into cameraBufferImage, unless cameraBufferImage was set since (the frame is
    // then older than the still). A frame that nothing reads is never halved. Behind pendingMutex;
    // written on the bufferFrame queue.
    std::mutex pendingMutex;
    std::shared_ptr<const imaging::PixelBuffer> pendingFrame;
    std::shared_ptr<imaging::Image> pendingFollows;
    // The renderer's context, made by the view set-up (main) before the session starts.
    std::shared_ptr<imaging::Context> context;
    // What the depth data output gets as its delegate; forwards to the controller.
    std::shared_ptr<capture::DepthDataOutputDelegate> depthDataDelegateForwarder;  // session
};
