// Motion effects: interpolation of the tilt into a range, groups, and views moved by the
// simulated device's attitude on the dispatch clock while they are in a window.
#include "platform/dispatch/Clock.h"
#include "platform/motion/SimulatedMotionSource.h"
#include "platform/ui/InterpolatingMotionEffect.h"
#include "platform/ui/MotionEffectEngine.h"
#include "platform/ui/MotionEffectGroup.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace motion_effect_tests {
namespace {

using ui::InterpolatingMotionEffect;
using Type = InterpolatingMotionEffect::Type;
using dispatch::Clock;
constexpr double pi = std::numbers::pi;

// The low value belongs to a tilt of -1 and the high value to +1. Low may be greater than high,
// which reverses the direction.
std::shared_ptr<InterpolatingMotionEffect> effect(const char* keyPath, Type type, double low, double high) {
    auto e = std::make_shared<InterpolatingMotionEffect>(keyPath, type);
    e->minimumRelativeValue = low;
    e->maximumRelativeValue = high;
    return e;
}

// The parallax of the quick-settings wheels: ±10 points on both axes.
std::shared_ptr<ui::MotionEffectGroup> parallax() {
    auto group = std::make_shared<ui::MotionEffectGroup>();
    // The order matters to the test of the group's values, which expects the horizontal pair first
    // and the vertical pair second.
    group->motionEffects = {effect("center.x", Type::tiltAlongHorizontalAxis, -10, 10),
                            effect("center.y", Type::tiltAlongVerticalAxis, -10, 10)};
    return group;
}

// The value is the middle of the range plus the offset times half its width, with the offset held
// within -1 to 1. For -10 to 10, an offset of 0.5 gives 0 + 0.5 * 10 = 5.
TEST(InterpolatingMotionEffect, TheTiltPicksALinearValueFromTheRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        gfx::Point offset;
        double horizontal, vertical;
    } cases[] = {
        {{0, 0}, 0, 0},          // level and upright: the middle
        {{-1, 1}, -10, 10},      // the ends
        {{0.5, -0.25}, 5, -2.5}, // in between, linearly
        {{3, -2}, 10, -10},      // past the ends: held at them
        {{nan, 0}, 0, 0},        // no reading: the middle
    };
    const auto h = effect("center.x", Type::tiltAlongHorizontalAxis, -10, 10);
    const auto v = effect("center.y", Type::tiltAlongVerticalAxis, -10, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        const auto hv = h->keyPathsAndRelativeValues(c.offset);
        // Checked fatally, since the next lines index the first pair.
        ASSERT_EQ(hv.size(), 1u);
        EXPECT_EQ(hv[0].first, "center.x");
        EXPECT_DOUBLE_EQ(hv[0].second, c.horizontal);
        EXPECT_DOUBLE_EQ(v->keyPathsAndRelativeValues(c.offset)[0].second, c.vertical);
    }
    // A range given the other way round runs the other way; a lopsided one has its middle off 0.
    EXPECT_DOUBLE_EQ(effect("center.x", Type::tiltAlongHorizontalAxis, 10, -10)->keyPathsAndRelativeValues({1, 0})[0].second, -10);
    // At rest the value is the middle of the range, (0 + 8) / 2 = 4, so such an effect shifts its
    // view even when the device is level.
    EXPECT_DOUBLE_EQ(effect("center.x", Type::tiltAlongHorizontalAxis, 0, 8)->keyPathsAndRelativeValues({0, 0})[0].second, 4);
    EXPECT_EQ(InterpolatingMotionEffect::typeFromRaw(1), Type::tiltAlongVerticalAxis);
    // A raw number that matches no type gives an empty result rather than a default type.
    EXPECT_FALSE(InterpolatingMotionEffect::typeFromRaw(2));

    // The group returns its members' pairs joined in the order they were listed, each computed
    // from the same offset.
    const auto values = parallax()->keyPathsAndRelativeValues({1, -1});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0], (std::pair<std::string, double>{"center.x", 10}));
    EXPECT_EQ(values[1], (std::pair<std::string, double>{"center.y", -10}));
}

class MotionEffectViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated source is shared by the whole process, so it is reset before and after
        // each test; otherwise a tilt set by one test could move the view in the next.
        motion::SimulatedMotionSource::shared().reset();
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        view = ui::View::make({100, 100, 56, 200});  // center (128, 200)
        window->addSubview(view);
        Clock::advance(0);
    }
    void TearDown() override {
        // The view leaves the window and is released before the clock moves, so the engine has no
        // view left to drive when its next turn comes.
        view->removeFromSuperview();
        view.reset();
        Clock::advance(1);  // the engine lets go of the sensors
        motion::SimulatedMotionSource::shared().reset();
    }
    // Angles are in radians. The third one stays 0, since no test here turns the device that way.
    static void tilt(double roll, double pitch) { motion::SimulatedMotionSource::shared().setAttitude({roll, pitch, 0}); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> view;
};

// An eighth of pi is half the full tilt of pi / 4, and pitch counts from upright at pi / 2. So a
// roll of pi / 8 gives 0.5 * 10 = 5 points, moving x from 128 to 133. A pitch pi / 16 past upright
// gives 0.25 * 10 = 2.5 points, moving y to 202.5. Lying face up is twice the full tilt and is
// held at -10.
TEST_F(MotionEffectViewTest, TheDevicesTiltMovesTheViewWithinItsRange) {
    view->addMotionEffect(parallax());
    const struct {
        const char* name;
        double roll, pitch;
        gfx::Point center;
    } cases[] = {
        {"upright and level", 0, pi / 2, {128, 200}},
        {"turned an eighth to the right", pi / 8, pi / 2, {133, 200}},
        {"turned a quarter to the left", -pi / 4, pi / 2, {118, 200}},
        {"leaning back an eighth", 0, pi / 2 - pi / 8, {128, 195}},
        {"lying face up", 0, 0, {128, 190}},
        {"turned past the full tilt, leaning forward", pi / 2, pi / 2 + pi / 16, {138, 202.5}},
        {"upright again", 0, pi / 2, {128, 200}},
    };
    // The rows run in turn on one view without resetting it, so each expected centre also checks
    // that a new offset replaces the last one instead of adding to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tilt(c.roll, c.pitch);
        // Two intervals leave room for at least one whole update after the tilt changed, wherever
        // the engine is in its cycle.
        Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
        EXPECT_NEAR(view->center().x, c.center.x, 1e-9);
        EXPECT_NEAR(view->center().y, c.center.y, 1e-9);
    }
}

TEST_F(MotionEffectViewTest, TheViewsOwnPlacementStaysWhatWasSet) {
    // Both axes are at their full positive tilt before the effect is added, so the view is shifted
    // by 10 points each way.
    tilt(pi / 4, pi / 2 + pi / 4);
    view->addMotionEffect(parallax());
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    EXPECT_NEAR(view->center().x, 138, 1e-9);
    // Placed anew while moved: the next reading adds the tilt to the new place.
    view->setCenter({50, 60});
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    EXPECT_NEAR(view->center().x, 50, 1e-9) << "the tilt has not changed: nothing more is added";
    tilt(0, pi / 2);
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    // The centre set above counted as the shifted one: with 10 points of tilt in each axis, (50,
    // 60) meant a resting place of (40, 50), which shows once the device is upright.
    EXPECT_NEAR(view->center().x, 40, 1e-9);
    EXPECT_NEAR(view->center().y, 50, 1e-9);

    // Out of the window the view stands where it was put; without its effect too.
    tilt(pi / 4, pi / 2);
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    EXPECT_NEAR(view->center().x, 50, 1e-9);
    view->removeFromSuperview();
    // Leaving the window takes the 10 points off although the device is still tilted; the effect
    // stays attached, so adding the view back brings them on again.
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    EXPECT_NEAR(view->center().x, 40, 1e-9);
    window->addSubview(view);
    Clock::advance(2 * ui::MotionEffectEngine::updateInterval);
    EXPECT_NEAR(view->center().x, 50, 1e-9);
    const auto group = view->motionEffects().front();
    // No time passes between the removal and the check, so the offset has to be taken off within
    // this call and not at the next update.
    view->removeMotionEffect(group);
    EXPECT_TRUE(view->motionEffects().empty());
    EXPECT_NEAR(view->center().x, 40, 1e-9) << "taken back at once";
    // Adding a null effect leaves the list empty.
    view->addMotionEffect(nullptr);
    EXPECT_TRUE(view->motionEffects().empty());
}

TEST_F(MotionEffectViewTest, ADeviceWithoutMotionSensorsLeavesTheViewAlone) {
    // Motion is switched off before the effect is added, so the view never gets a reading to start
    // from.
    motion::SimulatedMotionSource::shared().setDeviceMotionAvailable(false);
    // With sensors this attitude would move the view to (138, 190), so a centre still at (128,
    // 200) shows that the tilt was not used.
    tilt(pi / 4, 0);
    view->addMotionEffect(parallax());
    Clock::advance(1);
    EXPECT_NEAR(view->center().x, 128, 1e-9);
    EXPECT_NEAR(view->center().y, 200, 1e-9);
}

}  // namespace
}  // namespace motion_effect_tests
