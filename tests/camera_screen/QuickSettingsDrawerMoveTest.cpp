// The quick-settings drawer moves the control centre up as it opens and back as it closes, by a
// drag or a tap: every constraint of what the control centre holds stays in force, and the lens
// picker, the shutter and the buttons keep their places inside it.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/StackView.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quick_settings_drawer_move_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using testing_support::startCamera;

// Every line the log takes while alive.
class LogLines {
public:
    // Clears the log-once keys first, so a message already used up earlier can be logged again for
    // this object. The sink captures this, so the object has to stay where it was built for as
    // long as it is installed.
    LogLines() {
        foundation::resetLogOnceKeys();
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
    }
    // Puts the earlier sink back, because the lambda would otherwise go on pushing into a
    // destroyed vector. Nested objects have to end in the reverse order of their making, as a
    // local variable's scope ensures.
    ~LogLines() { foundation::setLogSink(previous_); }
    // A substring search line by line, so a text split over two log calls would not be found.
    bool mentions(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    foundation::LogSink previous_;
};

// The constraints held in a subtree.
void collectConstraints(const ui::View& view, std::vector<std::shared_ptr<ui::LayoutConstraint>>& into) {
    // Takes the view's own constraints and then goes depth-first through its subviews. The shared
    // pointers keep each constraint alive, so its state can still be asked after the screen has
    // dropped it.
    for (const auto& c : view.constraints()) into.push_back(c);
    for (const auto& sub : view.subviews()) collectConstraints(*sub, into);
}

// The window as the screen shows it now, for looking at: ORVELA_TEST_OUTPUT_DIR/camera-screen/<name>.png.
void writeSnapshot(ui::Window& window, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera-screen";
    // Creating a folder that is already there is no error, so snapshots from several tests can
    // share it.
    std::filesystem::create_directories(folder);
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test runs on with its failure recorded.
    ASSERT_TRUE(test_support::succeeded(window.snapshot().writePNG(folder / (name + ".png")), error)) << error;
}

// Compares with a tolerance, since the origins in places() are computed from a centre and half a
// size and may differ in the last bits.
void expectSameRect(const gfx::Rect& actual, const gfx::Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-6) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-6) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6) << what;
}

// The tests record places() at rest, move the drawer, force a layout with relayout() and compare
// with expectPlaces(). The movement itself is read apart from that, from the transform or, during
// an animation, with shownTranslationY(). Capture authorization is reset before each test and the
// devices after it.
class QuickSettingsDrawerMoveTest : public ::testing::Test {
protected:
    void SetUp() override { capture::Authorization::reset(); }
    void TearDown() override { capture::Device::resetAll(); }

    struct Places {
        // A name with its rectangle, in the fixed order of the list in places(), which
        // expectPlaces() relies on.
        std::vector<std::pair<std::string, gfx::Rect>> frames;
    };
    // Where layout puts the control centre's views, each in its superview.
    static Places places(MainViewController& camera) {
        Places p;
        const std::vector<std::pair<std::string, std::shared_ptr<ui::View>>> views{
            {"control centre", camera.controlCenterView},
            {"button row", MainViewControllerPeer::controlCenterMiddleStackView(camera)},
            {"bottom row", MainViewControllerPeer::controlCenterBottomStackView(camera)},
            {"shutter", std::static_pointer_cast<ui::View>(camera.shutterButton)},
            {"lens picker", std::static_pointer_cast<ui::View>(camera.cameraPicker)},
            {"camera-roll button", std::static_pointer_cast<ui::View>(camera.cameraRollButton)},
            {"quick-settings button", std::static_pointer_cast<ui::View>(MainViewControllerPeer::quickSettingsButton(camera))},
        };
        for (const auto& [name, view] : views) {
            // Bounds and centre leave the view's own transform out, so a lifted control centre
            // still gives the place that layout chose. A centre of (195, 700) with a size of 390 x
            // 200 gives the origin (0, 600).
            const auto b = view->bounds();
            const auto c = view->center();
            p.frames.push_back({name, {c.x - b.size.width / 2, c.y - b.size.height / 2, b.size.width, b.size.height}});
        }
        return p;
    }
    // Pairs the two lists by index, which holds because both come from places(). The name goes
    // into the message, so a failure tells the view as well as the moment.
    static void expectPlaces(MainViewController& camera, const Places& expected, const std::string& when) {
        const auto now = places(camera);
        for (std::size_t i = 0; i < now.frames.size(); ++i)
            expectSameRect(now.frames[i].second, expected.frames[i].second, when + ": " + now.frames[i].first);
    }
    // Lays the whole screen out again, and the moved control centre on its own.
    static void relayout(MainViewController& camera) {
        // Both views are marked, so the control centre's contents are laid out anew even where the
        // pass from the root would find nothing to change in it.
        camera.view()->setNeedsLayout();
        camera.controlCenterView->setNeedsLayout();
        // The root goes first, so the control centre's own pass works with the size the outer pass
        // gave it.
        camera.view()->layoutIfNeeded();
        camera.controlCenterView->layoutIfNeeded();
    }
    // Reads the presentation layer, which holds the value on screen during an animation, whereas
    // the view's transform already holds the target. A missing value becomes NaN, and since
    // comparisons with NaN are false, the expectations on it fail instead of passing by accident.
    static double shownTranslationY(const ui::View& view) {
        return view.layer()->presentation()->valueForKeyPath("transform.translation.y").doubleValue().value_or(NAN);
    }
};

// One round trip for each profile: at rest, mid-way, open and closed. After each step a fresh
// layout is forced, since a layout pass is what would expose a constraint fighting the movement.
TEST_F(QuickSettingsDrawerMoveTest, TheControlCentreRisesWithTheDrawerAndKeepsEveryConstraint) {
    for (const char* profile : {"phone-notched", "phone-classic"}) {
        SCOPED_TRACE(profile);
        CameraScreenHarness harness(loadProfile(profile));
        const auto camera = std::make_shared<MainViewController>();
        const auto window = startCamera(camera);
        // Made after the start, so only lines from the opening and closing count.
        LogLines log;
        std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
        // Gathered before the drawer opens. The check at the end therefore covers the constraints
        // of the resting screen, not those the opened panel brings along.
        collectConstraints(*camera->view(), constraints);
        relayout(*camera);
        const auto atRest = places(*camera);
        // Converting to nullptr gives window coordinates, which include the transforms above the
        // shutter, unlike the rectangles in places().
        const auto shutterOnScreen = camera->shutterButton->convertRectTo(camera->shutterButton->bounds(), nullptr);
        // A quarter of the container's height, negative because y grows downwards: a container 200
        // points high gives -50.
        const double lift = -0.25 * camera->controlCenterContainerView->bounds().size.height;
        // With a container of no height the lift would be 0, and the two mid-way bounds below,
        // under -1 and over lift + 1, could not both hold.
        ASSERT_LT(lift, 0);

        camera->openQuickSettings();
        dispatch::Clock::advance(0.15);  // mid-way
        relayout(*camera);
        const double shown = shownTranslationY(*camera->controlCenterView);
        // The margin of one point on either side shows that the value is truly between rest and
        // open, not at one of the ends.
        EXPECT_LT(shown, -1) << "on its way up";
        EXPECT_GT(shown, lift + 1);
        expectPlaces(*camera, atRest, "mid-way");

        // The simulated clock runs well past the end of the opening, so the exact values below are
        // final ones.
        dispatch::Clock::advance(1.0);
        ASSERT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
        relayout(*camera);
        EXPECT_DOUBLE_EQ(camera->controlCenterView->transform().ty, lift);
        // The button row has a shift of its own, 10 points downwards, besides the lift of the
        // control centre.
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMiddleStackView(*camera)->transform().ty, 10);
        EXPECT_DOUBLE_EQ(camera->controlCenterView->alpha(), 0);
        expectPlaces(*camera, atRest, "open");
        // On screen the shutter went up with the control centre.
        const auto shutterRaised = camera->shutterButton->convertRectTo(camera->shutterButton->bounds(), nullptr);
        // The same shutter rectangle that kept its place in its superview has moved by the full
        // lift in the window, so the movement comes from the transform and not from layout.
        EXPECT_NEAR(shutterRaised.origin.y, shutterOnScreen.origin.y + lift, 1e-6);

        camera->closeQuickSettings();
        dispatch::Clock::advance(1.0);
        EXPECT_FALSE(MainViewControllerPeer::shootingModeVC(*camera));
        relayout(*camera);
        // An exact identity is asked for, so a remainder left by the closing animation would fail
        // here.
        EXPECT_TRUE(camera->controlCenterView->transform().isIdentity());
        EXPECT_TRUE(MainViewControllerPeer::controlCenterMiddleStackView(*camera)->transform().isIdentity());
        expectPlaces(*camera, atRest, "closed");

        EXPECT_FALSE(log.mentions("Unable to satisfy")) << "a constraint was left out";
        // Being active is checked as well as the log, because a constraint switched off on purpose
        // would leave no message.
        for (const auto& c : constraints) EXPECT_TRUE(c->isActive()) << c->identifier;
    }
}

// Follows one finger from touch to release. During the drag the animator stands paused at the
// finger's fraction; after the release it runs on, and the speed of its first instant is measured
// against the drag's.
TEST_F(QuickSettingsDrawerMoveTest, ADragMovesTheControlCentreAndItsReleaseSpringsOnWithTheDragsVelocity) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    const auto camera = std::make_shared<MainViewController>();
    const auto window = startCamera(camera);
    LogLines log;
    relayout(*camera);
    const auto atRest = places(*camera);
    const double height = camera->controlCenterView->bounds().size.height;
    const double lift = -0.25 * camera->controlCenterContainerView->bounds().size.height;

    // A finger on the quick-settings button drags up 60 % of the way (the whole way is 0.6 of
    // the control centre's height) in ten even steps of a frame each.
    const auto button = MainViewControllerPeer::quickSettingsButton(*camera);
    // Touches are given in window coordinates, so the button's centre is converted before use.
    const gfx::Point start = button->convertPointTo(button->bounds().center(), nullptr);
    // The first 0.6 is the share to drag, the second the share of the height that makes the whole
    // way. With a height of 200 the whole way is 120 points and the drag 72.
    const double distance = 0.6 * 0.6 * height;
    const double frame = 1.0 / 60;
    auto touch = window->touchBegan(start);
    gfx::Point at = start;
    for (int step = 1; step <= 10; ++step) {
        // Time passes before each move, so the touches carry a speed: 72 points over ten frames of
        // 1/60 s make 432 points per second.
        dispatch::Clock::advance(frame);
        // Worked out from the start each time, so rounding does not build up and the last step
        // lands on the full distance.
        at = {start.x, start.y - distance * step / 10};
        window->touchMoved(at, touch);
    }
    relayout(*camera);
    // Kept in a local because the drawer lets go of its animator once it has opened, which is
    // checked at the end.
    const auto animator = MainViewControllerPeer::quickSettingsDrawer(*camera).quickSettingsAnimator;
    ASSERT_TRUE(animator) << "the drag drives an opening";
    // Not running means the finger alone sets the fraction; a running animator would drift from it
    // between moves.
    EXPECT_FALSE(animator->isRunning());
    const double fraction = animator->fractionComplete();
    EXPECT_NEAR(fraction, 0.6, 0.02);
    const double dragged = shownTranslationY(*camera->controlCenterView);
    EXPECT_LT(dragged, -1) << "the drag moves the control centre";
    expectPlaces(*camera, atRest, "dragged");
    writeSnapshot(*window, "drawer-dragged-midway");

    // Let go: slower than 1200 points a second and past half-way, it springs on to open,
    // starting with the drag's speed relative to the distance left.
    window->touchEnded(at, touch);
    ASSERT_TRUE(animator->isRunning());
    // The same as 2.16 times the height, which is 432 for a height of 200. The assertion below
    // keeps the case under the limit at which a release would count as a flick.
    const double speed = distance / (10 * frame);  // points per second, upwards
    ASSERT_LT(speed, 1200);
    // Speed as a share of the remaining way per second. With a height of 200 and a fraction of 0.6
    // it is -432 / (0.4 * -200) = 5.4; both signs are negative, so the result is positive.
    const double dy = -speed / ((1 - fraction) * -height);
    // A very short step, so the difference quotient below gives the speed at the moment of
    // release, before the spring changes it.
    const double dt = 1e-4;
    dispatch::Clock::advance(dt);
    const double slope = (shownTranslationY(*camera->controlCenterView) - dragged) / dt;
    // The expected slope is the relative speed times the translation still to go. With a lift of
    // -50 and -30 already reached, 5.4 * -20 gives -108 points per second. The tolerance is 5 %
    // plus 2 points per second.
    EXPECT_NEAR(slope, dy * (lift - dragged), 0.05 * std::abs(dy * (lift - dragged)) + 2);
    // Waits out the rest of the movement with a margin: at a fraction of 0.6 this is 0.4 * 0.4 *
    // 1.5 + 0.05 = 0.29 s.
    dispatch::Clock::advance(0.4 * (1 - fraction) * 1.5 + 0.05);
    EXPECT_FALSE(MainViewControllerPeer::quickSettingsDrawer(*camera).quickSettingsAnimator) << "opened";
    EXPECT_TRUE(MainViewControllerPeer::shootingModeVC(*camera));
    EXPECT_NEAR(shownTranslationY(*camera->controlCenterView), lift, 1e-6);
    relayout(*camera);
    expectPlaces(*camera, atRest, "open");
    EXPECT_FALSE(log.mentions("Unable to satisfy"));
}

}  // namespace
}  // namespace quick_settings_drawer_move_tests
