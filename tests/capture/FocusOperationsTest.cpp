// The focus screen's device work: what the camera sees of each path (one lock, the writes, one
// unlock, in order, nothing refused), a failed lock that writes nothing, the lens moving the
// picture in and out of focus, a tap that moves the focus point and starts tracking by the
// setting, and the pinch's zoom kept within the camera's range.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"

#include "capture/ObjectTracker.h"
#include "manual_screens/FocusScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Error.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/FeedbackLog.h"
#include "preview/PreviewView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace focus_operations_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using Calls = std::vector<std::string>;

class FocusOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        device = capture::Device::deviceWithUniqueID("back-wide");
        ASSERT_TRUE(device);
        makeCamera();
    }
    void makeCamera() {
        camera = std::make_shared<MainViewController>();
        camera->videoDevice = device;
        MainViewControllerPeer::videoDeviceInput(*camera) = capture::DeviceInput::make(device);
        camera->focusScreenVC = std::make_shared<FocusScreenVC>();
        camera->previewView->setFrame({0, 0, 390, 520});
        MainViewControllerPeer::tapFocusExposeShapeLayer(*camera) = layers::ShapeLayer::make();
    }
    void TearDown() override {
        settle();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // Everything queued has run, and the device has had the simulated time to move.
    void settle(double seconds = 0) {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(seconds);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        dispatch::Clock::advance(0);
    }

    void setZoom(double factor) {
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setVideoZoomFactor(factor));
        device->unlockForConfiguration();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<capture::Device> device;
};

TEST_F(FocusOperationsTest, EveryPathLocksOnceWritesInOrderAndUnlocksOnce) {
    struct Case {
        const char* name;
        double zoomBefore;
        std::function<void(MainViewController&)> operate;
        Calls expected;
    };
    const Case cases[] = {
        {"ruler drag", 1,
         [](MainViewController& c) {
             c.focusScreenLockDevice();
             for (double v : {0.2, 0.5, 0.9}) c.setLensPosition(v);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "lensPosition", "lensPosition", "unlock"}},
        {"crown step at the edge", 1,
         [](MainViewController& c) {
             c.focusScreenCrownDidHitEdge();
             c.focusScreenLockDevice();
             c.setLensPosition(1.0);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "unlock"}},
        {"nearest", 1, [](MainViewController& c) { c.lockFocusAtNearest(); }, {"lock", "lensPosition", "unlock"}},
        {"farthest", 1, [](MainViewController& c) { c.lockFocusAtFarthest(); }, {"lock", "lensPosition", "unlock"}},
        {"continuous auto-focus", 1, [](MainViewController& c) { c.setContinuousAutoFocus(); },
         {"lock", "focusMode", "focusPointOfInterest", "unlock"}},
        {"lock focus", 1, [](MainViewController& c) { c.lockFocus(); }, {"lock", "focusMode", "unlock"}},
        {"reset at zoom 1", 1, [](MainViewController& c) { c.resetFocus(); },
         {"lock", "focusMode", "focusPointOfInterest", "unlock"}},
        {"reset at zoom 3", 3, [](MainViewController& c) { c.resetFocus(); },
         {"lock", "focusMode", "focusPointOfInterest", "videoZoomFactor", "unlock"}},
        // A one-shot routine queued during a drag runs between two of the drag's writes, under
        // the drag's lock, which it leaves held.
        {"button during a drag", 1,
         [](MainViewController& c) {
             c.focusScreenLockDevice();
             c.setLensPosition(0.3);
             c.lockFocus();
             c.setLensPosition(0.4);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "focusMode", "lensPosition", "unlock"}},
        // So does a step of another part that locks the device for itself: a tap that focuses
        // and exposes there, a tracked subject that moved, the camera's reset. Had it unlocked,
        // the drag's next lens position would be refused.
        {"tap to focus during a drag", 1,
         [](MainViewController& c) {
             c.focusScreenLockDevice();
             c.setLensPosition(0.3);
             c.focus(capture::FocusMode::autoFocus, capture::ExposureMode::autoExpose, {0.2, 0.2}, true);
             c.setLensPosition(0.4);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "focusPointOfInterest", "focusMode", "exposurePointOfInterest", "exposureMode",
          "subjectAreaChangeMonitoringEnabled", "lensPosition", "unlock"}},
        {"tracked subject during a drag", 1,
         [](MainViewController& c) {
             c.focusScreenLockDevice();
             c.setLensPosition(0.3);
             c.subjectTrackerDidUpdate({0.4, 0.4, 0.2, 0.2});
             dispatch::Clock::advance(0);
             MainViewControllerPeer::sessionQueue(c)->wait();
             c.setLensPosition(0.4);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "focusPointOfInterest", "lensPosition", "unlock"}},
        {"camera reset during a drag", 3,
         [](MainViewController& c) {
             c.focusScreenLockDevice();
             c.setLensPosition(0.3);
             MainViewControllerPeer::sessionQueue(c)->async([&c] { c.resetCurrentCameraDevice(); });
             c.setLensPosition(0.4);
             c.focusScreenUnlockDevice();
         },
         {"lock", "lensPosition", "focusMode", "exposureMode", "whiteBalanceMode", "focusPointOfInterest",
          "exposurePointOfInterest", "exposureTargetBias", "videoZoomFactor", "lensPosition", "unlock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setZoom(c.zoomBefore);
        settle();
        device->clearConfigurationCalls();
        device->clearRefusedWrites();
        c.operate(*camera);
        settle();
        EXPECT_EQ(device->configurationCalls(), c.expected);
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
        EXPECT_FALSE(device->isLockedForConfiguration());
    }
}

// A tracked subject leaving the picture reports a box past its edge: the focus point stays on
// the edge it left by, never a point the camera refuses.
TEST_F(FocusOperationsTest, ATrackedSubjectLeavingThePictureKeepsTheFocusPointAtItsEdge) {
    const struct {
        const char* name;
        gfx::Rect box;
    } boxes[] = {
        {"past the right", {0.9, 0.4, 0.3, 0.2}},
        {"past the left", {-0.3, 0.4, 0.3, 0.2}},
        {"past the bottom", {0.4, 0.9, 0.2, 0.3}},
        {"past a corner", {-0.4, -0.4, 0.3, 0.3}},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.name);
        device->clearRefusedWrites();
        camera->subjectTrackerDidUpdate(c.box);
        settle();
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
        const gfx::Point point = device->focusPointOfInterest();
        EXPECT_TRUE(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1) << point.x << ", " << point.y;
        EXPECT_TRUE(point.x == 0 || point.x == 1 || point.y == 0 || point.y == 1) << point.x << ", " << point.y;
    }
}

TEST_F(FocusOperationsTest, ADragOrButtonWhoseLockFailedWritesNothing) {
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setFocusModeLocked(0.6f));
    device->unlockForConfiguration();
    settle(2);
    device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
    device->clearConfigurationCalls();

    camera->focusScreenLockDevice();
    camera->setLensPosition(0.1);
    camera->focusScreenUnlockDevice();
    camera->lockFocusAtFarthest();
    camera->focusScreenZoomBegan();
    camera->focusScreenSetZoomFactor(2);
    camera->focusScreenZoomEnded();
    settle(2);

    EXPECT_EQ(device->configurationCalls(), (Calls{"lock failed", "lock failed", "lock failed"}));
    EXPECT_TRUE(device->refusedWrites().empty());
    EXPECT_FLOAT_EQ(device->lensPosition(), 0.6f);
    EXPECT_DOUBLE_EQ(device->videoZoomFactor(), 1.0);
    EXPECT_FLOAT_EQ(camera->focusScreenVC->manualFocusDistance(), 0.0f);
}

// A hold the focus screen was never given back (its screen gone before its ruler landed) while
// another screen's drag took and let go the same camera's lock, or while the camera changed: the
// next pinch and drag write to the current camera, under a lock, nothing refused, and let it go.
TEST_F(FocusOperationsTest, AHoldLeftBehindIsNotSharedOnceItsLockIsGone) {
    const auto other = capture::Device::deviceWithUniqueID("back-telephoto");
    ASSERT_TRUE(other);
    const struct {
        const char* name;
        std::function<void(MainViewController&)> loseTheLock;
        std::shared_ptr<capture::Device> written;
    } cases[] = {
        {"another screen's pinch let the lock go",
         [](MainViewController& c) {
             c.exposureScreenZoomBegan();
             c.exposureScreenZoomEnded();
         },
         device},
        {"the camera changed", [other](MainViewController& c) { c.videoDevice = other; }, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera->focusScreenLockDevice();  // never given back
        settle();
        c.loseTheLock(*camera);
        settle();
        for (const auto& d : {device, other}) d->clearRefusedWrites();

        camera->focusScreenZoomBegan();
        camera->focusScreenSetZoomFactor(2);
        camera->focusScreenZoomEnded();
        camera->focusScreenLockDevice();
        camera->setLensPosition(0.4);
        camera->focusScreenUnlockDevice();
        settle(2);

        for (const auto& d : {device, other})
            EXPECT_TRUE(d->refusedWrites().empty()) << d->uniqueID() << ": " << d->refusedWrites().front();
        EXPECT_DOUBLE_EQ(c.written->videoZoomFactor(), 2.0);
        EXPECT_FLOAT_EQ(c.written->lensPosition(), 0.4f);
        if (c.written != device) {
            EXPECT_FALSE(device->isLockedForConfiguration()) << "the old camera is let go";
        }

        // A fresh controller and cameras for the next case.
        settle();
        capture::Device::resetAll();
        makeCamera();
    }
}

TEST_F(FocusOperationsTest, APinchKeepsTheZoomWithinTheCamerasRange) {
    const double maximum = device->maxAvailableVideoZoomFactor();
    struct Case {
        double asked;
        double expected;
    };
    // A factor that is not a number leaves the zoom where it was.
    const Case cases[] = {{2.5, 2.5}, {0.2, 1.0}, {maximum * 4, maximum}, {std::nan(""), maximum}};
    camera->focusScreenZoomBegan();
    for (const Case& c : cases) {
        camera->focusScreenSetZoomFactor(c.asked);
        settle();
        EXPECT_DOUBLE_EQ(device->videoZoomFactor(), c.expected) << c.asked;
    }
    camera->focusScreenZoomEnded();
    settle(0.3);
    EXPECT_FALSE(device->isLockedForConfiguration());
    EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::gridOverlayShapeLayer(*camera)->opacity(), 1.0);
}

// Mean squared Laplacian of the frame's green channel: larger for a sharper picture.
double sharpness(const imaging::PixelBuffer& frame) {
    double sum = 0;
    int count = 0;
    for (int y = 1; y + 1 < frame.height(); ++y) {
        for (int x = 1; x + 1 < frame.width(); ++x) {
            const auto g = [&frame](int px, int py) { return static_cast<double>(frame.row(py)[px * 4 + 1]); };
            const double l = 4 * g(x, y) - g(x - 1, y) - g(x + 1, y) - g(x, y - 1) - g(x, y + 1);
            sum += l * l;
            ++count;
        }
    }
    return sum / count;
}

double frameSharpness(const capture::Device& device) {
    const auto frame = capture::SceneSimulator::shared().render(device.frameSettings(), 240, 320,
                                                                capture::VideoOrientation::portrait, false, 1);
    return sharpness(*frame);
}

TEST_F(FocusOperationsTest, TheLensFarFromTheSubjectBlursThePictureAndTheRulerFollowsTheButtons) {
    camera->setContinuousAutoFocus();
    settle(3);
    const double focused = frameSharpness(*device);

    camera->lockFocusAtNearest();
    settle(3);
    EXPECT_FLOAT_EQ(device->lensPosition(), 0.0f);
    EXPECT_EQ(device->focusMode(), capture::FocusMode::locked);
    // The completion moved the ruler to the end, on the main queue.
    EXPECT_FLOAT_EQ(camera->focusScreenVC->manualFocusDistance(), 0.0f);
    const double nearest = frameSharpness(*device);
    EXPECT_LT(nearest, focused * 0.5) << "focused " << focused << ", nearest " << nearest;

    camera->lockFocusAtFarthest();
    settle(3);
    EXPECT_FLOAT_EQ(camera->focusScreenVC->manualFocusDistance(), 1.0f);
}

TEST_F(FocusOperationsTest, ATapFocusesThereAndTracksBySetting) {
    struct Case {
        const char* name;
        std::optional<foundation::Value> setting;
        capture::FocusMode mode;
        bool tracks;
    };
    const Case cases[] = {
        {"setting absent", std::nullopt, capture::FocusMode::continuousAutoFocus, true},
        {"setting on", foundation::Value(true), capture::FocusMode::continuousAutoFocus, true},
        {"setting off", foundation::Value(false), capture::FocusMode::autoFocus, false},
        {"setting not a Boolean", foundation::Value(std::int64_t{0}), capture::FocusMode::continuousAutoFocus, true},
    };
    const gfx::Point tap{100, 400};
    const gfx::Point expected = camera->previewView->videoPreviewLayer()->captureDevicePointOfInterestForPoint(tap);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->endFocusTracking(false);
        camera->resetFocus();
        settle();
        if (c.setting)
            camera->settings->set(*c.setting, "settingFocusTracking");
        else
            camera->settings->removeObject("settingFocusTracking");
        device->clearRefusedWrites();
        ui::FeedbackLog::shared().clear();

        camera->focusScreenTapToFocus(tap);
        settle();
        // The tap is felt: one light impact.
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ::testing::Contains("impact light"));
        EXPECT_EQ(device->focusPointOfInterest(), expected);
        EXPECT_EQ(device->focusMode() == capture::FocusMode::locked ? capture::FocusMode::autoFocus : device->focusMode(),
                  c.mode);
        EXPECT_EQ(camera->isSubjectTracking, c.tracks);
        EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera) != nullptr, c.tracks);
        EXPECT_EQ(MainViewControllerPeer::tapFocusExposeShapeLayer(*camera)->position(), tap);
        EXPECT_EQ(MainViewControllerPeer::magnifier(*camera).magnifierCenterLocation, tap);
        // The tapped point is kept: the camera does not refocus when the scene changes.
        EXPECT_FALSE(device->isSubjectAreaChangeMonitoringEnabled());
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();

        // A long press then ends the tracking at once and fades the mark away.
        camera->resetFocus();
        EXPECT_FALSE(camera->isSubjectTracking);
        EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera), nullptr);
        settle(1);
        const auto mark = MainViewControllerPeer::tapFocusExposeShapeLayer(*camera);
        EXPECT_TRUE(mark->isHidden() || mark->presentation()->opacity() < 0.01);
    }
}

}  // namespace
}  // namespace focus_operations_tests
