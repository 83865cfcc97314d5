// The shutter's touch state machine: what presses, releases, long presses, triggers and cancels
// ask of the camera controller in each shooting mode, with the countdown ring as the clock.
#include "camera_screen/FileFormatModel.h"
#include "camera_screen/ShootingModeModel.h"
#include "camera_screen/ShutterButton.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shutter_button_tests {
namespace {

using dispatch::Clock;

// Writes down what the button asks, and shows a countdown label from a start to an end.
class Controller : public ShutterButtonDelegate {
public:
    std::vector<std::string> calls;
    bool labelShown = false;
    void capturePhoto() override { calls.push_back("capture"); }
    void startSelfTimer(int duration) override {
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
    bool notched = false;
    void setRightNotchIcon(ShootingMode mode, bool) override {
        calls.push_back("notch " + std::to_string(shooting_mode::rawValue(mode)));
    }
};

using Calls = std::vector<std::string>;

class ShutterButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        button = ShutterButton::make();
        button->setFrame({100, 100, 88, 88});
        window->addSubview(button);
        controller = std::make_shared<Controller>();
        button->setDelegate(controller);
        window->layoutIfNeeded();
        Clock::advance(0);
    }
    // The mode of a stored number, as it is, whether or not it names a mode.
    void mode(int number) { button->shootingModeModel()->set(static_cast<ShootingMode>(number), false); }
    void press() { touch = window->touchBegan(kInside); }
    void release(gfx::Point at = kInside) {
        if (at.x != kInside.x || at.y != kInside.y) window->touchMoved(at, touch);
        window->touchEnded(at, touch);
        touch.reset();
    }
    void tap() {
        press();
        release();
    }
    // The capture side's completion after a non-burst capture.
    void captureCompletes() {
        button->setEnabled(true);
        button->setUserInteractionEnabled(true);
    }

    static constexpr gfx::Point kInside{144, 144};
    static constexpr gfx::Point kOutside{144, 300};
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ShutterButton> button;
    std::shared_ptr<Controller> controller;
    std::shared_ptr<ui::Touch> touch;
};

TEST_F(ShutterButtonTest, PressAndReleaseByShootingMode) {
    struct Case {
        const char* name;
        int mode;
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
             t.tap();
             Clock::advance(2);
             t.tap();
             Clock::advance(10);
         },
         {"start 10", "fade", "end"}},
        {"timer released outside goes on", 2,
         [](ShutterButtonTest& t) {
             t.tap();
             Clock::advance(1);
             t.press();
             t.release(kOutside);
             Clock::advance(5);
         },
         {"start 5", "finish"}},
        {"long press in single shot: countdown of 2 on a 3 s ring", 1,
         [](ShutterButtonTest& t) {
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(2.9);
             t.controller->calls.push_back("|");
             Clock::advance(0.2);
         },
         {"stopTracking", "start 2", "|", "remove", "capture"}},
        {"long press released outside starts nothing", 5,
         [](ShutterButtonTest& t) {
             t.press();
             Clock::advance(0.6);
             t.release(kOutside);
             Clock::advance(4);
         },
         {"stopTracking"}},
        {"long press in burst is a plain press", 0,
         [](ShutterButtonTest& t) {
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(4);
         },
         {"capture"}},
        {"long press in a timer mode is a plain press", 2,
         [](ShutterButtonTest& t) {
             t.press();
             Clock::advance(0.6);
             t.release();
             Clock::advance(5.2);
         },
         {"start 5", "finish"}},
        {"a press during a long-press countdown cancels it and takes no photo", 1,
         [](ShutterButtonTest& t) {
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
        EXPECT_FALSE(button->isShutterButtonPressed()) << c.name;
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
        double width;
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
             Clock::advance(5.5);
         },
         2, {}, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        mode(c.mode);
        c.play(*this);
        const auto ring = std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().front());
        ASSERT_TRUE(ring) << c.name;
        EXPECT_EQ(ring->lineWidth(), c.width) << c.name;
        EXPECT_EQ(ring->lineDashPattern(), c.dashes) << c.name;
        const auto drain = ring->animationForKey("strokeEnd");
        if (c.drain > 0) {
            ASSERT_TRUE(drain) << c.name;
            EXPECT_EQ(drain->duration, c.drain) << c.name;
        } else {
            EXPECT_TRUE(!drain || drain->duration <= 0.2) << c.name << ": at most the refill is left";
        }
    }
}

TEST_F(ShutterButtonTest, BurstReportsThePressWhileTheFingerIsDown) {
    mode(0);
    press();
    EXPECT_TRUE(button->isShutterButtonPressed());
    Clock::advance(2);
    EXPECT_TRUE(button->isShutterButtonPressed());
    release();
    EXPECT_FALSE(button->isShutterButtonPressed());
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
    EXPECT_FALSE(button->longPressActivated());
    EXPECT_FALSE(button->isTimerRunning());
    controller->calls.clear();
    tap();
    EXPECT_EQ(controller->calls, Calls{"capture"});
}

TEST_F(ShutterButtonTest, AModeNumberThatNamesNoModeIsTheSingleShot) {
    for (const int stored : {-1, 9, 42}) {
        SetUp();
        mode(stored);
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
    button->triggerShutter();
    EXPECT_EQ(controller->calls, Calls{"capture"});
    captureCompletes();
    button->triggerShutter();
    EXPECT_EQ(controller->calls, (Calls{"capture", "capture"}));

    // Burst takes every trigger at once.
    SetUp();
    mode(0);
    for (int i = 0; i < 3; ++i) button->triggerShutter();
    EXPECT_EQ(controller->calls, (Calls{"capture", "capture", "capture"}));

    // A touch-started timer takes a trigger once its ring has turned square (0.4 s): it cancels.
    SetUp();
    mode(2);
    tap();
    button->triggerShutter();
    Clock::advance(0.5);
    button->triggerShutter();
    Clock::advance(6);
    EXPECT_EQ(controller->calls, (Calls{"start 5", "fade", "end"}));
}

// A trigger flashes the centre's fill orange and back over 0.2 s. A single shot then hides the mode
// mark and dims the centre while the button takes no touches, until the capture is ready for the
// next; the depth mode keeps its mark shown.
TEST_F(ShutterButtonTest, ATriggerFlashesTheCentreAndDimsItUntilTheCaptureIsReady) {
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
    EXPECT_FLOAT_EQ(centre->opacity(), 0.6f);
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 0);
    EXPECT_FALSE(button->isUserInteractionEnabled());
    EXPECT_FALSE(button->enabled());
    button->readyForNextCapture();
    EXPECT_FLOAT_EQ(centre->opacity(), 1);
    EXPECT_TRUE(button->enabled());

    SetUp();
    mode(7);
    button->triggerShutter();
    const auto depthCentre = flashed();
    ASSERT_TRUE(depthCentre);
    EXPECT_FLOAT_EQ(depthCentre->opacity(), 0.6f);
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 1);
    EXPECT_EQ(controller->calls, Calls{"capture"});
}

// A single shot let go outside the button asks for nothing and gives back what the press took:
// the mark shows again, the centre springs back from 0.9 and the ring is the resting ring.
TEST_F(ShutterButtonTest, ASingleShotLetGoOutsideRestoresTheMarkAndTheRing) {
    mode(1);
    press();
    Clock::advance(0.2);
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 0) << "the press hides the mark";
    release(kOutside);
    const auto ring = std::dynamic_pointer_cast<layers::ShapeLayer>(button->layer()->sublayers().at(0));
    const auto centre = button->layer()->sublayers().at(1);
    ASSERT_TRUE(ring && centre);
    const auto spring = std::dynamic_pointer_cast<const layers::BasicAnimation>(centre->animationForKey("transform.scale"));
    ASSERT_TRUE(spring) << "the centre springs back";
    EXPECT_EQ(spring->fromValue, layers::AnimationValue(0.9));
    EXPECT_EQ(spring->toValue, layers::AnimationValue(1.0));
    EXPECT_DOUBLE_EQ(spring->duration, 0.1);
    Clock::advance(0.5);
    EXPECT_TRUE(controller->calls.empty());
    EXPECT_FLOAT_EQ(button->shotModeInfoLayer()->opacity(), 1);
    EXPECT_EQ(ring->transform(), layers::Transform3D::identity());
    EXPECT_EQ(ring->strokeColor(), gfx::Color::fromHSB(0.583, 0.1, 0.627, 1));
    EXPECT_EQ(ring->lineWidth(), 2);
    EXPECT_TRUE(button->enabled()) << "a trigger is taken again";
}

TEST_F(ShutterButtonTest, OnANotchedPhoneTheModeGoesToTheRightBadge) {
    controller->notched = true;
    button->shootingModeModel()->set(ShootingMode::livePhoto, true);
    EXPECT_EQ(button->shootingModeNumber(), ShootingMode::livePhoto);
    EXPECT_EQ(button->shotModeInfoLayer()->shootingModeNumber(), ShootingMode::singleShot);
    EXPECT_EQ(controller->calls, Calls{"notch 6"});
    controller->notched = false;
    button->shootingModeModel()->set(ShootingMode::livePhoto, false);
    EXPECT_EQ(button->shotModeInfoLayer()->shootingModeNumber(), ShootingMode::livePhoto);
}

}  // namespace
}  // namespace shutter_button_tests
