// The preview layer: it shows the session's frames, fitted by its gravity, and converts between
// its coordinates and the capture device's.
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace preview_layer_tests {
namespace {

using namespace capture;
using dispatch::Clock;

class PreviewLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceProfile::resetCurrent();
        Device::resetAll();
    }
    void TearDown() override {
        session->stopRunning();
        Device::resetAll();
    }

    // A portrait layer of 300 × 800 points on a session with the camera; the camera's 4:3 frames
    // turn to 3:4 portrait, so aspect fill shows a 600 × 800 frame cropped at the sides.
    std::shared_ptr<PreviewLayer> makeLayer(DevicePosition position = DevicePosition::back) {
        session->addInput(std::make_shared<DeviceInput>(
            Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, position)));
        auto layer = PreviewLayer::make(session);
        layer->setBounds({{0, 0}, {300, 800}});
        return layer;
    }

    std::shared_ptr<Session> session = std::make_shared<Session>();
};

TEST_F(PreviewLayerTest, ConvertsPointsAsThePlatformDoesForPortrait) {
    const auto layer = makeLayer();
    ASSERT_NE(layer->connection(), nullptr);
    EXPECT_EQ(layer->connection()->videoOrientation(), VideoOrientation::portrait);
    EXPECT_EQ(layer->videoGravity(), VideoGravity::resizeAspectFill);
    EXPECT_EQ(layer->videoRect(), gfx::Rect({-150, 0}, {600, 800}));

    struct Case {
        VideoGravity gravity;
        gfx::Point layerPoint;
        gfx::Point devicePoint;
    };
    const Case cases[] = {
        // Aspect fill: the middle, the top right corner of the layer (a quarter into the frame),
        // the bottom left.
        {VideoGravity::resizeAspectFill, {150, 400}, {0.5, 0.5}},
        {VideoGravity::resizeAspectFill, {300, 0}, {0.0, 0.25}},
        {VideoGravity::resizeAspectFill, {0, 800}, {1.0, 0.75}},
        // Aspect fit: the frame is 300 × 400 in the middle.
        {VideoGravity::resizeAspect, {300, 200}, {0.0, 0.0}},
        {VideoGravity::resizeAspect, {75, 500}, {0.75, 0.75}},
        // Stretched to the bounds.
        {VideoGravity::resize, {300, 0}, {0.0, 0.0}},
        {VideoGravity::resize, {0, 200}, {0.25, 1.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.gravity) << " " << c.layerPoint);
        layer->setVideoGravity(c.gravity);
        const auto device = layer->captureDevicePointOfInterestForPoint(c.layerPoint);
        EXPECT_NEAR(device.x, c.devicePoint.x, 1e-9);
        EXPECT_NEAR(device.y, c.devicePoint.y, 1e-9);
        const auto back = layer->pointForCaptureDevicePointOfInterest(device);
        EXPECT_NEAR(back.x, c.layerPoint.x, 1e-9);
        EXPECT_NEAR(back.y, c.layerPoint.y, 1e-9);
    }
}

TEST_F(PreviewLayerTest, MetadataRectanglesRoundTripAndMirrorForTheFrontCamera) {
    const auto layer = makeLayer();
    // A 120-point square around (150, 400): 0.2 of the frame's width by 0.15 of its height.
    const gfx::Rect square({90, 340}, {120, 120});
    const gfx::Rect metadata = layer->metadataOutputRectOfInterestForRect(square);
    EXPECT_NEAR(metadata.origin.x, 0.425, 1e-9);
    EXPECT_NEAR(metadata.origin.y, 0.4, 1e-9);
    EXPECT_NEAR(metadata.size.width, 0.15, 1e-9);
    EXPECT_NEAR(metadata.size.height, 0.2, 1e-9);
    const gfx::Rect back = layer->rectForMetadataOutputRectOfInterest(metadata);
    EXPECT_NEAR(back.origin.x, 90, 1e-9);
    EXPECT_NEAR(back.origin.y, 340, 1e-9);
    EXPECT_NEAR(back.size.width, 120, 1e-9);

    // The front camera's preview is mirrored: the layer's top left is the device's (0, 0.25).
    session = std::make_shared<Session>();
    const auto front = makeLayer(DevicePosition::front);
    EXPECT_TRUE(front->connection()->isVideoMirrored());
    const auto corner = front->captureDevicePointOfInterestForPoint({0, 0});
    EXPECT_NEAR(corner.x, 0.0, 1e-9);
    EXPECT_NEAR(corner.y, 0.25, 1e-9);
}

TEST_F(PreviewLayerTest, ShowsTheLatestFrameWhileItsConnectionIsEnabled) {
    const auto layer = makeLayer();
    Clock::advance(0);
    session->startRunning();
    Clock::advance(0.1 + 1e-6);
    EXPECT_EQ(layer->frameCount(), 3u);
    EXPECT_EQ(layer->latestFrame().pixelWidth(), 480);
    EXPECT_EQ(layer->latestFrame().pixelHeight(), 640);

    layer->connection()->setEnabled(false);
    Clock::advance(0.5);
    EXPECT_EQ(layer->frameCount(), 3u);
    layer->connection()->setEnabled(true);
    Clock::advance(1.0 / 30 + 1e-6);
    EXPECT_EQ(layer->frameCount(), 4u);

    // Drawn into a 300 × 800 picture: the frame fills it, cropped at the sides.
    auto picture = gfx::renderImage({300, 800}, 1.0, false, [&] { layer->render(*gfx::currentContext()); });
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "capture" / "preview-layer";
    std::filesystem::create_directories(dir);
    (void)picture.writePNG(dir / "aspect-fill.png");
    EXPECT_EQ(picture.pixel(2, 2).a, 255);
    EXPECT_EQ(picture.pixel(297, 797).a, 255);

    // A layer that leaves the session stops receiving frames.
    layer->setSession(nullptr);
    Clock::advance(0.5);
    EXPECT_EQ(layer->frameCount(), 4u);
}

TEST_F(PreviewLayerTest, ThePreviewFramesLongSideFollowsTheDevice) {
    // The phone's preview keeps 640 pixels; the tablet's larger screen gets 1920, so its preview
    // is not pixelated; shown at a pixel a point (a desktop window), the tablet's 1366 points
    // tall screen gets frames of its own pixels, no more. Portrait frames, in the sensor's 4:3.
    struct Case {
        const char* profile;
        double shownScale;  // 0: the screen's own
        int width, height;
    };
    for (const Case& c : {Case{"phone-notched", 0, 480, 640}, Case{"tablet", 0, 1440, 1920}, Case{"tablet", 1, 1024, 1366},
                          Case{"phone-notched", 1, 480, 640}}) {
        SCOPED_TRACE(std::string(c.profile) + " shown at " + std::to_string(c.shownScale));
        ui::Screen::setShownScale(c.shownScale);
        device::DeviceProfile::setCurrent(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.profile)));
        Device::resetAll();
        session = std::make_shared<Session>();
        const auto layer = makeLayer();
        session->startRunning();
        Clock::advance(0.1 + 1e-6);
        ASSERT_GT(layer->frameCount(), 0u);
        EXPECT_EQ(layer->latestFrame().pixelWidth(), c.width);
        EXPECT_EQ(layer->latestFrame().pixelHeight(), c.height);
        session->stopRunning();
    }
    ui::Screen::setShownScale(0);
    device::DeviceProfile::resetCurrent();
}

}  // namespace
}  // namespace preview_layer_tests
