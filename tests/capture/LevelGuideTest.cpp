// The level guide on the camera screen: how a motion reading becomes a tilt and a pitch (or a
// roll and pitch lying flat), the tilt's level window by interface orientation, and the guide's
// life: added at once or scaling in, motion reaching the overlay every 0.1 s, the pitch bar by
// level number, removal, and a level chosen again while the old guide scales out.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/Animation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/motion/DeviceMotion.h"
#include "platform/motion/MotionManager.h"
#include "platform/motion/SimulatedMotionSource.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/LevelOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

namespace level_guide_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

constexpr double pi = std::numbers::pi;

motion::DeviceMotion reading(motion::Acceleration gravity, motion::Attitude attitude = {}) {
    return {attitude, gravity, 0};
}

}  // namespace

TEST(LevelReadingTest, GravityGivesTheUprightTiltAndPitchAndTheAttitudeTheFlatBubble) {
    struct Case {
        const char* pose;
        motion::DeviceMotion motion;
        bool upright;
        double first;   // tilt (radians) upright, roll x 100 flat
        double second;  // negated pitch (degrees) upright, pitch x 100 flat
    };
    const double e = 0.01;
    const Case cases[] = {
        // Upright: tilt = atan2(gx, gy) + pi, a full turn when level in portrait.
        {"portrait, level", reading({0, -1, 0}), true, 2 * pi, 0},
        {"portrait, turned a little clockwise", reading({std::sin(e), -std::cos(e), 0}), true, 2 * pi - e, 0},
        {"portrait, turned a little anticlockwise", reading({-std::sin(e), -std::cos(e), 0}), true, e, 0},
        {"landscape, home button right", reading({-1, 0, 0}), true, pi / 2, 0},
        {"upside down", reading({0, 1, 0}), true, pi, 0},
        // Pitch: 0 standing vertical; leaning the top back 10 degrees moves the bar 10 points up.
        {"leaning back", reading({0, -std::cos(pi / 18), -std::sin(pi / 18)}), true, 2 * pi, -10},
        {"leaning forward", reading({0, -std::cos(pi / 18), std::sin(pi / 18)}), true, 2 * pi, 10},
        {"gravity of another length", reading({0, -2, -0.5}), true, 2 * pi, -std::atan2(0.5, 2) * 180 / pi},
        {"just short of flat", reading({0, -0.3122, -0.9499}), true, 2 * pi, std::acos(-0.9499 / std::hypot(0.3122, 0.9499)) * 180 / pi * -1 + 90},
        // Face up or down from |gz| = 0.95 on: the attitude's roll and pitch, in hundredths.
        {"exactly at the face-up limit", reading({0, -0.3122, -0.95}, {0.02, -0.3, 0}), false, 2, -30},
        {"face up", reading({0, 0, -1}, {-0.004, 0.003, 1}), false, -0.4, 0.3},
        {"face down, rolled past a half turn", reading({0, 0, 1}, {pi - 0.01, 0.002, 0}), false, 1, 0.2},
        {"face down the other way", reading({0, 0, 0.96}, {-pi + 0.03, 0, 0}), false, -3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        const auto r = LevelGuide::levelReading(c.motion);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->upright, c.upright);
        EXPECT_NEAR(c.upright ? r->tilt : r->roll, c.first, 1e-6);
        EXPECT_NEAR(r->pitch, c.second, 1e-6);
    }
    // Gravity of no length is no reading.
    EXPECT_FALSE(LevelGuide::levelReading(reading({0, 0, 0})));
    EXPECT_FALSE(LevelGuide::levelReading(reading({NAN, 0, 0})));
}

TEST(LevelGuideLooksTest, TheGuideIsSizedForTheIdiomAndCentredOverThePreview) {
    struct Case {
        const char* profile;
        double ring, marks;
        bool centredInRootView;
    };
    const Case cases[] = {
        {"phone-notched", 32, 96, false},
        {"phone-classic", 32, 96, false},
        {"tablet", 48, 144, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        capture::Authorization::reset();
        CameraScreenHarness harness(loadProfile(c.profile));
        harness.show();
        const auto camera = harness.controller();
        testing_support::drainCameraQueues(*camera);
        MainViewControllerPeer::levelNumber(*camera) = 2;
        camera->addLevelGuide(false);
        const auto overlay = MainViewControllerPeer::levelOverlay(*camera);
        ASSERT_TRUE(overlay);
        const gfx::Rect area = c.centredInRootView ? camera->view()->bounds() : camera->previewContainerView->bounds();
        EXPECT_EQ(overlay->position(), (gfx::Point{area.midX(), area.midY()}));
        EXPECT_EQ(overlay->bounds(), (gfx::Rect{0, 0, c.ring, c.ring}));
        EXPECT_EQ(overlay->tiltLevel->bounds(), (gfx::Rect{0, 0, c.marks, c.marks}));
        EXPECT_EQ(overlay->tiltLevel->position(), (gfx::Point{c.ring / 2, c.ring / 2}));
        EXPECT_EQ(overlay->pitchLevel->bounds(), (gfx::Rect{0, 0, c.marks, c.marks}));
        EXPECT_EQ(overlay->pitchLevel->position(), (gfx::Point{c.marks / 2, c.marks / 2}));
        EXPECT_EQ(overlay->pitchLevel->superlayer(), overlay->tiltLevel);
        // A thin dark edge round the ring; the marks are filled only.
        EXPECT_EQ(overlay->strokeColor(), gfx::Color::black());
        EXPECT_DOUBLE_EQ(overlay->lineWidth(), 0.1);
        EXPECT_EQ(overlay->fillRule(), gfx::FillRule::evenOdd);
        EXPECT_EQ(overlay->tiltLevel->fillRule(), gfx::FillRule::evenOdd);
        EXPECT_FALSE(overlay->tiltLevel->strokeColor());
        EXPECT_FALSE(overlay->pitchLevel->strokeColor());
        camera->removeLevelGuide(false);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
    }
    capture::Device::resetAll();
}

class LevelGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        motion::SimulatedMotionSource::shared().reset();
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        harness->show();
        camera = harness->controller();
        // The view set-up (the grid among the overlays) follows the session's configuration.
        testing_support::drainCameraQueues(*camera);
        dispatch::Clock::advance(0);
    }
    void TearDown() override {
        if (camera) {
            camera->removeLevelGuide(false);
            MainViewControllerPeer::sessionQueue(*camera)->wait();
        }
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
        motion::SimulatedMotionSource::shared().reset();
    }

    // Readings due within the next `seconds` reach the overlay.
    void run(double seconds) {
        if (MainViewControllerPeer::levelGuide(*camera).motionManagerQueue) MainViewControllerPeer::levelGuide(*camera).motionManagerQueue->wait();
        dispatch::Clock::advance(seconds);
        if (MainViewControllerPeer::levelGuide(*camera).motionManagerQueue) MainViewControllerPeer::levelGuide(*camera).motionManagerQueue->wait();
        dispatch::Clock::advance(0.001);
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
};

TEST_F(LevelGuideTest, TheWindowOfLevelFollowsTheInterfaceOrientation) {
    struct Case {
        ui::InterfaceOrientation orientation;
        double min, max;
    };
    const Case cases[] = {
        {ui::InterfaceOrientation::portrait, -0.02, 0.02},
        {ui::InterfaceOrientation::portraitUpsideDown, 3.121592653589793, 3.161592653589793},
        {ui::InterfaceOrientation::landscapeRight, 1.5507963267948965, 1.5907963267948966},
        {ui::InterfaceOrientation::landscapeLeft, 4.69238898038469, 4.732388980384689},
    };
    MainViewControllerPeer::levelNumber(*camera) = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        harness->window()->setInterfaceOrientation(c.orientation);
        camera->addLevelGuide(false);
        ASSERT_TRUE(MainViewControllerPeer::levelOverlay(*camera));
        EXPECT_NEAR(MainViewControllerPeer::levelOverlay(*camera)->levelDidLevelCapMin, c.min, 1e-12);
        EXPECT_NEAR(MainViewControllerPeer::levelOverlay(*camera)->levelDidLevelCapMax, c.max, 1e-12);
        camera->removeLevelGuide(false);
    }
    harness->window()->setInterfaceOrientation(ui::InterfaceOrientation::portrait);
}

TEST_F(LevelGuideTest, AddedAtOnceTheGuideSitsAboveTheGridAndFollowsTheDevice) {
    MainViewControllerPeer::levelNumber(*camera) = 2;
    camera->addLevelGuide(false);
    const auto overlay = MainViewControllerPeer::levelOverlay(*camera);
    ASSERT_TRUE(overlay);
    // Over the centre of the preview, just above the grid.
    const auto& siblings = camera->previewContainerView->layer()->sublayers();
    const auto grid = std::find(siblings.begin(), siblings.end(), MainViewControllerPeer::gridOverlayShapeLayer(*camera));
    ASSERT_NE(grid, siblings.end());
    ASSERT_NE(grid + 1, siblings.end());
    EXPECT_EQ(*(grid + 1), overlay);
    const gfx::Rect area = camera->previewContainerView->bounds();
    EXPECT_EQ(overlay->position(), (gfx::Point{area.midX(), area.midY()}));
    EXPECT_FALSE(overlay->pitchLevel->isHidden());
    ASSERT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager && MainViewControllerPeer::levelGuide(*camera).motionManagerQueue);
    EXPECT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager->isDeviceMotionActive());
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::levelGuide(*camera).motionManager->deviceMotionUpdateInterval(), 0.1);

    // Held upright and level: the tilt turns green.
    run(0.1);
    EXPECT_TRUE(overlay->isTiltStraight);
    EXPECT_TRUE(overlay->isPitchStraight);
    // Tilted 0.05 rad and leaning back 4 degrees: the marks follow at the next reading.
    motion::SimulatedMotionSource::shared().setGravity(
        {std::sin(0.05) * std::cos(4 * pi / 180), -std::cos(0.05) * std::cos(4 * pi / 180), -std::sin(4 * pi / 180)});
    run(0.1);
    EXPECT_FALSE(overlay->isTiltStraight);
    EXPECT_FALSE(overlay->isPitchStraight);
    EXPECT_NEAR(overlay->pitchLevel->transform().decompose().translationY, -4, 1e-6);
    // Laid flat: the cross.
    motion::SimulatedMotionSource::shared().setAttitude({0.004, -0.002, 0});
    run(0.1);
    EXPECT_TRUE(overlay->isLevelFaceUp);
    EXPECT_TRUE(overlay->isTiltStraight);

    // Level 1 hides the pitch bar of the same overlay; level 2 shows it again.
    MainViewControllerPeer::levelNumber(*camera) = 1;
    camera->addLevelGuide(true);
    EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), overlay);
    EXPECT_TRUE(overlay->pitchLevel->isHidden());
    camera->levelNumberChanged(2);
    EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), overlay);
    EXPECT_FALSE(overlay->pitchLevel->isHidden());
}

TEST_F(LevelGuideTest, ChosenInQuickSettingsTheGuideScalesInAndMovesOnlyOnceItHasAppeared) {
    camera->levelNumberChanged(1);
    const auto overlay = MainViewControllerPeer::levelOverlay(*camera);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(MainViewControllerPeer::levelNumber(*camera), 1);
    EXPECT_TRUE(overlay->pitchLevel->isHidden());
    const auto grow = overlay->animationForKey("transform.scale");
    ASSERT_TRUE(grow);
    EXPECT_EQ(grow->value("id").stringValue(), "addLevelGuideAnimation");
    EXPECT_DOUBLE_EQ(grow->duration, 0.2);
    EXPECT_EQ(grow->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));
    EXPECT_EQ(OverlayAnimations::animatedLayer(*grow), overlay);
    // No motion until the scale-in ends.
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    // Its end, through the animation bookkeeping, starts the motion.
    dispatch::Clock::advance(0.25);
    ASSERT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    EXPECT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager->isDeviceMotionActive());
    run(0.1);
    EXPECT_TRUE(overlay->isTiltStraight);

    // Taken away again: stopped at once, gone once scaled out.
    camera->levelNumberChanged(0);
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    EXPECT_TRUE(overlay->superlayer());
    dispatch::Clock::advance(0.25);
    EXPECT_FALSE(overlay->superlayer());
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera));
}

// Before system 15 the scale animations name no frame-rate range.
TEST(LevelGuideOlderSystemTest, TheScaleAnimationsNameNoFrameRateRange) {
    capture::Authorization::reset();
    motion::SimulatedMotionSource::shared().reset();
    {
        CameraScreenHarness harness(loadProfile("phone-notched", [](device::DeviceProfile& profile) {
            profile.systemVersion = device::SystemVersion(14, 0, 0);
        }));
        harness.show();
        const auto camera = harness.controller();
        testing_support::drainCameraQueues(*camera);
        dispatch::Clock::advance(0);
        camera->levelNumberChanged(1);
        const auto overlay = MainViewControllerPeer::levelOverlay(*camera);
        ASSERT_TRUE(overlay);
        const auto grow = overlay->animationForKey("transform.scale");
        ASSERT_TRUE(grow);
        EXPECT_EQ(grow->preferredFrameRateRange, layers::FrameRateRange{});
        dispatch::Clock::advance(0.25);
        camera->levelNumberChanged(0);
        const auto shrink = overlay->animationForKey("transform.scale");
        ASSERT_TRUE(shrink);
        EXPECT_EQ(shrink->value("id").stringValue(), "removeLevelGuideAnimation");
        EXPECT_EQ(shrink->preferredFrameRateRange, layers::FrameRateRange{});
        dispatch::Clock::advance(0.25);
        camera->removeLevelGuide(false);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
    }
    capture::Device::resetAll();
    motion::SimulatedMotionSource::shared().reset();
}

TEST_F(LevelGuideTest, RemovedTheGuideStopsAtOnceScalesOutAndALevelChosenAgainIsANewGuide) {
    MainViewControllerPeer::levelNumber(*camera) = 2;
    camera->addLevelGuide(false);
    const auto old = MainViewControllerPeer::levelOverlay(*camera);
    run(0.1);

    camera->levelNumberChanged(0);
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManagerQueue);
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera));
    // The old overlay scales out where it was.
    EXPECT_TRUE(old->superlayer());
    const auto shrink = old->animationForKey("transform.scale");
    ASSERT_TRUE(shrink);
    EXPECT_EQ(shrink->value("id").stringValue(), "removeLevelGuideAnimation");
    EXPECT_EQ(shrink->fillMode, layers::FillMode::forwards);
    EXPECT_EQ(shrink->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));
    EXPECT_FALSE(shrink->isRemovedOnCompletion);
    // Chosen again within the 0.2 s: a new guide, which the old one's end leaves alone.
    camera->levelNumberChanged(2);
    const auto fresh = MainViewControllerPeer::levelOverlay(*camera);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    camera->levelGuideDidAppear(fresh);
    ASSERT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    // The end of the old scale-out, as the animation bookkeeping runs it for a superseded overlay.
    old->removeFromSuperlayer();
    EXPECT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager->isDeviceMotionActive());
    EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), fresh);
    EXPECT_TRUE(fresh->superlayer());

    // The end of a scale-out of the guide itself takes it away with its motion.
    camera->levelGuideDidDisappear(fresh);
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera));
    EXPECT_FALSE(fresh->superlayer());

    // Removing without a guide only drops the motion manager.
    MainViewControllerPeer::levelGuide(*camera).motionManager = motion::MotionManager::make();
    camera->removeLevelGuide(false);
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager);
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera));
}

TEST_F(LevelGuideTest, WithoutMotionSensorsTheGuideRestsAndTheStoredLevelComesBackAtSetUp) {
    motion::SimulatedMotionSource::shared().setDeviceMotionAvailable(false);
    MainViewControllerPeer::levelNumber(*camera) = 1;
    camera->addLevelGuide(false);
    ASSERT_TRUE(MainViewControllerPeer::levelOverlay(*camera));
    EXPECT_FALSE(MainViewControllerPeer::levelGuide(*camera).motionManager->isDeviceMotionActive());
    run(0.5);
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera)->isTiltStraight);
    camera->removeLevelGuide(false);
    motion::SimulatedMotionSource::shared().setDeviceMotionAvailable(true);

    // A level stored in quick settings shows at once when the camera screen is set up.
    camera.reset();
    harness.reset();
    capture::Device::resetAll();
    defaults::UserDefaults::standard()->set(2, "QuickSettingsLevelNumber");
    harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
    harness->show();
    camera = harness->controller();
    testing_support::drainCameraQueues(*camera);
    EXPECT_EQ(MainViewControllerPeer::levelNumber(*camera), 2);
    ASSERT_TRUE(MainViewControllerPeer::levelOverlay(*camera));
    EXPECT_FALSE(MainViewControllerPeer::levelOverlay(*camera)->pitchLevel->isHidden());
    EXPECT_TRUE(MainViewControllerPeer::levelGuide(*camera).motionManager);
}
}  // namespace level_guide_tests
