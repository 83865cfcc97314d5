// Every video frame becomes the latest half-scale still of the camera, feeds the filtered preview
// renderer when there is one and the subject tracker while tracking runs; every depth map goes
// to the renderer's depth blur.
//
// The hand-overs between the main queue and the delivery queues each pass one whole reference,
// atomically: cameraBufferImage (written here, read on the main queue through
// latestCameraBufferImage()), metalObject and subjectTracker (written on the main queue), and
// isSubjectTracking.
#include "capture/MainViewController.h"

#include "capture/FrameDelivery.h"
#include "capture/ObjectTracker.h"
#include "platform/capture/Connection.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "preview/MetalObject.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/MediaTime.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace {

// The frame at half its size in both directions, each pixel the mean of the 2 × 2 it covers.
std::shared_ptr<imaging::Image> halfScale(const imaging::PixelBuffer& frame) {
    const int width = std::max(1, frame.width() / 2);
    const int height = std::max(1, frame.height() / 2);
    auto half = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    if (!half) return nullptr;
    const int lastX = frame.width() - 1, lastY = frame.height() - 1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* top = frame.row(std::min(2 * y, lastY));
        const std::uint8_t* bottom = frame.row(std::min(2 * y + 1, lastY));
        std::uint8_t* out = half->row(y);
        for (int x = 0; x < width; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, lastX)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, lastX)) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                const unsigned sum = top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
                out[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return imaging::Image::make(std::move(half));
}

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

}  // namespace

std::shared_ptr<imaging::Image> MainViewController::latestCameraBufferImage() const {
    return std::atomic_load(&frameDelivery_->cameraBufferImage);
}

void MainViewController::captureOutput(const std::shared_ptr<capture::VideoDataOutput>& /*output*/,
                                       const std::shared_ptr<capture::SampleBuffer>& didOutput,
                                       const std::shared_ptr<capture::Connection>& from) {
    if (from) from->setVideoOrientation(capture::VideoOrientation::portrait);
    if (!didOutput || !didOutput->imageBuffer()) return;
    const std::shared_ptr<const imaging::PixelBuffer> pixels = didOutput->imageBuffer();
    if (pixels->format() != imaging::PixelFormat::bgra8) return;
    const auto image = imaging::Image::make(pixels);

    std::atomic_store(&frameDelivery_->cameraBufferImage, halfScale(*pixels));

    if (const auto renderer = std::atomic_load(&metalObject)) renderer->update(image);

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
        frameDelivery_->depthDataDelegateForwarder = std::make_shared<DepthDataForwarder>(
            weakSelf());
    return frameDelivery_->depthDataDelegateForwarder;
}
