// Every video frame becomes the latest still of the camera, halved when something first reads it
// (the histogram, the preview's blur), feeds the filtered preview renderer when there is one and
// the subject tracker while tracking runs; every depth map goes to the renderer's depth blur.
//
// The hand-overs between the main queue and the delivery queues each pass one whole reference,
// atomically: the latest frame (behind its mutex) and cameraBufferImage (written here or by the
// first read through latestCameraBufferImage()), metalObject and subjectTracker (written on the
// main queue), and isSubjectTracking.
#include "capture/MainViewController.h"

#include "capture/FrameDelivery.h"
#include "capture/ObjectTracker.h"
#include "platform/capture/Connection.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelOperations.h"
#include "preview/MetalObject.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/MediaTime.h"

#include <atomic>
#include <mutex>

namespace main_view_controller_frame_delivery {

// The depth data output's delegate: hands its calls to the controller, held weakly.
class DepthDataForwarder : public capture::DepthDataOutputDelegate {
public:
    explicit DepthDataForwarder(std::weak_ptr<MainViewController> camera) : camera_(std::move(camera)) {}

    void depthDataOutput(const std::shared_ptr<capture::DepthDataOutput>& output,
                         const std::shared_ptr<imaging::DepthData>& didOutput, capture::MediaTime timestamp,
                         const std::shared_ptr<capture::Connection>& connection) override {
        if (const auto camera = camera_.lock()) camera->depthDataOutputDidOutput(output, didOutput, timestamp, connection);
    }
    void depthDataOutput(const std::shared_ptr<capture::DepthDataOutput>& output,
                         const std::shared_ptr<imaging::DepthData>& didDrop, capture::MediaTime timestamp,
                         const std::shared_ptr<capture::Connection>& connection,
                         capture::DataDroppedReason reason) override {
        if (const auto camera = camera_.lock())
            camera->depthDataOutputDidDrop(output, didDrop, timestamp, connection, reason);
    }

private:
    std::weak_ptr<MainViewController> camera_;
};

}  // namespace main_view_controller_frame_delivery

std::shared_ptr<imaging::Image> MainViewController::latestCameraBufferImage() const {
    FrameDelivery& delivery = *frameDelivery_;
    std::lock_guard lock(delivery.pendingMutex);
    if (delivery.pendingFrame) {
        const std::shared_ptr<const imaging::PixelBuffer> pixels = std::move(delivery.pendingFrame);
        delivery.pendingFrame.reset();
        // A still set since the frame came is the later one.
        if (std::atomic_load(&delivery.cameraBufferImage) == delivery.pendingFollows)
            std::atomic_store(&delivery.cameraBufferImage, imaging::Image::make(imaging::halfSized(*pixels)));
        delivery.pendingFollows.reset();
    }
    return std::atomic_load(&delivery.cameraBufferImage);
}

void MainViewController::captureOutput(const std::shared_ptr<capture::VideoDataOutput>& /*output*/,
                                       const std::shared_ptr<capture::SampleBuffer>& didOutput,
                                       const std::shared_ptr<capture::Connection>& from) {
    if (from) from->setVideoOrientation(capture::VideoOrientation::portrait);
    if (!didOutput || !didOutput->imageBuffer()) return;
    const std::shared_ptr<const imaging::PixelBuffer> pixels = didOutput->imageBuffer();
    if (pixels->format() != imaging::PixelFormat::bgra8) return;

    {
        // Halved when first read.
        std::lock_guard lock(frameDelivery_->pendingMutex);
        frameDelivery_->pendingFrame = pixels;
        frameDelivery_->pendingFollows = std::atomic_load(&frameDelivery_->cameraBufferImage);
    }

    if (const auto renderer = std::atomic_load(&metalObject)) renderer->update(imaging::Image::make(pixels));

    // The tracker is held for the frame, whatever its callbacks let go of.
    if (std::atomic_ref<bool>(isSubjectTracking).load()) {
        if (const auto tracker = std::atomic_load(&subjectTracker)) tracker->track(pixels);
    }
}

void MainViewController::depthDataOutputDidOutput(const std::shared_ptr<capture::DepthDataOutput>& /*output*/,
                                                  const std::shared_ptr<imaging::DepthData>& depthData,
                                                  capture::MediaTime /*timestamp*/,
                                                  const std::shared_ptr<capture::Connection>& connection) {
    if (connection) connection->setVideoOrientation(capture::VideoOrientation::portrait);
    const auto renderer = std::atomic_load(&metalObject);
    if (renderer && depthData) renderer->setDepthPixelBuffer(depthData->sharedDepthDataMap());
}

void MainViewController::depthDataOutputDidDrop(const std::shared_ptr<capture::DepthDataOutput>& /*output*/,
                                                const std::shared_ptr<imaging::DepthData>& /*depthData*/,
                                                capture::MediaTime /*timestamp*/,
                                                const std::shared_ptr<capture::Connection>& /*connection*/,
                                                capture::DataDroppedReason /*reason*/) {
    // The depth blur never uses a map older than the last drop.
    if (const auto renderer = std::atomic_load(&metalObject)) renderer->setDepthPixelBuffer(nullptr);
}

std::shared_ptr<capture::DepthDataOutputDelegate> MainViewController::depthDataDelegate() {
    if (!frameDelivery_->depthDataDelegateForwarder)
        frameDelivery_->depthDataDelegateForwarder =
            std::make_shared<main_view_controller_frame_delivery::DepthDataForwarder>(weakSelf());
    return frameDelivery_->depthDataDelegateForwarder;
}
