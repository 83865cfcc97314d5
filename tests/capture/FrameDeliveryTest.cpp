// Frame delivery: every video frame becomes the half-scale still, goes whole to the preview
// renderer while there is one and to the subject tracker only while tracking runs; depth maps
// reach the renderer's depth blur, and a dropped one clears it. Also the running camera, whose
// frames arrive by themselves.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "capture/ObjectTracker.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Connection.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/Device.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Window.h"
#include "preview/MetalObject.h"
#include "platform/capture/MediaTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace frame_delivery_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// A BGRA frame whose blue channel counts the pixel's column and green its row (modulo 256), red
// `tag`.
std::shared_ptr<capture::SampleBuffer> frame(int width, int height, std::uint8_t tag) {
    auto pixels = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = tag;
            p[3] = 255;
        }
    return std::make_shared<capture::SampleBuffer>(pixels, capture::MediaTime(1, 30));
}

std::shared_ptr<imaging::DepthData> depthMap() {
    return imaging::DepthData::make(imaging::PixelBuffer::make(32, 24, imaging::PixelFormat::disparityFloat32)).valueOr(nullptr);
}

class FrameDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        connection = std::make_shared<capture::Connection>(capture::MediaType::video, nullptr,
                                                           capture::VideoOrientation::landscapeRight);
    }
    void TearDown() override {
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    void deliver(const std::shared_ptr<capture::SampleBuffer>& buffer) {
        camera->captureOutput(nullptr, buffer, connection);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<capture::Connection> connection;
};

TEST_F(FrameDeliveryTest, EachFrameBecomesTheHalfScaleStill) {
    EXPECT_EQ(camera->latestCameraBufferImage(), nullptr);

    deliver(frame(480, 640, 10));
    const auto still = camera->latestCameraBufferImage();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(connection->videoOrientation(), capture::VideoOrientation::portrait);
    EXPECT_EQ(still->width(), 240);
    EXPECT_EQ(still->height(), 320);
    // Each pixel is the mean of the 2 × 2 it covers.
    const std::uint8_t* p = still->pixelBuffer().row(7) + 4 * 5;
    EXPECT_EQ(p[0], 11);  // (10 + 11) / 2, rounded
    EXPECT_EQ(p[1], 15);  // (14 + 15) / 2, rounded
    EXPECT_EQ(p[2], 10);

    // Replaced whole by the next frame; a buffer without a picture is skipped.
    deliver(frame(480, 640, 20));
    const auto next = camera->latestCameraBufferImage();
    ASSERT_NE(next, still);
    EXPECT_EQ(next->pixelBuffer().row(0)[2], 20);
    deliver(std::make_shared<capture::SampleBuffer>(nullptr, capture::MediaTime(2, 30)));
    EXPECT_EQ(camera->latestCameraBufferImage(), next);

    // An odd size keeps its last column and row out of the half.
    deliver(frame(5, 3, 30));
    EXPECT_EQ(camera->latestCameraBufferImage()->width(), 2);
    EXPECT_EQ(camera->latestCameraBufferImage()->height(), 1);
}

TEST_F(FrameDeliveryTest, AFrameIsHalvedOnlyWhenItsStillIsRead) {
    auto& delivery = MainViewControllerPeer::frameDelivery(*camera);
    for (std::uint8_t tag = 1; tag <= 3; ++tag) deliver(frame(480, 640, tag));
    EXPECT_EQ(std::atomic_load(&delivery.cameraBufferImage), nullptr) << "a frame nothing read was halved";
    const auto still = camera->latestCameraBufferImage();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->pixelBuffer().row(0)[2], 3);
    EXPECT_EQ(camera->latestCameraBufferImage(), still);

    // A still set after a frame came is the later one: the frame is not halved over it.
    deliver(frame(480, 640, 4));
    const auto set = imaging::Image::make(imaging::PixelBuffer::make(2, 2, imaging::PixelFormat::bgra8));
    std::atomic_store(&delivery.cameraBufferImage, set);
    EXPECT_EQ(camera->latestCameraBufferImage(), set);
    deliver(frame(480, 640, 5));
    EXPECT_EQ(camera->latestCameraBufferImage()->pixelBuffer().row(0)[2], 5);
}

TEST_F(FrameDeliveryTest, TheRendererGetsTheWholeFrameWhileThereIsOne) {
    const auto renderer = std::make_shared<MetalObject>(nullptr, MetalObject::focusPeakingFilter, false, false,
                                                        gfx::Rect(0, 0, 100, 100));
    MainViewControllerPeer::metalObject(*camera) = renderer;
    deliver(frame(480, 640, 1));
    EXPECT_EQ(renderer->lastRenderedFrame().pixelWidth(), 480);
    EXPECT_EQ(renderer->lastRenderedFrame().pixelHeight(), 640);

    // Dropped by a camera switch: the next frame only refreshes the still.
    MainViewControllerPeer::metalObject(*camera).reset();
    deliver(frame(480, 640, 2));
    EXPECT_EQ(renderer->lastRenderedFrame().pixel(0, 0).r, 1);
    EXPECT_EQ(camera->latestCameraBufferImage()->pixelBuffer().row(0)[2], 2);
    dispatch::Clock::advance(0);
}

TEST_F(FrameDeliveryTest, TheTrackerIsFedOnlyWhileTrackingRuns) {
    int updates = 0;
    const auto tracker = std::make_shared<ObjectTracker>(
        ObjectTracker::DetectedObjectObservation{gfx::Rect(0.4, 0.4, 0.2, 0.2), 1.0f},
        [&updates](double, double, double, double) { ++updates; }, [] {});
    MainViewControllerPeer::subjectTracker(*camera) = tracker;

    deliver(frame(480, 640, 0));
    EXPECT_EQ(updates, 0);
    std::atomic_ref<bool>(camera->isSubjectTracking).store(true);  // as the main queue writes it
    deliver(frame(480, 640, 0));
    deliver(frame(480, 640, 0));
    EXPECT_EQ(updates, 2);
    // The frame after the flag goes off, although the tracker is still there.
    std::atomic_ref<bool>(camera->isSubjectTracking).store(false);  // as the main queue writes it
    deliver(frame(480, 640, 0));
    EXPECT_EQ(updates, 2);
}

TEST_F(FrameDeliveryTest, DepthMapsGoToTheRendererAndADropClearsIt) {
    // Without a renderer depth maps are let go.
    const auto delegate = camera->depthDataDelegate();
    delegate->depthDataOutput(nullptr, depthMap(), capture::MediaTime(1, 30), connection);

    const auto renderer = std::make_shared<MetalObject>(nullptr, MetalObject::depthBlurFilter, false, false,
                                                        gfx::Rect(0, 0, 100, 100));
    MainViewControllerPeer::metalObject(*camera) = renderer;
    const auto first = depthMap();
    delegate->depthDataOutput(nullptr, first, capture::MediaTime(1, 30), connection);
    EXPECT_EQ(renderer->depthPixelBuffer(), first->sharedDepthDataMap());
    EXPECT_EQ(connection->videoOrientation(), capture::VideoOrientation::portrait);

    delegate->depthDataOutput(nullptr, depthMap(), capture::MediaTime(2, 30), connection,
                              capture::DataDroppedReason::lateData);
    EXPECT_EQ(renderer->depthPixelBuffer(), nullptr);
    const auto second = depthMap();
    delegate->depthDataOutput(nullptr, second, capture::MediaTime(3, 30), connection);
    EXPECT_EQ(renderer->depthPixelBuffer(), second->sharedDepthDataMap());
}

TEST_F(FrameDeliveryTest, TheRunningCameraKeepsAHalfScaleStillOfWhatItSees) {
    const auto window = startCamera(camera);
    const auto first = testing_support::runUntilAStillIsKept(*camera);
    ASSERT_NE(first, nullptr);
    // The session links the output at its commit, sideways as the sensor gives it: the first
    // delivery turns the connection upright, so the frames after it show what the screen shows.
    // On a busy machine every frame but the first may have been dropped while it was delivered:
    // the clock moves on a frame at a time until a still of a later frame is kept.
    auto still = first;
    for (int frame = 0; frame < 30 && still == first; ++frame) {
        dispatch::Clock::advance(1.0 / 30);
        MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
        still = camera->latestCameraBufferImage();
    }
    ASSERT_NE(still, first) << "no frame after the first was delivered";
    EXPECT_EQ(still->width(), capture::VideoDataOutput::kDefaultLongSide * 3 / 8);
    EXPECT_EQ(still->height(), capture::VideoDataOutput::kDefaultLongSide / 2);
    const auto bitmap = imaging::bitmapFromImage(*still);
    ASSERT_TRUE(bitmap);
    std::filesystem::create_directories(ORVELA_TEST_OUTPUT_DIR);
    (void)bitmap->writePNG(std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "frame-delivery-still.png");
}

}  // namespace
}  // namespace frame_delivery_tests
