// Once the drawer has opened, each quick-settings wheel carries a parallax: it drifts up to ten
// points either way as the device tilts, and stands where it was laid out when held upright.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_screen/ShootingModeVC.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/motion/SimulatedMotionSource.h"
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/MotionEffectEngine.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/Window.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <numbers>

namespace quick_settings_parallax_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;
// Starts the camera on a simulated phone, opens the quick-settings drawer and follows the centres
// of its five wheels while a simulated motion source reports different attitudes. The test moves
// time itself, advancing the dispatch clock before it looks at the result. The order matters: the
// centres are recorded after the effects are attached and before any tilt is set, and the later
// positions are checked as offsets from those recorded points.
constexpr double pi = std::numbers::pi;

class QuickSettingsParallaxTest : public ::testing::Test {
protected:
    // Both are reached through static calls, so whatever another test in the same process left
    // there would carry over into this one.
    void SetUp() override {
        capture::Authorization::reset();
        motion::SimulatedMotionSource::shared().reset();
    }
    // The motion source is reset again so that the last gravity set does not reach the next test.
    void TearDown() override {
        capture::Device::resetAll();
        motion::SimulatedMotionSource::shared().reset();
    }
};

TEST_F(QuickSettingsParallaxTest, EachWheelDriftsWithTheDevicesTilt) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    camera->openQuickSettings();
    dispatch::Clock::advance(0.2);
    // The panel is dereferenced just below, so a missing one has to end the test here.
    ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
    const auto panel = MainViewControllerPeer::shootingModeVC(*camera);
    const std::vector<std::shared_ptr<ui::PickerView>> wheels{panel->picker1(), panel->picker2(), panel->picker3(),
                                                              panel->picker4(), panel->picker5()};
    for (const auto& wheel : wheels) EXPECT_TRUE(wheel->motionEffects().empty()) << "not before the drawer is open";
    // At 0.2 after opening the wheels carry no effect; at 1.2, with this step added, each must
    // have one.
    dispatch::Clock::advance(1.0);

    std::vector<gfx::Point> laidOut;
    for (const auto& wheel : wheels) {
        // front() on an empty list is undefined, so the size is asserted first. The casts give
        // null for any other effect type, and the group's size guards the two indexed reads.
        ASSERT_EQ(wheel->motionEffects().size(), 1u);
        const auto group = std::dynamic_pointer_cast<ui::MotionEffectGroup>(wheel->motionEffects().front());
        ASSERT_TRUE(group);
        ASSERT_EQ(group->motionEffects.size(), 2u);
        // Compared by index, so the group must hold the horizontal effect first and the vertical
        // one second.
        const std::pair<const char*, ui::InterpolatingMotionEffect::Type> expected[] = {
            {"center.x", ui::InterpolatingMotionEffect::Type::tiltAlongHorizontalAxis},
            {"center.y", ui::InterpolatingMotionEffect::Type::tiltAlongVerticalAxis}};
        for (int i = 0; i < 2; ++i) {
            const auto effect = std::dynamic_pointer_cast<ui::InterpolatingMotionEffect>(group->motionEffects[i]);
            ASSERT_TRUE(effect);
            EXPECT_EQ(effect->keyPath(), expected[i].first);
            EXPECT_EQ(effect->type(), expected[i].second);
            EXPECT_EQ(effect->minimumRelativeValue, -10);
            EXPECT_EQ(effect->maximumRelativeValue, 10);
        }
        // No tilt has been set since the reset, so this is the zero point for both tables below.
        laidOut.push_back(wheel->center());
    }
    // Drift is linear in the angle and reaches 10 points at pi/4: a roll of pi/16 is a quarter of
    // that, hence 2.5. Pitch counts from pi/2: a pitch of pi/4 lies pi/4 below it, hence -10, and
    // pi/2 + pi/8 lies half as far above it, hence 5.
    const struct {
        const char* name;
        double roll, pitch;
        gfx::Point drift;
    } tilts[] = {
        {"upright", 0, pi / 2, {0, 0}},
        {"turned right a little", pi / 16, pi / 2, {2.5, 0}},
        {"leaning back a quarter", 0, pi / 4, {0, -10}},
        {"turned left, leaning forward", -pi / 8, pi / 2 + pi / 8, {-5, 5}},
        {"upright again", 0, pi / 2, {0, 0}},
    };
    // The rows run on one screen without a reset, so the closing upright row also shows that no
    // drift piles up.
    for (const auto& tilt : tilts) {
        SCOPED_TRACE(tilt.name);
        motion::SimulatedMotionSource::shared().setAttitude({tilt.roll, tilt.pitch, 0});
        dispatch::Clock::advance(2 * ui::MotionEffectEngine::updateInterval);  // a reading or two
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            EXPECT_NEAR(wheels[i]->center().x, laidOut[i].x + tilt.drift.x, 1e-9);
            EXPECT_NEAR(wheels[i]->center().y, laidOut[i].y + tilt.drift.y, 1e-9);
        }
    }
    // A turn sets the device on its side (which reads as a full tilt either way, and as lying
    // back a quarter) and back upright: each wheel stands in its column again, as in a drawer
    // opened upright.
    const struct {
        const char* name;
        motion::Acceleration gravity;
        gfx::Point drift;
    } turns[] = {
        {"on its side, top to the left", {1, 0, 0}, {10, -10}},
        {"upright after the turn", {0, -1, 0}, {0, 0}},
        {"on its other side", {-1, 0, 0}, {-10, -10}},
        {"upright again after the turn", {0, -1, 0}, {0, 0}},
    };
    // Drift is still measured from laidOut, not from the row before. On its side the device pushes
    // the wheels to 10 or -10, the ends of the range the effects were given.
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        motion::SimulatedMotionSource::shared().setGravity(turn.gravity);
        dispatch::Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            EXPECT_NEAR(wheels[i]->center().x, laidOut[i].x + turn.drift.x, 1e-9);
            EXPECT_NEAR(wheels[i]->center().y, laidOut[i].y + turn.drift.y, 1e-9);
        }
    }
    // Asked again, the wheels keep one parallax each.
    panel->checkProRAWAvailability();
    for (const auto& wheel : wheels) EXPECT_EQ(wheel->motionEffects().size(), 1u);
}

}  // namespace
}  // namespace quick_settings_parallax_tests
