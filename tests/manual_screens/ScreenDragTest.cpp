// The white-balance and focus screens driven by touches in a window, against a camera controller
// that writes down what it is asked: a flick's final value and unlock, the hold at tint 0 let go at
// the end of a drag, device reports during a drag, and stored choices that name nothing.
#include "manual_screens/FocusScreenVC.h"
#include "common/SettingsKey.h"
#include "manual_screens/TemperatureRulerBar.h"
#include "manual_screens/TintRulerBar.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace screen_drag_tests {
namespace {

using dispatch::Clock;

// One object serves as the delegate of both screens and turns their requests into a list of words
// in call order, so a test can check counts and order as well as the last value. Both screens'
// lock and unlock are logged under the same words, which stays clear because each flick test shows
// a single kind of screen.
class Camera : public WhiteBalanceScreenVCDelegate, public FocusScreenVCDelegate {
public:
    void whiteBalanceScreenLockDevice() override { calls.push_back("lock"); }
    void setWhiteBalanceWhileLocked(float t, float tint) override {
        calls.push_back("set");
        last = {t, tint};
    }
    void whiteBalanceScreenUnlockDevice() override { calls.push_back("unlock"); }
    // Logged under a different word from the write made while locked, so a test can tell the two
    // routes apart; both leave their values in last.
    void setWhiteBalance(float t, float tint) override {
        calls.push_back("setOwn");
        last = {t, tint};
    }
    // Keeps the value but adds no word to calls, so checks on the order or on the last call do not
    // see it.
    void setWhiteBalanceTemperature(float t) override { last = {t, 0}; }
    // 5000 K and tint 0 are the fixed readings the white-balance screen gets from this camera,
    // which is why the flick test compares its landing with 5000.
    float currentWhiteBalanceTemperature() override { return 5000; }
    float currentWhiteBalanceTint() override { return 0; }
    void setWhiteBalanceMode(capture::WhiteBalanceMode) override {}
    void setGrayWorldWhiteBalance() override {}
    void presentManualWhiteBalanceOverlay() override {}
    void removeManualWhiteBalanceOverlay() override {}
    void whiteBalanceScreenZoomBegan() override {}
    void whiteBalanceScreenSetZoomFactor(double) override {}
    void whiteBalanceScreenZoomEnded() override {}
    void whiteBalanceScreenCrownDidHitEdge() override {}
    void showCustomWhiteBalanceUnsupportedAlert(const std::string&) override {}
    void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC&) override {}
    void setWhiteBalanceHistogramVisible(bool, double) override {}
    void startWhiteBalanceHistogramTimer() override {}
    std::shared_ptr<capture::Device> screensVideoDevice() override { return nullptr; }
    std::shared_ptr<ControlStripView> screensControlStrip() override { return nullptr; }
    FileFormat screensFileFormatNumber() override { return FileFormat::jpg; }
    ShootingMode screensShootingModeNumber() override { return ShootingMode::singleShot; }
    void setFocusPeakingPreview(bool) override {}
    void hideMagnifier(bool) override {}
    void focusScreenLockDevice() override { calls.push_back("lock"); }
    void setLensPosition(double lens) override {
        calls.push_back("lens");
        lastLens = lens;
    }
    void focusScreenUnlockDevice() override { calls.push_back("unlock"); }
    void lockFocusAtNearest() override {}
    void lockFocusAtFarthest() override {}
    void setContinuousAutoFocus() override {}
    void lockFocus() override {}
    void resetFocus() override {}
    void focusScreenTapToFocus(gfx::Point) override {}
    void focusScreenCrownDidHitEdge() override {}
    void focusScreenZoomBegan() override {}
    void focusScreenSetZoomFactor(double) override {}
    void focusScreenZoomEnded() override {}
    void showMagnifier() override {}
    void cancelSubjectTracking() override {}
    void configureFocusScreenControls(FocusScreenVC&) override {}
    void showManualFocusUnsupportedAlert(const std::string&) override {}
    bool screensMagnifierShouldShow() override { return false; }

    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
    std::pair<float, float> last{0, 0};
    // Lens positions run from 0 to 1, so -1 means that nothing has been sent yet.
    double lastLens = -1;
};

class ScreenDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
        // The standard defaults are shared by the whole process, so a choice left by another test
        // could otherwise change how a screen starts.
        defaults::UserDefaults::standard()->removeObject(settings_key::whiteBalancePresetNumber.key);
        defaults::UserDefaults::standard()->removeObject(settings_key::focusLockedModeNumber.key);
        window = ui::Window::make();
    }
    void show(const std::shared_ptr<ui::ViewController>& screen) {
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // Time moves only when the test advances the clock; this second lets whatever the
        // appearing screen has scheduled run before the first touch.
        Clock::advance(1);
    }
    // A finger moved in steps of 1/60 s.
    void drag(gfx::Point from, gfx::Point to, int steps) {
        const auto touch = window->touchBegan(from);
        // The clock moves before each touch, so successive points lie 1/60 s apart and the speed
        // follows from the distance: 120 points in 6 steps is 20 points a step, or 1200 points a
        // second. Multiplying the floating-point distance by i before dividing by steps avoids an
        // integer division that would give 0 until the last step.
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, touch);
        }
        // The finger lifts one interval later at the point of the last move, so lifting adds no
        // distance.
        Clock::advance(1.0 / 60);
        window->touchEnded(to, touch);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
};

TEST_F(ScreenDragTest, AFlickGivesTheDeviceTheRulersFinalTemperatureAndAlwaysUnlocks) {
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "screen leaves mid-flick" : "screen stays");
        camera->calls.clear();
        const auto screen = std::make_shared<WhiteBalanceScreenVC>(false);
        screen->setDelegate(camera);
        show(screen);
        drag({200, 300}, {200, 420}, 6);  // 1200 pt/s down
        // No clock time has passed since the finger lifted, so the screen is replaced before the
        // ruler has had any time to travel to its landing.
        if (leaves) window->setRootViewController(std::make_shared<ui::ViewController>());
        Clock::advance(1);
        // One lock has to cover both the drag and the landing, with one unlock to match, whether
        // or not the screen is still in the window.
        EXPECT_EQ(camera->count("lock"), 1);
        EXPECT_EQ(camera->count("unlock"), 1);
        // The last value sent is the landing temperature, a multiple of 100 K.
        ASSERT_FALSE(camera->calls.empty());
        EXPECT_EQ(camera->calls.back(), "unlock");
        // Whole kelvins of this size are exact in a float, so the remainder can be compared with 0
        // directly: 6700 leaves 0, while 6650 would leave 50.
        EXPECT_EQ(std::fmod(camera->last.first, 100.0f), 0.0f);
        EXPECT_GT(camera->last.first, 5000);
        if (!leaves) {
            EXPECT_EQ(screen->wb(), camera->last.first);
        }
    }
}

// The focus ruler's flick: the landing lens position and the unlock reach the camera even when the
// screen has gone, and been let go, before the ruler lands. A lock kept past the screen would be
// shared by the next drag or pinch once another step had let the device go, and their writes refused.
TEST_F(ScreenDragTest, AFocusFlickGivesTheDeviceTheLandingLensAndAlwaysUnlocks) {
    // Filled by the first pass, where the screen stays, and compared in the second, so the order
    // false, true in the loop matters.
    double landedWithScreen = -1;
    for (const bool leaves : {false, true}) {
        SCOPED_TRACE(leaves ? "screen leaves and is let go mid-flick" : "screen stays");
        camera->calls.clear();
        // Cleared for each pass, so a landing that never reaches the camera cannot pass on the
        // value left by the previous one.
        camera->lastLens = -1;
        auto screen = std::make_shared<FocusScreenVC>(false);
        screen->setDelegate(camera);
        show(screen);
        drag({150, 300}, {150, 420}, 6);  // 1200 pt/s down
        if (leaves) {
            window->setRootViewController(std::make_shared<ui::ViewController>());
            // The window already has another root, and this drops the test's own reference, so the
            // landing cannot rely on the test to keep the screen alive.
            screen.reset();
        }
        Clock::advance(1);
        EXPECT_EQ(camera->count("lock"), 1);
        EXPECT_EQ(camera->count("unlock"), 1);
        // Stops the test here if there are fewer than two calls, since size() - 2 is unsigned and
        // would wrap round to a huge index.
        ASSERT_GE(camera->calls.size(), 2u);
        EXPECT_EQ(camera->calls.back(), "unlock");
        EXPECT_EQ(camera->calls[camera->calls.size() - 2], "lens") << "the landing position just before the unlock";
        if (!leaves) {
            EXPECT_DOUBLE_EQ(camera->lastLens, screen->manualFocusDistance());
            landedWithScreen = camera->lastLens;
        } else {
            EXPECT_DOUBLE_EQ(camera->lastLens, landedWithScreen) << "the same landing without the screen";
        }
    }
}

TEST_F(ScreenDragTest, TheHoldAtTintZeroEndsWithTheDragSoTheNextOneMovesFreely) {
    const auto screen = std::make_shared<WhiteBalanceScreenVC>(false);
    screen->setDelegate(camera);
    show(screen);
    // A horizontal drag from the left towards the middle: held at 0 on the way.
    screen->setAdjusterPositions(false, true, 5000, 20);
    // One point a step is 60 points a second, slow enough to approach 0 gradually. On a tint ruler
    // 160 wide a point is 300 / 320, about 0.94 of tint, so 20 would take about 21 of these 40
    // points.
    drag({100, 300}, {140, 300}, 40);
    Clock::advance(1);
    // Wherever it ended, bring the tint to 0 and start a new drag there: it moves at once.
    screen->setAdjusterPositions(false, true, 5000, 0);
    // Neither the hold nor its counter may outlive the drag, or the next one would start already
    // held.
    EXPECT_FALSE(screen->isSnapping());
    EXPECT_EQ(screen->snappedScrollTimerCounter(), 0);
    const auto touch = window->touchBegan({200, 300});
    for (int i = 1; i <= 12; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({200.0 + 4 * i, 300}, touch);
    }
    // Read while the finger is still down, so it tests the drag itself and not a landing. Moving
    // right lowers the tint: 48 points on a ruler 160 wide come to 45, well past the 10 asked for.
    EXPECT_LT(screen->tint(), -10) << "stuck at 0";
    window->touchEnded({248, 300}, touch);
    Clock::advance(1);
}

TEST_F(ScreenDragTest, DeviceReportsNeverMoveARulerTheUserIsDragging) {
    const auto screen = std::make_shared<WhiteBalanceScreenVC>(false);
    screen->setDelegate(camera);
    show(screen);
    const auto touch = window->touchBegan({200, 300});
    for (int i = 1; i <= 10; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({200, 300.0 + 3 * i}, touch);
    }
    // Taken after the finger has moved 30 points down and before the report arrives, so any later
    // change can only come from the report.
    const double held = screen->adjusterView()->center().y;
    screen->setAdjusterPositions(true, false, 2500, 40);
    // The finger stays down and still while the clock runs, so a move that the report merely
    // scheduled would show up as well as an immediate one.
    Clock::advance(0.3);
    EXPECT_EQ(screen->adjusterView()->center().y, held);
    window->touchEnded({200, 330}, touch);
    // Lets anything that follows the release finish, so that the next report arrives with no drag
    // in progress.
    Clock::advance(1);
    // Once the drag is over, reports move it again.
    screen->setAdjusterPositions(false, false, 2500, 40);
    EXPECT_EQ(screen->wb(), 2500);
}

TEST_F(ScreenDragTest, StoredChoicesThatNameNothingReadAsNone) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(std::int64_t{7}), settings_key::focusLockedModeNumber.key);
    const auto focus = std::make_shared<FocusScreenVC>(false);
    focus->setDelegate(camera);
    show(focus);
    // The stored 7 names no mode and reads as 0, while the 2 stored next is kept as it is.
    EXPECT_EQ(focus->focusLockedMode(), 0);
    settings->set(foundation::Value(std::int64_t{2}), settings_key::focusLockedModeNumber.key);
    const auto again = std::make_shared<FocusScreenVC>(false);
    // A new screen is made after each change to the settings, so each check covers a choice that
    // was stored before the screen existed.
    again->setDelegate(camera);
    show(again);
    EXPECT_EQ(again->focusLockedMode(), 2);

    settings->set(foundation::Value(std::int64_t{9}), settings_key::whiteBalancePresetNumber.key);
    const auto wb = std::make_shared<WhiteBalanceScreenVC>(false);
    wb->setDelegate(camera);
    show(wb);
    // 9 is no preset's number, so the picker stays hidden; the 3 stored next opens it with row 3
    // selected.
    EXPECT_FALSE(wb->isHorizontalPickerVisible());
    settings->set(foundation::Value(std::int64_t{3}), settings_key::whiteBalancePresetNumber.key);
    const auto restored = std::make_shared<WhiteBalanceScreenVC>(false);
    restored->setDelegate(camera);
    show(restored);
    EXPECT_TRUE(restored->isHorizontalPickerVisible());
    EXPECT_EQ(restored->horizontalPicker()->selectedRowInComponent(0), 3);
    // SetUp clears these keys only for tests of this fixture, so they are removed here for others
    // that use the same defaults.
    settings->removeObject(settings_key::whiteBalancePresetNumber.key);
    settings->removeObject(settings_key::focusLockedModeNumber.key);
}

}  // namespace
}  // namespace screen_drag_tests
