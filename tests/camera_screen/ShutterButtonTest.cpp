// The shutter's touch state machine: what presses, releases, long presses, triggers and cancels
// ask of the camera controller in each shooting mode, with the countdown ring as the clock.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/ShutterButton.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Screen.h"
#include "tests/support/LogCapture.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace shutter_button_tests {
namespace {

using dispatch::Clock;

// Writes down what the button asks, and shows a countdown label from a start to an end.
class Controller : public ShutterButtonDelegate {
public:
    // The calls in the order they arrive. Tests compare the whole list, so an extra, missing or
    // swapped call fails them just as a wrong one does.
    std::vector<std::string> calls;
    // The answer the button gets from isSelfTimerLabelShown. A start sets it; finish, remove, end
    // and cancel clear it. The button reads it back, so the fake has to keep it in step with the
    // calls.
    bool labelShown = false;
    void capturePhoto() override { calls.push_back("capture"); }
    void startSelfTimer(int duration) override {
        // The number is the count asked for, not the ring's time: a long press logs "start 2"
        // although its ring drains over 3 s.
        calls.push_back("start " + std::to_string(duration));
        labelShown = true;
    }
    void selfTimerDidFinish() override {
        calls.push_back("finish");
        labelShown = false;
    }
    void removeSelfTimerLabel() override {
        calls.push_back("remove");
        labelShown = false;
    }
    bool isSelfTimerLabelShown() override { return labelShown; }
    // Leaves labelShown as it is: in the cancel sequences "fade" is followed by "end", and it is
    // the end that takes the label away.
    void fadeSelfTimerLabel() override { calls.push_back("fade"); }
    void endSelfTimer() override {
        calls.push_back("end");
        labelShown = false;
    }
    void cancelSelfTimer() override {
        calls.push_back("cancel");
        labelShown = false;
    }
    void stopSubjectTracking() override { calls.push_back("stopTracking"); }
    bool showsShootingModeInNotch() override { return notched; }
    // Read at each query, so a test can switch it between two mode changes on the same button.
    bool notched = false;
    void setRightNotchIcon(ShootingMode mode, bool) override {
        // Logs the raw mode number, so Live Photo reads "notch 6"; the bool argument is not
        // recorded.
        calls.push_back("notch " + std::to_string(shooting_mode::rawValue(mode)));
    }
};

using Calls = std::vector<std::string>;

// The members are public because the case tables hold lambdas that reach them through a
// ShutterButtonTest reference; from the classes TEST_F derives, protected members could not be
// used that way.
class ShutterButtonTest : public ::testing::Test {
public:
    // The test framework runs this once before each test, and the table tests call it again for
    // each case, so no case inherits a countdown, a flag or logged calls from the one before. The
    // clock is not set back: times in the cases count from wherever it stands.
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        button = ShutterButton::make();
        button->setFrame({100, 100, 88, 88});
        window->addSubview(button);
        // A new controller means an empty call list. The fixture keeps its own shared pointer to
        // it, so the tests can read the calls after the button has made them.
        controller = std::make_shared<Controller>();
        button->setDelegate(controller);
        // Gives the layers their frames and paths before a test touches or measures the button.
        window->layoutIfNeeded();
        Clock::advance(0);
    }
    // The mode of a stored number, as it is, whether or not it names a mode.
    void mode(int number) { button->shootingModeModel()->set(static_cast<ShootingMode>(number), false); }
    // Keeps the touch so that release can end the same one; a release needs a press before it.
    void press() { touch = window->touchBegan(kInside); }
    // Ends the touch at the given point, by default where it began.
    void release(gfx::Point at = kInside) {
        // A finger that leaves the button reports a move before its end, so the move is sent
        // first. A plain tap sends none.
        if (at.x != kInside.x || at.y != kInside.y) window->touchMoved(at, touch);
        window->touchEnded(at, touch);
        // No touch is held between a release and the next press.
        touch.reset();
    }
    void tap() {
        // No clock time passes between the two halves, so a tap stays short of the 0.5 s long
        // press.
        press();
        release();
    }
    // Starts the console capture again: only what follows counts.
    void testsupportBegin() {
        // Ends the running capture and drops its text. A case's play uses this halfway, to leave
        // the lines of its own preparation out of the comparison.
        testsupport::LogCapture::end();
        testsupport::LogCapture::begin();
    }
    // The capture side's completion after a non-burst capture.
    void captureCompletes() {
        // The fake controller only logs a capture, so a test has to play the completion itself.
        // Until then a button that has taken a single-shot trigger drops the next one.
        button->setEnabled(true);
        button->setUserInteractionEnabled(true);
    }

    // The middle of the button: its frame starts at 100 and is 88 wide and high, so 100 + 44 =
    // 144.
    static constexpr gfx::Point kInside{144, 144};
    // Straight below the button, whose lower edge is at 188; 300 is 112 points past it.
    static constexpr gfx::Point kOutside{144, 300};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ShutterButton> button;
    std::shared_ptr<Controller> controller;
    // The finger now down, or null when there is none.
    std::shared_ptr<ui::Touch> touch;
};

// Plays each case on a fresh button and compares the full call list. Most plays let the clock run
// past the time a countdown would need, so that a photo or a finish arriving late would show up in
// the list too.
TEST_F(ShutterButtonTest, PressAndReleaseByShootingMode) {
    struct Case {
        const char* name;
        // The stored mode number: 0 is burst, 1 single shot, 2 to 4 the timers of 5, 10 and 30 s,
        // 5 bracket, 6 Live Photo, 7 depth and 8 dual photo.
        int mode;
        // Takes the fixture as an argument, so the table can be built once while each play acts on
        // the button SetUp has just made.
        std::function<void(ShutterButtonTest&)> play;
        Calls calls;
    };
    const std::vector<Case> cases = {
        {"single shot at the release", 1, [](ShutterButtonTest& t) { t.tap(); }, {"capture"}},
        {"single shot released outside", 1, [](ShutterButtonTest& t) { t.press(); t.release(kOutside); }, {}},
        {"burst at the press only", 0, [](ShutterButtonTest& t) { t.press(); t.release(); }, {"capture"}},
        {"burst released outside", 0, [](ShutterButtonTest& t) { t.press(); t.release(kOutside); }, {"capture"}},
        {"bracket", 5, [](ShutterButtonTest& t) { t.tap(); }, {"capture"}},
        {"dual photo", 8, [](ShutterButtonTest& t) { t.tap(); }, {"capture"}},
        {"timer 5 s runs out", 2, [](ShutterButtonTest& t) { t.tap(); Clock::advance(5.1); }, {"start 5", "finish"}},
        {"timer 10 s not yet", 3, [](ShutterButtonTest& t) { t.tap(); Clock::advance(9.5); }, {"start 10"}},
        {"timer 30 s", 4, [](ShutterButtonTest& t) { t.tap(); Clock::advance(30.1); }, {"start 30", "finish"}},
        {"timer cancelled by a second release", 3,
         [](ShutterButtonTest& t) {
             // The first tap starts the 10 s countdown, and the tap 2 s later stops it. The last
             // 10 s bring the clock to 12 s after the start, beyond the ring's end, and must add
             // no "finish".
             t.tap();
             Clock::advance(2);
             t.tap();
             Clock::advance(10);
         },
         {"start 10", "fade", "end"}},
        {"timer released outside goes on", 2,
         [](ShutterButtonTest& t) {
             // The second touch lands 1 s into the countdown and slides out, which must not cancel
             // it. At 1 + 5 = 6 s the 5 s ring is done, so "finish" comes.
             t.tap();
             Clock::advance(1);
             t.press();
             t.release(kOutside);
             Clock::advance(5);
         },
         {"start 5", "finish"}},
        {"long press in single shot: countdown of 2 on a 3 s ring", 1,
         [](ShutterButtonTest& t) {
             // Holding 0.6 s passes the 0.5 s long-press limit, and the countdown starts at the
             // release.
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(2.9);
             // A marker of the test's own, placed 2.9 s after the release. What follows it in the
             // list happened between 2.9 and 3.1 s, which pins the photo to the end of the 3 s
             // ring and not to the count of 2.
             t.controller->calls.push_back("|");
             Clock::advance(0.2);
         },
         {"stopTracking", "start 2", "|", "remove", "capture"}},
        {"long press released outside starts nothing", 5,
         [](ShutterButtonTest& t) {
             // The long press is recognised, hence "stopTracking", but the release outside must
             // start no countdown; the 4 s wait would outlast its 3 s ring.
             t.press();
             Clock::advance(0.6);
             t.release(kOutside);
             Clock::advance(4);
         },
         {"stopTracking"}},
        {"long press in burst is a plain press", 0,
         [](ShutterButtonTest& t) {
             // The one "capture" comes from the press. Neither the hold nor the release adds a
             // second photo or a countdown.
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(4);
         },
         {"capture"}},
        {"long press in a timer mode is a plain press", 2,
         [](ShutterButtonTest& t) {
             // The timer starts at the release, not at the press, so the wait of 5.2 s is counted
             // from there.
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(5.2);
         },
         {"start 5", "finish"}},
        {"a press during a long-press countdown cancels it and takes no photo", 1,
         [](ShutterButtonTest& t) {
             // The tap comes 1 s into the 3 s ring. Waiting 4 s more shows that the stopped ring
             // takes no photo and that the cancelling tap takes none either.
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(1);
             t.tap();
             Clock::advance(4);
         },
         {"stopTracking", "start 2", "fade", "end"}},
    };
    for (const auto& c : cases) {
        SetUp();
        mode(c.mode);
        c.play(*this);
        EXPECT_EQ(controller->calls, c.calls) << c.name;
        // Whatever way the touch ended, the button must not go on reporting itself as held.
        EXPECT_FALSE(button->isShutterButtonPressed()) << c.name;
    }
}

// A long press released inside starts the quick two-second timer in single shot, bracket, Live
// Photo, depth and dual photo; in a timer mode it is a plain press starting the mode's own
// timer, and in burst a plain press.
TEST_F(ShutterButtonTest, ALongPressStartsTheQuickTimerInTheModesThatTakeIt) {
    // The modes 0 to 8 with their calls. The clock stands still after the release, so the lists
    // stop at the start of a countdown and hold no finish or photo from its end.
    const struct {
        int mode;
        Calls calls;
    } cases[] = {
        {0, {"capture"}},
        {1, {"stopTracking", "start 2"}},
        {2, {"start 5"}},
        {3, {"start 10"}},
        {4, {"start 30"}},
        {5, {"stopTracking", "start 2"}},
        {6, {"stopTracking", "start 2"}},
        {7, {"stopTracking", "start 2"}},
        {8, {"stopTracking", "start 2"}},
    };
    for (const auto& c : cases) {
        SetUp();
        mode(c.mode);
        press();
        // Past the 0.5 s limit, so the recogniser has fired where the mode takes a long press.
        Clock::advance(0.6);
        release();
        EXPECT_EQ(controller->calls, c.calls) << c.mode;
    }
}

// The ring keeps the countdown's time: thick and dashed while it drains over the countdown's
// seconds (3 s for the long press's count of 2), and thin again after each cancel, 3 points wide
// only after a second release in a timer mode.
TEST_F(ShutterButtonTest, TheRingDrainsOverTheCountdownAndThinsAfterACancel) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(ShutterButtonTest&)> play;
        // 8 while a countdown runs, 2 at rest, and 3 after a second release in a timer mode.
        double width;
        // Empty means a solid line; {1, 3} is the countdown's dash pattern.
        std::vector<double> dashes;
        double drain;  // the draining animation's length, 0 for none
    };
    const std::vector<Case> cases = {
        {"timer 10 s started", 3, [](ShutterButtonTest& t) { t.tap(); }, 8, {1, 3}, 10},
        {"timer 30 s by a trigger", 4, [](ShutterButtonTest& t) { t.button->triggerShutter(); }, 8, {1, 3}, 30},
        {"long press released inside", 1,
         [](ShutterButtonTest& t) {
             t.press();
             Clock::advance(0.6);
             t.release();
         },
         8, {1, 3}, 3},
        {"timer cancelled by a second release", 2,
         [](ShutterButtonTest& t) {
             // The second tap is 1 s into the 5 s countdown. The next case stops the same
             // countdown with a trigger, and only the resulting width differs: 3 here, 2 there.
             t.tap();
             Clock::advance(1);
             t.tap();
         },
         3, {}, 0},
        {"timer cancelled by a trigger", 2,
         [](ShutterButtonTest& t) {
             t.tap();
             Clock::advance(1);
             t.button->triggerShutter();
         },
         2, {}, 0},
        {"countdown cancelled at once", 3,
         [](ShutterButtonTest& t) {
             t.tap();
             Clock::advance(1);
             t.button->cancelTimer();
         },
         2, {}, 0},
        {"countdown run out", 2,
         [](ShutterButtonTest& t) {
             t.tap();
             // Half a second beyond the 5 s ring, so what follows the end has had time to run.
             Clock::advance(5.5);
         },
         2, {}, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        mode(c.mode);
        c.play(*this);
        // The ring is the first of the button's two layers; the centre lies over it.
        const auto ring = std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().front());
        ASSERT_TRUE(ring) << c.name;
        EXPECT_EQ(ring->lineWidth(), c.width) << c.name;
        EXPECT_EQ(ring->lineDashPattern(), c.dashes) << c.name;
        // The drain and the refill after a cancel share this key, so finding an animation does not
        // by itself mean that a countdown is running.
        const auto drain = ring->animationForKey("strokeEnd");
        if (c.drain > 0) {
            ASSERT_TRUE(drain) << c.name;
            EXPECT_EQ(drain->duration, c.drain) << c.name;
        } else {
            // The length tells the two apart: the refill takes 0.2 s at most, while the shortest
            // drain in the table takes 3 s.
            EXPECT_TRUE(!drain || drain->duration <= 0.2) << c.name << ": at most the refill is left";
        }
    }
}

// What one animation of a recipe is: its property, its numeric ends (none for paths and colours),
// its length, its curve's control points, whether it is kept at its end, its "id" and whether it
// asks for 80 to 120 frames a second.
struct Recipe {
    const char* keyPath;
    // An empty end is not compared at all; it does not demand that the animation has no such
    // value.
    std::optional<double> from, to;
    double duration;
    // When empty, the curve is left unchecked.
    std::optional<std::array<double, 4>> curve;
    bool kept;
    // An empty text stands for an animation without an "id".
    const char* id;
    bool frameRate;
};

// Checks one animation against its recipe. An ASSERT in here leaves only this function, so the
// calling test goes on with its next check.
void expectRecipe(const layers::Animation& animation, const Recipe& want, const std::string& where) {
    // Adds the name of the part to each failure message, since one case runs this check for
    // several animations.
    SCOPED_TRACE(where);
    // Only a basic animation has ends to compare; a group or another kind gives null and stops the
    // check.
    const auto* basic = dynamic_cast<const layers::BasicAnimation*>(&animation);
    ASSERT_TRUE(basic);
    EXPECT_EQ(basic->keyPath, want.keyPath);
    if (want.from) {
        // A missing or non-numeric value becomes NAN, which is near to no number, so it fails here
        // and does not pass for 0.
        EXPECT_NEAR(basic->fromValue.doubleValue().value_or(NAN), *want.from, 1e-9);
    }
    if (want.to) {
        EXPECT_NEAR(basic->toValue.doubleValue().value_or(NAN), *want.to, 1e-9);
    }
    EXPECT_DOUBLE_EQ(basic->duration, want.duration);
    if (want.curve) {
        ASSERT_TRUE(basic->timingFunction);
        // Compares all four control points at once, in the order x1, y1, x2, y2.
        EXPECT_EQ(*basic->timingFunction, layers::MediaTimingFunction((*want.curve)[0], (*want.curve)[1], (*want.curve)[2], (*want.curve)[3]));
    }
    // Holding the end value takes both settings: filling forwards has nothing to show once the
    // animation is removed. An animation with only one of them counts as not kept.
    EXPECT_EQ(basic->fillMode == layers::FillMode::forwards && !basic->isRemovedOnCompletion, want.kept);
    EXPECT_EQ(basic->value("id").stringValue().value_or(""), want.id);
    // The whole range must match. Where a recipe wants no frame rate, anything but exactly this
    // range passes.
    EXPECT_EQ(basic->preferredFrameRateRange == (layers::FrameRateRange{80, 120, 120}), want.frameRate);
}

// The recipes of the square and circle changes of the centre and of the ring's countdown and
// refill, by what starts them: their lengths, curves, ids and frame rates.
TEST_F(ShutterButtonTest, EachCountdownStepRunsItsRecipe) {
    using Curve = std::array<double, 4>;
    // The centre's group with its two parts. The group may outlast them: a timer started by a
    // release has a group of 0.4 s around parts of 0.3 s.
    struct Group {
        double duration;
        const char* id;
        bool frameRate;
        Recipe scale, path;
    };
    struct Case {
        const char* name;
        int mode;
        std::function<void(ShutterButtonTest&)> play;
        // The key the group is stored under on the centre layer.
        const char* centreKey;
        Group group;
        std::optional<Recipe> ring;
        const char* delayed;  // the ring's "delayedTimer", or null
    };
    // The path curves: toSquare for a countdown started by a touch, eased for triggers,
    // cancelTimer and a second release, pressed when a new press stops a long-press countdown.
    const Curve toSquare{0.3, 0, 0.15, 1}, eased{0.5, 0, 0.5, 1}, pressed{0.75, 0, 0.5, 1};
    const auto longPress = [](ShutterButtonTest& t) {
        t.press();
        Clock::advance(0.6);
        t.release();
    };
    const std::vector<Case> cases = {
        {"timer mode started by a release", 3, [](ShutterButtonTest& t) { t.tap(); }, "timerTouchUpAnimation",
         {0.4, "timerTouchUpAnimation", false,
          {"transform.scale", 0.9, 1.0, 0.3, std::nullopt, true, "resetScale", false},
          {"path", std::nullopt, std::nullopt, 0.3, toSquare, true, "centerShapeLayerAnimationToSquare", false}},
         Recipe{"strokeEnd", 1.0, 0.0, 10, std::nullopt, false, "ringStrokeAnimation", true}, "false"},
        {"long press released inside", 1, longPress, "timerTouchUpAnimation",
         {0.3, "timerTouchUpAnimation", false,
          {"transform.scale", 0.9, 1.0, 0.3, std::nullopt, true, "resetScale", false},
          {"path", std::nullopt, std::nullopt, 0.3, toSquare, true, "centerShapeLayerAnimationToSquare", false}},
         Recipe{"strokeEnd", 1.0, 0.0, 3, std::nullopt, false, "ringStrokeAnimation", true}, "true"},
        {"timer mode started by a trigger", 2, [](ShutterButtonTest& t) { t.button->triggerShutter(); }, "timerTouchUpAnimation",
         {0.2, "timerTouchUpAnimation", true,
          {"transform.scale", 0.95, 1.0, 0.2, std::nullopt, true, "resetScale", true},
          {"path", std::nullopt, std::nullopt, 0.2, eased, true, "centerShapeLayerAnimationToSquare", true}},
         Recipe{"strokeEnd", 1.0, 0.0, 5, std::nullopt, false, "ringStrokeAnimation", true}, "false"},
        {"timer cancelled by a second release", 2,
         [](ShutterButtonTest& t) { t.tap(); Clock::advance(1); t.tap(); }, "timerTouchUpAnimationCancel",
         {0.2, "timerTouchUpAnimationCancel", false,
          {"transform.scale", 0.9, 1.0, 0.2, std::nullopt, false, "resetScaleCancel", false},
          {"path", std::nullopt, std::nullopt, 0.2, eased, false, "", false}},
         Recipe{"strokeEnd", std::nullopt, 1.0, 0.2, std::nullopt, false, "ringStrokeAnimationCancel", false}, nullptr},
        {"long-press countdown cancelled by a press", 1,
         [&](ShutterButtonTest& t) { longPress(t); Clock::advance(1); t.press(); }, "timerTouchUpAnimationCancel",
         {0.2, "timerTouchUpAnimationCancel", false,
          {"transform.scale", 0.9, 1.0, 0.2, std::nullopt, false, "resetScaleCancel", false},
          {"path", std::nullopt, std::nullopt, 0.2, pressed, false, "", false}},
         Recipe{"strokeEnd", std::nullopt, 1.0, 0.2, std::nullopt, false, "ringStrokeAnimationCancel", false}, nullptr},
        {"timer cancelled by a trigger", 2,
         [](ShutterButtonTest& t) { t.tap(); Clock::advance(1); t.button->triggerShutter(); }, "timerTouchUpAnimationCancel",
         {0.2, "timerTouchUpAnimationCancel", true,
          {"transform.scale", 0.95, 1.0, 0.2, std::nullopt, false, "resetScaleCancel", true},
          {"path", std::nullopt, std::nullopt, 0.2, eased, false, "", true}},
         Recipe{"strokeEnd", std::nullopt, 1.0, 0.2, std::nullopt, false, "ringStrokeAnimationCancel", true}, nullptr},
        {"countdown cancelled at once", 3,
         [](ShutterButtonTest& t) { t.tap(); Clock::advance(1); t.button->cancelTimer(); }, "timerTouchUpAnimationCancel",
         {0.1, "timerTouchUpAnimationCancel", true,
          {"transform.scale", 0.9, 1.0, 0.1, std::nullopt, false, "resetScaleCancel", true},
          {"path", std::nullopt, std::nullopt, 0.1, eased, false, "", true}},
         Recipe{"strokeEnd", std::nullopt, 1.0, 0.1, std::nullopt, false, "ringStrokeAnimationCancel", true}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mode(c.mode);
        c.play(*this);
        // This local name does not get in the way of the layers namespace below: a name before ::
        // is looked up among namespaces and types only.
        const auto& layers = button->layer()->sublayers();
        const auto ring = layers.at(0);
        const auto centre = layers.at(1);
        // A missing key and an animation of another kind both end as null, which the next line
        // reports.
        const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(centre->animationForKey(c.centreKey));
        ASSERT_TRUE(group);
        EXPECT_DOUBLE_EQ(group->duration, c.group.duration);
        EXPECT_DOUBLE_EQ(group->repeatCount, 1);
        // The group stays at its end in the cancels as well, although their parts are not kept on
        // their own.
        EXPECT_TRUE(group->fillMode == layers::FillMode::forwards && !group->isRemovedOnCompletion);
        EXPECT_EQ(group->value("id").stringValue().value_or(""), c.group.id);
        // The button is the group's delegate. The group holds it weakly, so it is locked first,
        // and the cast brings both sides to the same base type for the comparison.
        EXPECT_EQ(group->delegate.lock(), std::static_pointer_cast<layers::AnimationDelegate>(button));
        EXPECT_EQ(group->preferredFrameRateRange == (layers::FrameRateRange{80, 120, 120}), c.group.frameRate);
        // Asserted before the indexing below. The order counts too: the scale comes first, the
        // path second.
        ASSERT_EQ(group->animations.size(), 2u);
        expectRecipe(*group->animations[0], c.group.scale, "scale");
        expectRecipe(*group->animations[1], c.group.path, "path");
        if (c.ring) {
            const auto ringAnimation = ring->animationForKey("strokeEnd");
            ASSERT_TRUE(ringAnimation);
            expectRecipe(*ringAnimation, *c.ring, "ring");
            EXPECT_EQ(ringAnimation->delegate.lock(), std::static_pointer_cast<layers::AnimationDelegate>(button));
            // "true" marks the countdown of a long press and "false" a timer mode's own. The
            // cancelling cases give null and leave the value unchecked.
            if (c.delayed) {
                EXPECT_EQ(ringAnimation->value("delayedTimer").stringValue().value_or(""), c.delayed);
            }
        }
    }
}

// A press squeezes the centre to 0.9 in 0.1 s and a release inside lets it out over 0.2 s ease-in,
// both held at their ends; a long press swells the ring to 1.2 in bright white over 0.1 s; a
// countdown run out turns the square back to the circle over 0.2 s.
TEST_F(ShutterButtonTest, PressReleaseSwellAndTheCountdownsEndRunTheirRecipes) {
    // Looked up afresh at each use, because SetUp replaces the button twice within this test and a
    // stored layer would belong to the old one.
    const auto centre = [&] { return button->layer()->sublayers().at(1); };
    const auto ring = [&] { return std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().at(0)); };
    // Finds a group on the centre by its length, not by its key. The comparison is exact, and null
    // means that no group of that length is there.
    const auto groupWith = [&](double duration) -> std::shared_ptr<const layers::AnimationGroup> {
        for (const auto& key : centre()->animationKeys())
            if (const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(centre()->animationForKey(key));
                group && group->duration == duration)
                return group;
        return nullptr;
    };
    mode(1);
    press();
    {
        const auto squeeze = groupWith(0.1);
        ASSERT_TRUE(squeeze) << "the press squeezes the centre";
        EXPECT_TRUE(squeeze->fillMode == layers::FillMode::forwards && !squeeze->isRemovedOnCompletion);
        ASSERT_EQ(squeeze->animations.size(), 1u);
        // The part's own length is 0: the 0.1 s and the holding at the end belong to the group
        // around it.
        expectRecipe(*squeeze->animations[0], {"transform.scale", 1.0, 0.9, 0, std::nullopt, false, "", false}, "press");
    }
    release();
    {
        // The release follows the press at the same clock time, so the length is what tells this
        // 0.2 s group from the 0.1 s squeeze.
        const auto letOut = groupWith(0.2);
        ASSERT_TRUE(letOut) << "the release lets it out";
        ASSERT_TRUE(letOut->timingFunction);
        EXPECT_EQ(*letOut->timingFunction, layers::MediaTimingFunction::easeIn());
        EXPECT_TRUE(letOut->fillMode == layers::FillMode::forwards && !letOut->isRemovedOnCompletion);
        ASSERT_EQ(letOut->animations.size(), 1u);
        expectRecipe(*letOut->animations[0], {"transform.scale", 0.9, 1.0, 0, std::nullopt, false, "", false}, "release");
    }

    SetUp();
    mode(1);
    press();
    // Between the recognition at 0.5 s and the end of the 0.1 s swell at 0.6 s, so the swell is
    // still running when it is looked up.
    Clock::advance(0.55);
    // A white of 1.2 lies above the ordinary 1, as does the centre's outline.
    EXPECT_EQ(ring()->strokeColor(), gfx::Color::fromWhite(1.2, 1));
    EXPECT_EQ(ring()->transform(), layers::Transform3D::scaling(1.2, 1.2, 1));
    const auto swell = ring()->animationForKey("transform");
    ASSERT_TRUE(swell) << "the swell is animated";
    EXPECT_DOUBLE_EQ(swell->duration, 0.1);
    ASSERT_TRUE(swell->timingFunction);
    EXPECT_EQ(*swell->timingFunction, layers::MediaTimingFunction::easeOut());
    // Its end sets the ring back to its size, animated as any change is by default.
    Clock::advance(0.1);
    EXPECT_EQ(ring()->transform(), layers::Transform3D::identity());
    // Ends the held touch before the next SetUp puts another button in place.
    release();

    SetUp();
    mode(2);
    tap();
    // 0.05 s after the 5 s ring has run out, so the 0.2 s change back to the circle has begun and
    // is not yet over.
    Clock::advance(5.05);
    const auto back = centre()->animationForKey("path");
    ASSERT_TRUE(back) << "the square goes back to the circle";
    expectRecipe(*back, {"path", std::nullopt, std::nullopt, 0.2, std::array<double, 4>{0.5, 0, 0.5, 1}, true,
                         "centerShapeLayerAnimationToCircle", false}, "end");
}

// How the button is built: its view flags and corner, its layers in order with the ring's rest
// colour and the centre's whites, the radial glow, and the long press's settings.
TEST_F(ShutterButtonTest, TheButtonIsBuiltAsItsLooksAndLongPressAsk) {
    EXPECT_TRUE(button->isExclusiveTouch());
    EXPECT_FALSE(button->isMultipleTouchEnabled());
    EXPECT_EQ(button->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_EQ(button->layer()->cornerRadius(), 20);
    const auto& layers = button->layer()->sublayers();
    // The order and number of the layers matter to the other tests, which take the ring at index 0
    // and the centre at index 1.
    ASSERT_EQ(layers.size(), 2u);
    const auto ring = std::dynamic_pointer_cast<layers::ShapeLayer>(layers[0]);
    const auto centre = std::dynamic_pointer_cast<layers::ShapeLayer>(layers[1]);
    ASSERT_TRUE(ring && centre);
    EXPECT_EQ(ring->fillColor(), gfx::Color::clear());
    // The resting colour; the ring must come back to it after a press let go outside.
    EXPECT_EQ(ring->strokeColor(), gfx::Color::fromHSB(0.583, 0.1, 0.627, 1));
    EXPECT_EQ(ring->lineWidth(), 2);
    EXPECT_EQ(centre->fillColor(), gfx::Color::fromWhite(0.95, 1));
    EXPECT_EQ(centre->lineWidth(), 0.5);
    EXPECT_EQ(centre->strokeColor(), gfx::Color::fromWhite(1.2, 1));
    const auto& inner = centre->sublayers();
    ASSERT_EQ(inner.size(), 2u);
    // The mode mark is the very layer the button hands out, so its opacity and mode can be checked
    // from outside.
    EXPECT_EQ(inner[0], button->shotModeInfoLayer());
    const auto glow = std::dynamic_pointer_cast<layers::GradientLayer>(inner[1]);
    ASSERT_TRUE(glow) << "the glow lies over the mark";
    // The glow starts in the middle and ends at the corner, so its radius is half the side, 44
    // points here. The second stop at 0.8 makes it clear from 35.2 points on, just within the
    // centre circle's radius of 44 - 8 = 36.
    EXPECT_EQ(glow->startPoint(), (gfx::Point{0.5, 0.5}));
    EXPECT_EQ(glow->endPoint(), (gfx::Point{1, 1}));
    EXPECT_EQ(glow->locations(), (std::vector<double>{0, 0.8}));
    EXPECT_EQ(glow->type(), layers::GradientType::radial);
    EXPECT_EQ(glow->colors(), (std::vector<gfx::Color>{gfx::Color::fromWhite(0.6, 0.5), gfx::Color::clear()}));
    // Layers at the screen's own scale are drawn in its real pixels; at a lower one they would
    // look blurred.
    const double scale = ui::Screen::main()->scale();
    for (const auto& part : {layers[0], layers[1], inner[0], inner[1]}) EXPECT_EQ(part->contentsScale(), scale);

    ASSERT_EQ(button->gestureRecognizers().size(), 1u);
    const auto longPress = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(button->gestureRecognizers().front());
    ASSERT_TRUE(longPress);
    // The limit behind the waits of 0.6 s in the other tests.
    EXPECT_DOUBLE_EQ(longPress->minimumPressDuration(), 0.5);
    EXPECT_EQ(longPress->numberOfTouchesRequired(), 1);
    EXPECT_DOUBLE_EQ(longPress->allowableMovement(), 20);
    // The recogniser must leave the touch with the button. Otherwise recognition would cancel it,
    // and the release that starts the quick countdown would not arrive as a touch end.
    EXPECT_FALSE(longPress->cancelsTouchesInView());

    // Laid out: the ring's oval inset 4 starting at the top centre, the centre's circle inset 8.
    const auto bounds = button->bounds();
    EXPECT_EQ(ring->frame(), bounds);
    EXPECT_EQ(centre->frame(), bounds);
    EXPECT_EQ(glow->frame(), bounds);
    // The mark lies inside the centre, so it fills the centre's bounds, not its frame in the
    // button.
    EXPECT_EQ(button->shotModeInfoLayer()->frame(), centre->bounds());
    // Path bounds are computed from curves, so a tiny rounding difference is allowed.
    const auto near = [](gfx::Rect a, gfx::Rect b) {
        return std::abs(a.origin.x - b.origin.x) < 1e-6 && std::abs(a.origin.y - b.origin.y) < 1e-6 &&
               std::abs(a.size.width - b.size.width) < 1e-6 && std::abs(a.size.height - b.size.height) < 1e-6;
    };
    // On the 88-point button the ring's oval is 80 points across and the centre's circle 72, which
    // leaves 4 points between their outlines.
    EXPECT_TRUE(near(ring->path().bounds(), bounds.insetBy(4, 4)));
    EXPECT_TRUE(near(centre->path().bounds(), bounds.insetBy(8, 8)));
}

// The lines the button writes as its touches end, by how they end.
TEST_F(ShutterButtonTest, TheTouchEndsWriteTheirConsoleLines) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(ShutterButtonTest&)> play;
        // The expected text, line ends included. It is compared character by character, so it
        // repeats the button's wording exactly as it is written.
        const char* lines;
    };
    const std::vector<Case> cases = {
        {"release inside", 1, [](ShutterButtonTest& t) { t.tap(); }, "touchesEnded\n"},
        {"release outside", 1, [](ShutterButtonTest& t) { t.press(); t.release(kOutside); }, "touchesEnded\nTouch ended outside\nno long press\n"},
        {"long press released inside", 1, [](ShutterButtonTest& t) { t.press(); Clock::advance(0.6); t.release(); },
         "Gesture Recognizee Regognizeed\ntouchesEnded\nStart Timer\n"},
        {"long press slid out", 1, [](ShutterButtonTest& t) { t.press(); Clock::advance(0.6); t.release(kOutside); },
         "Gesture Recognizee Regognizeed\ntouchesEnded\nTouch ended outside\nlong pressed\nNot in Timer\n"},
        {"a press stopping a long-press countdown, released inside", 1,
         [](ShutterButtonTest& t) { t.press(); Clock::advance(0.6); t.release(); Clock::advance(1); t.testsupportBegin(); t.tap(); },
         "touchesEnded\nStop Timer\n"},
        {"a press stopping a long-press countdown, slid out", 1,
         [](ShutterButtonTest& t) { t.press(); Clock::advance(0.6); t.release(); Clock::advance(1); t.testsupportBegin(); t.press(); t.release(kOutside); },
         "touchesEnded\nTouch ended outside\nlong pressed\nin Timer\n"},
        {"cancelled", 1, [](ShutterButtonTest& t) { t.press(); t.window->touchCancelled(t.touch); t.touch.reset(); }, "touchesCancelled\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        mode(c.mode);
        // Begun after SetUp, so lines written while the button is built do not count.
        testsupport::LogCapture::begin();
        c.play(*this);
        // Returns the text since the last begin, which for two of the cases is the one in the
        // middle of their play.
        EXPECT_EQ(testsupport::LogCapture::end(), c.lines);
    }
}

// Tablets: a pointer entering lights the centre orange over 0.5 s; leaving gives back the white over 1 s.
TEST_F(ShutterButtonTest, APointerOverTheButtonLightsTheCentre) {
    const auto centre = std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().at(1));
    ASSERT_TRUE(centre);
    // The test calls the pointer callbacks itself, through the interaction's delegate; no pointer
    // is moved.
    ui::PointerInteraction pointer(button);
    pointer.setView(button);
    // The order matters: both cases run on the same button, and the leaving gives back what the
    // entering changed.
    const struct {
        bool enter;
        const char* colour;
        double duration;
    } cases[] = {{true, "Orange", 0.5}, {false, "White", 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        if (c.enter)
            pointer.delegate()->pointerInteractionWillEnter(pointer);
        else
            pointer.delegate()->pointerInteractionWillExit(pointer);
        // The layer holds the new colour at once; the animation only shows the way there.
        EXPECT_EQ(centre->fillColor(), gfx::Color::named(c.colour));
        const auto fade = centre->animationForKey("fillColor");
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->duration, c.duration);
        // Longer than both fades, so the first is over before the pointer leaves.
        Clock::advance(1.5);
    }
}

TEST_F(ShutterButtonTest, BurstReportsThePressWhileTheFingerIsDown) {
    mode(0);
    press();
    EXPECT_TRUE(button->isShutterButtonPressed());
    // Far beyond the long-press limit: holding on must not end the reported press in burst.
    Clock::advance(2);
    EXPECT_TRUE(button->isShutterButtonPressed());
    release();
    EXPECT_FALSE(button->isShutterButtonPressed());
}

// A countdown belongs to the mode it started in: a change of mode (an outside request, the
// drawer) ends it at once without a photo, and the button takes the new mode's next press.
TEST_F(ShutterButtonTest, AModeChangeEndsACountdownWithoutAPhoto) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(ShutterButtonTest&)> start;
        int newMode;
        Calls calls;
    };
    const auto longPress = [](ShutterButtonTest& t) {
        t.press();
        Clock::advance(0.6);
        t.release();
    };
    const std::vector<Case> cases = {
        {"timer 10 s, then burst", 3, [](ShutterButtonTest& t) { t.tap(); }, 0, {"start 10", "cancel"}},
        {"timer 5 s by a trigger, then single shot", 2, [](ShutterButtonTest& t) { t.button->triggerShutter(); }, 1,
         {"start 5", "cancel"}},
        {"long-press countdown, then burst", 1, longPress, 0, {"stopTracking", "start 2", "cancel"}},
        {"the same mode set again runs on", 3, [](ShutterButtonTest& t) { t.tap(); }, 3, {"start 10", "finish"}},
    };
    for (const auto& c : cases) {
        SetUp();
        mode(c.mode);
        c.start(*this);
        // Still within the shortest ring, the 3 s of a long press.
        Clock::advance(2);
        mode(c.newMode);
        Clock::advance(30);
        EXPECT_EQ(controller->calls, c.calls) << c.name;
        // The countdown that ran on has finished, and a tap in its timer mode would start another
        // one and take no photo, so the checks below do not fit it.
        if (c.mode == c.newMode) continue;
        EXPECT_FALSE(button->isTimerRunning()) << c.name;
        // A flag left over from the old countdown could make the next press count as a cancel and
        // cost a photo.
        EXPECT_FALSE(button->longPressActivated()) << c.name;
        // The next press is the new mode's.
        controller->calls.clear();
        tap();
        // Both new modes, burst and single shot, take exactly one photo per tap.
        EXPECT_EQ(controller->calls, Calls{"capture"}) << c.name;
    }
}

TEST_F(ShutterButtonTest, TheFirstPressAfterACancelledLongPressCountdownTakesAPhoto) {
    mode(1);
    press();
    Clock::advance(0.6);
    release();
    Clock::advance(1);
    // The application resigns active.
    button->cancelTimer();
    Clock::advance(1);
    // Both states must be gone before the tap; during a long-press countdown a press cancels and
    // takes no photo.
    EXPECT_FALSE(button->longPressActivated());
    EXPECT_FALSE(button->isTimerRunning());
    // Drops the calls of the countdown and its cancel, so the list shows the tap alone.
    controller->calls.clear();
    tap();
    EXPECT_EQ(controller->calls, Calls{"capture"});
}

TEST_F(ShutterButtonTest, AModeNumberThatNamesNoModeIsTheSingleShot) {
    // One number below the modes, the first one above them (8 is the last) and one far off.
    for (const int stored : {-1, 9, 42}) {
        SetUp();
        mode(stored);
        // The number is not refused when stored; the button reads it as single shot.
        EXPECT_EQ(button->shootingModeNumber(), ShootingMode::singleShot) << stored;
        tap();
        EXPECT_EQ(controller->calls, Calls{"capture"}) << stored;
        captureCompletes();
        EXPECT_TRUE(button->enabled()) << stored;
    }
}

TEST_F(ShutterButtonTest, TriggersFollowTheModeAndAreDroppedWhileDisabled) {
    mode(1);
    button->triggerShutter();
    // Dropped: the first trigger has disabled the button until the capture completes.
    button->triggerShutter();
    EXPECT_EQ(controller->calls, Calls{"capture"});
    captureCompletes();
    button->triggerShutter();
    EXPECT_EQ(controller->calls, (Calls{"capture", "capture"}));

    // Burst takes every trigger at once.
    SetUp();
    mode(0);
    // No completion is played in between, and still none of the three is dropped.
    for (int i = 0; i < 3; ++i) button->triggerShutter();
    EXPECT_EQ(controller->calls, (Calls{"capture", "capture", "capture"}));

    // A touch-started timer takes a trigger once its ring has turned square (0.4 s): it cancels.
    SetUp();
    mode(2);
    tap();
    // Comes at the same moment as the start, before the 0.4 s are over, so it is dropped and does
    // not cancel the countdown.
    button->triggerShutter();
    Clock::advance(0.5);
    // At 0.5 s the button takes triggers again, and this one cancels. The 6 s after it outlast the
    // 5 s ring, so a "finish" would show if the countdown were still alive.
    button->triggerShutter();
    Clock::advance(6);
    EXPECT_EQ(controller->calls, (Calls{"start 5", "fade", "end"}));
}

// A trigger flashes the centre's fill orange and back over 0.2 s. A single shot then hides the mode
// mark and dims the centre while the button takes no touches, until the capture is ready for the
// next; the depth mode keeps its mark shown.
TEST_F(ShutterButtonTest, ATriggerFlashesTheCentreAndDimsItUntilTheCaptureIsReady) {
    // Searches both layers for the fill animation, checks its recipe on the way and returns the
    // layer that carries it, or null when nothing flashes.
    const auto flashed = [&]() -> std::shared_ptr<layers::Layer> {
        for (const auto& layer : button->layer()->sublayers())
            for (const auto& key : layer->animationKeys())
                if (const auto flash = std::dynamic_pointer_cast<const layers::BasicAnimation>(layer->animationForKey(key));
                    flash && flash->keyPath == "fillColor") {
                    EXPECT_EQ(flash->toValue.colorValue(), gfx::Color::named("Orange"));
                    EXPECT_DOUBLE_EQ(flash->duration, 0.2);
                    EXPECT_TRUE(flash->autoreverses);
                    return layer;
                }
        return nullptr;
    };
    mode(1);
    button->triggerShutter();
    const auto centre = flashed();
    ASSERT_TRUE(centre);
    // The opacity is read right after the trigger, while the flash is still to run.
    EXPECT_FLOAT_EQ(centre->opacity(), 0.6f);
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 0);
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_FALSE(button->enabled());
    // Undoes the trigger's dimming and lets the button take the next one.
    button->readyForNextCapture();
    EXPECT_FLOAT_EQ(centre->opacity(), 1);
    EXPECT_TRUE(button->enabled());

    SetUp();
    mode(7);
    button->triggerShutter();
    const auto depthCentre = flashed();
    ASSERT_TRUE(depthCentre);
    EXPECT_FLOAT_EQ(depthCentre->opacity(), 0.6f);
    // The difference from single shot: the centre dims here too, but the mark stays visible.
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 1);
    EXPECT_EQ(controller->calls, Calls{"capture"});
}

// A single shot let go outside the button asks for nothing and gives back what the press took:
// the mark shows again, the centre springs back from 0.9 and the ring is the resting ring.
TEST_F(ShutterButtonTest, ASingleShotLetGoOutsideRestoresTheMarkAndTheRing) {
    mode(1);
    press();
    // Short of the 0.5 s limit, so this is a plain press and no long press has swelled the ring.
    Clock::advance(0.2);
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 0) << "the press hides the mark";
    release(kOutside);
    const auto ring = std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().at(0));
    const auto centre = button->layer()->sublayers().at(1);
    ASSERT_TRUE(ring && centre);
    const auto spring = std::dynamic_pointer_cast<const layers::BasicAnimation>(centre->animationForKey("transform.scale"));
    ASSERT_TRUE(spring) << "the centre springs back";
    // Starts from 0.9, the size the press left the centre at, so there is no jump.
    EXPECT_EQ(spring->fromValue, layers::AnimationValue(0.9));
    EXPECT_EQ(spring->toValue, layers::AnimationValue(1.0));
    EXPECT_DOUBLE_EQ(spring->duration, 0.1);
    // Lets the 0.1 s spring and the ring's return finish before the resting values are checked.
    Clock::advance(0.5);
    EXPECT_TRUE(controller->calls.empty());
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 1);
    EXPECT_EQ(ring->transform(), layers::Transform3D::identity());
    EXPECT_EQ(ring->strokeColor(), gfx::Color::fromHSB(0.583, 0.1, 0.627, 1));
    EXPECT_EQ(ring->lineWidth(), 2);
    EXPECT_TRUE(button->enabled()) << "a trigger is taken again";
}

TEST_F(ShutterButtonTest, OnANotchedPhoneTheModeGoesToTheRightBadge) {
    // Set before the mode changes, because the button asks the controller which place shows the
    // mode.
    controller->notched = true;
    button->shootingModeModel()->set(ShootingMode::livePhoto, true);
    EXPECT_EQ(button->shootingModeNumber(), ShootingMode::livePhoto);
    // The button has taken the new mode, but its own mark stays at single shot: on a notched phone
    // the mode is shown by the badge.
    EXPECT_EQ(button->shotModeInfoLayer()->shootingModeNumber(), ShootingMode::singleShot);
    EXPECT_EQ(controller->calls, Calls{"notch 6"});
    controller->notched = false;
    // Without the notch the mark on the button follows, even though the mode set is the one
    // already stored.
    button->shootingModeModel()->set(ShootingMode::livePhoto, false);
    EXPECT_EQ(button->shotModeInfoLayer()->shootingModeNumber(), ShootingMode::livePhoto);
}

}  // namespace
}  // namespace shutter_button_tests
