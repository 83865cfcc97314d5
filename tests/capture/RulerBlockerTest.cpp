// The blocker a manual screen lays over its rulers while the current camera cannot serve them: one
// drag gives one warning haptic and one unsupported-camera alert with the screen's message.
#include "support/CameraScreenHarness.h"

#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruler_blocker_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// A camera that writes down which alert it was asked for, and with what.
class AlertRecordingCamera : public MainViewController {
public:
    // The prefix records which override ran, so a screen that raises the wrong kind of alert fails
    // the comparison even if its message text is right.
    void showManualFocusUnsupportedAlert(const std::string& message) override { alerts.push_back("focus: " + message); }
    void showCustomExposureUnsupportedAlert(const std::string& message) override {
        alerts.push_back("exposure: " + message);
    }
    void showCustomWhiteBalanceUnsupportedAlert(const std::string& message) override {
        alerts.push_back("white balance: " + message);
    }
    // Entries stay in call order and are not cleared between drags, so the list also shows
    // repeated alerts.
    std::vector<std::string> alerts;
};

// Counts exact matches only, so other kinds of feedback in the shared log do not affect the
// result.
long warnings() {
    const auto all = ui::FeedbackLog::shared().descriptions();
    return std::count(all.begin(), all.end(), "notification warning");
}

TEST(RulerBlockerTest, EachDragOnBlockedRulersWarnsOnceAndExplains) {
    struct Case {
        const char* screenName;
        // Builds the screen and lets the camera wire it up, returning it as the base type so one
        // loop can drive all three screens.
        std::function<std::shared_ptr<ui::ViewController>(AlertRecordingCamera&)> configure;
        // Casts back to the concrete screen to read its blocker; the reference cast throws
        // std::bad_cast if a case pairs the wrong types.
        std::function<bool(ui::ViewController&)> blocked;
        const char* alert;
    };
    const Case cases[] = {
        {"focus",
         [](AlertRecordingCamera& camera) {
             auto screen = std::make_shared<FocusScreenVC>();
             camera.configureFocusScreenControls(*screen);
             return screen;
         },
         [](ui::ViewController& s) { return bool(dynamic_cast<FocusScreenVC&>(s).adjusterRestrictPanGesture()); },
         "focus: Current camera mode does not support manual focus."},
        {"ISO and duration",
         [](AlertRecordingCamera& camera) {
             auto screen = std::make_shared<IsoDurationScreenVC>();
             camera.configureIsoDurationScreenControls(*screen);
             return screen;
         },
         [](ui::ViewController& s) { return bool(dynamic_cast<IsoDurationScreenVC&>(s).adjusterRestrictPanGesture()); },
         "exposure: Current camera mode does not support manual ISO or manual exposure duration."},
        {"white balance",
         [](AlertRecordingCamera& camera) {
             auto screen = std::make_shared<WhiteBalanceScreenVC>();
             camera.configureWhiteBalanceScreenControls(*screen);
             return screen;
         },
         [](ui::ViewController& s) { return bool(dynamic_cast<WhiteBalanceScreenVC&>(s).adjusterRestrictPanGesture()); },
         "white balance: Current camera mode does not support manual white balance."},
    };
    CameraScreenHarness harness(loadProfile("phone-notched"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenName);
        const auto camera = std::make_shared<AlertRecordingCamera>();
        camera->isNotchedPhone = false;
        // The virtual dual camera sets neither its lens, its exposure nor its gains by hand.
        camera->videoDevice = capture::Device::deviceWithUniqueID("back-dual");
        ASSERT_TRUE(camera->videoDevice);
        const auto screen = c.configure(*camera);
        // Checks the precondition first: with no blocker in place, the counts below would fail
        // without showing why. A failed ASSERT leaves the whole test, so later cases do not run.
        ASSERT_TRUE(c.blocked(*screen));

        const auto window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        screen->view()->setFrame({0, 0, 390, 844});
        window->addSubview(screen->view());
        // The log is shared across cases, so it is emptied here to start each screen's count at
        // zero. It is not cleared between drags.
        ui::FeedbackLog::shared().clear();
        for (int drag = 1; drag <= 2; ++drag) {
            const auto touch = window->touchBegan({100, 400});
            for (int step = 1; step <= 5; ++step) {
                dispatch::Clock::advance(0.016);
                // The finger moves straight up from y 400 through 388, 376, 364 and 352 to 340,
                // where it is then lifted. Five moves in one drag would expose a blocker that
                // warns on each move instead of once.
                window->touchMoved({100, 400 - 12.0 * step}, touch);
            }
            window->touchEnded({100, 340}, touch);
            dispatch::Clock::advance(0.1);
            // This is a running total: 1 after the first drag and 2 after the second, so both a
            // missing and a repeated warning fail.
            EXPECT_EQ(warnings(), drag);
            // The parentheses select the count-and-value constructor, so the second drag expects
            // two copies of the same alert.
            EXPECT_EQ(camera->alerts, std::vector<std::string>(drag, c.alert));
        }
        screen->view()->removeFromSuperview();
    }
}

}  // namespace
}  // namespace ruler_blocker_tests
