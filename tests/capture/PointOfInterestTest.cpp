// Focus and exposure at a point: the modes and points the camera takes, skips and refuses nothing;
// the camera's subject-area report sending both back to the centre; starting, replacing and
// ending subject tracking, and a tracked subject that stays where it was tapped.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "capture/ObjectTracker.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Error.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Notification.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace point_of_interest_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// A camera that records what it asks of the tap mark and the tracker's reports.
class TrackingCamera : public MainViewController {
public:
    void removeTapFocusShape() override { ++tapShapeRemovals; }
    void subjectTrackerDidUpdate(gfx::Rect boundingBox) override {
        std::lock_guard lock(mutex);
        trackerUpdates.push_back(boundingBox);
    }
    std::vector<gfx::Rect> updates() {
        std::lock_guard lock(mutex);
        return trackerUpdates;
    }

    int tapShapeRemovals = 0;
    std::mutex mutex;
    std::vector<gfx::Rect> trackerUpdates;
};

class PointOfInterestTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<TrackingCamera>();
        device = capture::Device::deviceWithUniqueID("back-wide");
        MainViewControllerPeer::videoDeviceInput(*camera) = capture::DeviceInput::make(device);
    }
    void TearDown() override {
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // Focus and exposure locked away from the centre, monitoring on.
    void lockOffCentre() {
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setFocusPointOfInterest({0.2, 0.8}));
        ASSERT_TRUE(device->setFocusMode(capture::FocusMode::locked));
        ASSERT_TRUE(device->setExposurePointOfInterest({0.7, 0.1}));
        ASSERT_TRUE(device->setExposureMode(capture::ExposureMode::locked));
        ASSERT_TRUE(device->setSubjectAreaChangeMonitoringEnabled(true));
        device->unlockForConfiguration();
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<TrackingCamera> camera;
    std::shared_ptr<capture::Device> device;
};

TEST_F(PointOfInterestTest, APointOperationSetsWhatTheCameraTakesAndAlwaysTheMonitoringFlag) {
    using F = capture::FocusMode;
    using E = capture::ExposureMode;
    enum class Call { focus, expose, both };
    struct Case {
        const char* name;
        Call call;
        int focusMode;
        int exposureMode;
        gfx::Point point;
        bool monitor;
        F focusAfter;
        gfx::Point focusPointAfter;
        E exposureAfter;
        gfx::Point exposurePointAfter;
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"focus", Call::focus, 2, 0, {0.3, 0.6}, true, F::continuousAutoFocus, {0.3, 0.6}, E::locked, {0.7, 0.1}},
        {"expose", Call::expose, 0, 2, {0.4, 0.4}, false, F::locked, {0.2, 0.8}, E::continuousAutoExposure, {0.4, 0.4}},
        {"both", Call::both, 0, 0, {0.6, 0.3}, true, F::locked, {0.6, 0.3}, E::locked, {0.6, 0.3}},
        // A mode the camera does not take: neither point nor mode, but the flag.
        {"no such focus mode", Call::focus, 5, 0, {0.3, 0.6}, false, F::locked, {0.2, 0.8}, E::locked, {0.7, 0.1}},
        {"custom exposure", Call::expose, 0, 3, {0.3, 0.6}, true, F::locked, {0.2, 0.8}, E::locked, {0.7, 0.1}},
        {"one pair of two", Call::both, 2, 9, {0.3, 0.6}, true, F::continuousAutoFocus, {0.3, 0.6}, E::locked, {0.7, 0.1}},
        // A tap just off the picture's edge lands on the edge; a point that is not a number is no
        // point.
        {"off the edge", Call::both, 2, 2, {1.4, -0.2}, true, F::continuousAutoFocus, {1, 0}, E::continuousAutoExposure, {1, 0}},
        {"not a number", Call::both, 2, 2, {nan, 0.5}, true, F::locked, {0.2, 0.8}, E::locked, {0.7, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lockOffCentre();
        ASSERT_TRUE(device->lockForConfiguration());
        ASSERT_TRUE(device->setSubjectAreaChangeMonitoringEnabled(!c.monitor));
        device->unlockForConfiguration();
        switch (c.call) {
            case Call::focus: camera->focus(F(c.focusMode), c.point, c.monitor); break;
            case Call::expose: camera->expose(E(c.exposureMode), c.point, c.monitor); break;
            case Call::both: camera->focus(F(c.focusMode), E(c.exposureMode), c.point, c.monitor); break;
        }
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        EXPECT_EQ(device->focusMode(), c.focusAfter);
        EXPECT_EQ(device->focusPointOfInterest(), c.focusPointAfter);
        EXPECT_EQ(device->exposureMode(), c.exposureAfter);
        EXPECT_EQ(device->exposurePointOfInterest(), c.exposurePointAfter);
        EXPECT_EQ(device->isSubjectAreaChangeMonitoringEnabled(), c.monitor);
        EXPECT_FALSE(device->isLockedForConfiguration());
        EXPECT_TRUE(device->refusedWrites().empty()) << device->refusedWrites().front();
    }
}

TEST_F(PointOfInterestTest, ALockFailureOrNoInputChangesNothing) {
    lockOffCentre();
    device->setLockFailure(capture::Error(capture::ErrorCode::deviceLockedForConfigurationByAnotherProcess));
    camera->focus(capture::FocusMode::continuousAutoFocus, capture::ExposureMode::continuousAutoExposure, {0.5, 0.5}, false);
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    device->setLockFailure(std::nullopt);
    MainViewControllerPeer::videoDeviceInput(*camera).reset();
    camera->focus(capture::FocusMode::continuousAutoFocus, capture::ExposureMode::continuousAutoExposure, {0.5, 0.5}, false);
    MainViewControllerPeer::sessionQueue(*camera)->wait();

    EXPECT_EQ(device->focusMode(), capture::FocusMode::locked);
    EXPECT_EQ(device->exposurePointOfInterest(), (gfx::Point{0.7, 0.1}));
    EXPECT_TRUE(device->isSubjectAreaChangeMonitoringEnabled());
    EXPECT_TRUE(device->refusedWrites().empty());
}

TEST_F(PointOfInterestTest, TheCamerasSubjectAreaReportSendsBothBackToTheCentreOnce) {
    // The report comes through the observers of the running camera.
    const auto window = startCamera(camera);
    ASSERT_EQ(camera->videoDevice, device);
    lockOffCentre();
    camera->tapShapeRemovals = 0;

    ASSERT_TRUE(device->simulateSubjectAreaChange());
    MainViewControllerPeer::sessionQueue(*camera)->wait();
    EXPECT_EQ(camera->tapShapeRemovals, 0);  // on the main queue
    dispatch::Clock::advance(0);
    EXPECT_EQ(camera->tapShapeRemovals, 1);
    EXPECT_EQ(device->focusMode(), capture::FocusMode::continuousAutoFocus);
    EXPECT_EQ(device->focusPointOfInterest(), (gfx::Point{0.5, 0.5}));
    EXPECT_EQ(device->exposureMode(), capture::ExposureMode::continuousAutoExposure);
    EXPECT_EQ(device->exposurePointOfInterest(), (gfx::Point{0.5, 0.5}));
    // Monitoring is off: a second change goes unanswered.
    EXPECT_FALSE(device->isSubjectAreaChangeMonitoringEnabled());
    EXPECT_FALSE(device->simulateSubjectAreaChange());
    EXPECT_TRUE(device->refusedWrites().empty());
}

// The subject-area reset keeps its controller until it has run: a controller let go meanwhile
// still sends the camera back to the centre.
TEST_F(PointOfInterestTest, TheSubjectAreaResetRunsThoughItsControllerIsLetGoMeanwhile) {
    lockOffCentre();
    auto local = std::make_shared<MainViewController>();
    MainViewControllerPeer::videoDeviceInput(*local) = capture::DeviceInput::make(device);
    const auto queue = MainViewControllerPeer::sessionQueue(*local);
    std::promise<void> gate;
    queue->async([opened = gate.get_future().share()] { opened.wait(); });
    local->subjectAreaDidChange(foundation::Notification("subjectAreaDidChange"));
    const std::weak_ptr<MainViewController> weak = local;
    local.reset();
    EXPECT_FALSE(weak.expired());
    gate.set_value();
    queue->wait();
    dispatch::Clock::advance(0);
    EXPECT_EQ(device->focusMode(), capture::FocusMode::continuousAutoFocus);
    EXPECT_EQ(device->focusPointOfInterest(), (gfx::Point{0.5, 0.5}));
    EXPECT_EQ(device->exposureMode(), capture::ExposureMode::continuousAutoExposure);
    EXPECT_EQ(device->exposurePointOfInterest(), (gfx::Point{0.5, 0.5}));
    EXPECT_TRUE(weak.expired()) << "let go once both steps have run";
}

TEST_F(PointOfInterestTest, TrackingStartsOnTheTappedSquareAndOnlyTheLatestTrackerCounts) {
    const auto window = startCamera(camera);
    const auto layer = camera->previewView->videoPreviewLayer();
    const gfx::Point tap{120, 300};

    camera->startSubjectTracking(tap);
    const auto first = MainViewControllerPeer::subjectTracker(*camera);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(camera->isSubjectTracking);
    // The tracker's box has its origin at the bottom left of the tapped 120-point square.
    const gfx::Rect r = layer->metadataOutputRectOfInterestForRect({tap.x - 60, tap.y - 60, 120, 120});
    const gfx::Rect box = first->lastObservation->boundingBox;
    EXPECT_DOUBLE_EQ(box.origin.x, r.origin.x);
    EXPECT_DOUBLE_EQ(box.origin.y, 1 - (r.origin.y + r.size.height));
    EXPECT_DOUBLE_EQ(box.size.width, r.size.width);
    EXPECT_DOUBLE_EQ(box.size.height, r.size.height);
    EXPECT_FLOAT_EQ(first->averageConfidence, 1.0f);

    // A second start replaces the tracker; the first one's reports have no further effect.
    camera->startSubjectTracking({200, 200});
    const auto second = MainViewControllerPeer::subjectTracker(*camera);
    ASSERT_NE(second, first);
    first->didUpdate(0.1, 0.1, 0.2, 0.2);
    first->didFinish();
    dispatch::Clock::advance(0);
    EXPECT_TRUE(camera->updates().empty());
    EXPECT_TRUE(camera->isSubjectTracking);
    EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera), second);

    second->didUpdate(0.3, 0.4, 0.2, 0.2);
    EXPECT_EQ(camera->updates(), (std::vector<gfx::Rect>{{0.3, 0.4, 0.2, 0.2}}));
    // The subject lost: tracking ends on the main queue, with the mark.
    const int removals = camera->tapShapeRemovals;
    second->didFinish();
    EXPECT_TRUE(camera->isSubjectTracking);
    dispatch::Clock::advance(0);
    EXPECT_FALSE(camera->isSubjectTracking);
    EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera), nullptr);
    EXPECT_EQ(camera->tapShapeRemovals, removals + 1);
}

TEST_F(PointOfInterestTest, EndingTrackingRemovesTheMarkOnlyWhenAsked) {
    struct Case {
        const char* name;
        std::function<void(MainViewController&)> end;
        int removals;
    };
    const Case cases[] = {
        {"end, keeping the mark", [](MainViewController& c) { c.endFocusTracking(false); }, 0},
        {"end, removing the mark", [](MainViewController& c) { c.endFocusTracking(true); }, 1},
        {"cancel", [](MainViewController& c) { c.cancelSubjectTracking(); }, 1},
        // The shutter's long press fades the mark itself.
        {"long press", [](MainViewController& c) { c.stopSubjectTracking(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->startSubjectTracking({100, 100});
        camera->tapShapeRemovals = 0;
        c.end(*camera);
        EXPECT_FALSE(camera->isSubjectTracking);
        EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera), nullptr);
        EXPECT_EQ(camera->tapShapeRemovals, c.removals);
    }
}

TEST_F(PointOfInterestTest, ATrackedSubjectThatStaysStaysUnderTheMark) {
    const auto window = startCamera(camera);
    dispatch::Clock::advance(0.5);
    const auto layer = camera->previewView->videoPreviewLayer();
    const gfx::Point tap{195, 300};
    const gfx::Rect tapped = layer->metadataOutputRectOfInterestForRect({tap.x - 60, tap.y - 60, 120, 120});

    camera->startSubjectTracking(tap);
    // A second of frames, each handed to the tracker before the next comes: a frame that finds
    // the frame queue still busy would be dropped as late, however slow the machine.
    for (int step = 0; step < 60; ++step) {
        dispatch::Clock::advance(1.0 / 60);
        MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
    }
    dispatch::Clock::advance(0);
    const auto updates = camera->updates();
    // The frames reach the tracker, and the box stays on the tapped square.
    ASSERT_GE(updates.size(), 10u);
    for (const auto& update : updates) {
        EXPECT_NEAR(update.origin.x, tapped.origin.x, 0.02);
        EXPECT_NEAR(update.origin.y, tapped.origin.y, 0.02);
    }
    EXPECT_TRUE(camera->isSubjectTracking);

    // Once tracking ends, the next frames are not handed to the tracker.
    camera->endFocusTracking(false);
    dispatch::Clock::advance(0.5);
    MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
    EXPECT_EQ(camera->updates().size(), updates.size());
}

// The frame queue reads the tracker and its flag for every frame: the screen's own ways of ending
// tracking (the application leaving, the camera paused for the camera roll, the focus reset from
// the control centre, a camera switch) end it as the points of interest do, so a frame arriving meanwhile sees
// tracking either on or off, never half ended.
TEST_F(PointOfInterestTest, TrackingEndedByTheScreenWhileFramesArriveStopsTheFrames) {
    const struct {
        const char* name;
        std::function<void(MainViewController&)> end;
    } cases[] = {
        {"background", [](MainViewController& c) { c.applicationDidEnterBackground(); }},
        {"camera paused", [](MainViewController& c) { c.setCameraPaused(true, false, false); }},
        // On the focus screen a long press on its button resets focus instead of opening its menu.
        {"focus reset",
         [](MainViewController& c) {
             c.activePreviewVC = ActivePreviewViewController::focusVC;
             c.controlCenterButtonLongPressed(MainViewControllerPeer::focusButton(c));
         }},
        // A switch to another camera: the tracked subject belonged to the old one's picture.
        {"camera switch",
         [](MainViewController& c) {
             c.changeCamera(capture::Device::deviceWithUniqueID("front-wide"), capture::DevicePosition::front, 1.0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        camera = std::make_shared<TrackingCamera>();
        MainViewControllerPeer::videoDeviceInput(*camera) = capture::DeviceInput::make(device);
        const auto window = startCamera(camera);
        dispatch::Clock::advance(0.5);
        ASSERT_NE(MainViewControllerPeer::focusButton(*camera), nullptr);

        camera->startSubjectTracking({195, 300});
        // A frame is on its way to the tracker while the screen ends tracking.
        dispatch::Clock::advance(0.1);
        c.end(*camera);
        MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
        EXPECT_FALSE(camera->isSubjectTracking);
        EXPECT_EQ(MainViewControllerPeer::subjectTracker(*camera), nullptr);

        const auto seen = camera->updates().size();
        dispatch::Clock::advance(0.5);
        MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
        dispatch::Clock::advance(0);
        EXPECT_EQ(camera->updates().size(), seen);
    }
}

}  // namespace
}  // namespace point_of_interest_tests
