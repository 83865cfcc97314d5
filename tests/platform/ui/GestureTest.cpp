// Gesture recognisers fed with synthetic touches through a window.
#include "platform/dispatch/Clock.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gesture_tests {
namespace {

using State = ui::GestureRecognizer::State;
using dispatch::Clock;

// A view that writes down the touch calls it receives.
class TouchLogView : public ui::View {
public:
    using View::View;
    // One entry is added per call, however many touches the call carries, and in order of arrival.
    // Tests compare the whole list, so an extra or missing delivery shows up.
    std::vector<std::string> calls;
    void touchesBegan(const ui::TouchSet&, const ui::Event&) override { calls.push_back("began"); }
    void touchesMoved(const ui::TouchSet&, const ui::Event&) override { calls.push_back("moved"); }
    void touchesEnded(const ui::TouchSet&, const ui::Event&) override { calls.push_back("ended"); }
    void touchesCancelled(const ui::TouchSet&, const ui::Event&) override { calls.push_back("cancelled"); }
};

// Answers each question of a recogniser from a plain field that a test can change between
// gestures. The defaults let touches in and gestures begin, but refuse simultaneous recognition.
class Delegate : public ui::GestureRecognizerDelegate {
public:
    bool shouldBegin = true;
    bool simultaneous = false;
    bool receive = true;
    // Held weakly, so the delegate does not keep the recogniser alive. While it is empty, lock()
    // gives null, which matches no recogniser, and no failure is required.
    std::weak_ptr<ui::GestureRecognizer> mustFail;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return shouldBegin; }
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return simultaneous;
    }
    bool shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch&) override { return receive; }
    bool shouldRequireFailureOf(ui::GestureRecognizer&, ui::GestureRecognizer& other) override {
        return mustFail.lock().get() == &other;
    }
};

// The states a recogniser reported to its action, as letters: b(egan), c(hanged), e(nded),
// x (cancelled).
std::string letter(State s) {
    // Possible and failed are not expected to reach an action. They would come out as "?" and
    // spoil the compared log.
    switch (s) {
        case State::began: return "b";
        case State::changed: return "c";
        case State::ended: return "e";
        case State::cancelled: return "x";
        default: return "?";
    }
}

// Sends synthetic touches through a window to a view that covers 100 to 300 on both axes, so the
// points in the tests are window points and the view's own are 100 less. Recognisers attached to
// the view write a letter per action into a string, and time passes when a test advances the
// clock.
class GestureTest : public ::testing::Test {
public:
    // Tests that loop over cases call this again, which replaces the window and view so that no
    // recogniser or recorded call carries over to the next case.
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        view = std::make_shared<TouchLogView>(gfx::Rect{100, 100, 200, 200});
        window->addSubview(view);
    }

    // The action keeps a reference to the log, so the string must outlive any gesture the
    // recogniser can still report. A recogniser that fails writes nothing, which is why an empty
    // log stands for "not recognised".
    template <typename R>
    std::shared_ptr<R> attach(std::string& log) {
        auto r = std::make_shared<R>([&log](ui::GestureRecognizer& g) { log += letter(g.state()); });
        view->addGestureRecognizer(r);
        return r;
    }

    // These helpers are public because the case tables call them from lambdas through a
    // GestureTest reference, where protected access would not compile.
    std::shared_ptr<ui::Touch> down(gfx::Point p) { return window->touchBegan(p); }
    void move(const std::shared_ptr<ui::Touch>& t, gfx::Point p) { window->touchMoved(p, t); }
    void up(const std::shared_ptr<ui::Touch>& t, gfx::Point p) { window->touchEnded(p, t); }
    void tap(gfx::Point p) {
        auto t = down(p);
        up(t, p);
    }
    // Two fingers moving together, in one event.
    void moveBoth(const std::shared_ptr<ui::Touch>& a, gfx::Point pa, const std::shared_ptr<ui::Touch>& b,
                  gfx::Point pb) {
        // Both touches get their new positions before the one send. Two separate moves would let a
        // recogniser see one finger moved and the other not, with a wrong centre and distance in
        // between.
        a->update(pa, ui::TouchPhase::moved);
        b->update(pb, ui::TouchPhase::moved);
        window->sendTouches({a, b});
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TouchLogView> view;
};

TEST_F(GestureTest, StateRawValues) {
    EXPECT_EQ(static_cast<int>(State::recognized), 3);
    EXPECT_EQ(ui::GestureRecognizer::stateFromRaw(5), State::failed);
    EXPECT_EQ(ui::GestureRecognizer::stateFromRaw(0), State::possible);
    // Raw values run from 0 to 5; anything outside gives an empty result.
    EXPECT_FALSE(ui::GestureRecognizer::stateFromRaw(6));
    EXPECT_FALSE(ui::GestureRecognizer::stateFromRaw(-1));
}

TEST_F(GestureTest, TapRecognitionFromTouchSequences) {
    struct Case {
        const char* name;
        int taps;
        int fingers;
        std::function<void(GestureTest&)> play;
        bool recognised;
    };
    const std::vector<Case> cases = {
        {"single tap", 1, 1, [](GestureTest& t) { t.tap({150, 150}); }, true},
        {"small wobble", 1, 1,
         [](GestureTest& t) {
             auto a = t.down({150, 150});
             // The offset of 6 and 4 points is about 7.2 in length, which a tap still tolerates.
             t.move(a, {156, 154});
             t.up(a, {156, 154});
         },
         true},
        {"moved too far", 1, 1,
         [](GestureTest& t) {
             auto a = t.down({150, 150});
             // Twenty points is too far. The lift returns to the starting point, so it is the path
             // that makes the tap fail, not the distance between first and last point.
             t.move(a, {170, 150});
             t.up(a, {150, 150});
         },
         false},
        {"double tap", 2, 1,
         [](GestureTest& t) {
             t.tap({150, 150});
             Clock::advance(0.2);
             t.tap({152, 151});
         },
         true},
        {"second tap too late", 2, 1,
         [](GestureTest& t) {
             t.tap({150, 150});
             // A gap of 0.5 s is too long, while 0.2 s in the case above is accepted.
             Clock::advance(0.5);
             t.tap({150, 150});
         },
         false},
        {"second tap too far away", 2, 1,
         [](GestureTest& t) {
             t.tap({120, 120});
             Clock::advance(0.1);
             // The taps are 130 points apart on each axis; in the accepted double tap they differ
             // by 2 and 1.
             t.tap({250, 250});
         },
         false},
        {"one finger for a two-finger tap", 1, 2, [](GestureTest& t) { t.tap({150, 150}); }, false},
        {"two-finger tap", 1, 2,
         [](GestureTest& t) {
             // The fingers land and lift in separate events, so a two-finger tap does not need
             // them to arrive together.
             auto a = t.down({140, 150});
             auto b = t.down({180, 150});
             t.up(a, {140, 150});
             t.up(b, {180, 150});
         },
         true},
        {"two fingers for a one-finger tap", 1, 1,
         [](GestureTest& t) {
             auto a = t.down({140, 150});
             auto b = t.down({180, 150});
             t.up(a, {140, 150});
             t.up(b, {180, 150});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh view, the recognisers of earlier cases would also receive this case's
        // touches.
        SetUp();
        std::string log;
        auto tap = attach<ui::TapGestureRecognizer>(log);
        tap->setNumberOfTapsRequired(c.taps);
        tap->setNumberOfTouchesRequired(c.fingers);
        c.play(*this);
        // Lets a half-finished double tap run out of time. Until then the recogniser still waits
        // for the next tap and its state would not be back at possible.
        Clock::advance(1);
        EXPECT_EQ(log, c.recognised ? "e" : "");
        EXPECT_EQ(tap->state(), State::possible) << "reset after the gesture";
    }
}

TEST_F(GestureTest, TapReportsWhereItHappenedInTheViewsCoordinates) {
    // Starting values that the tap cannot produce, so an action that never ran is noticed.
    gfx::Point where{-1, -1};
    int touches = 0;
    auto tap = std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer& g) {
        where = g.location(view.get());
        touches = g.numberOfTouches();
    });
    view->addGestureRecognizer(tap);
    tap->setEnabled(true);
    // The local recogniser hides the helper of the same name, hence the explicit this.
    this->tap({130, 170});
    // The view's origin is at (100, 100), so window point (130, 170) becomes (30, 70).
    EXPECT_EQ(where, (gfx::Point{30, 70}));
    EXPECT_EQ(touches, 1);
    // The count was 1 inside the action and is 0 after the reset, so an action has to read such
    // values while it runs.
    EXPECT_EQ(tap->numberOfTouches(), 0);
}

TEST_F(GestureTest, PanTracksTranslationAndVelocity) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto a = down({150, 150});
    Clock::advance(0.01);
    // Five points are not enough to begin; the 15 reached by the next move are.
    move(a, {155, 150});
    EXPECT_EQ(log, "") << "within the hysteresis";
    Clock::advance(0.01);
    move(a, {165, 150});
    EXPECT_EQ(log, "b");
    // Measured from touch-down, 165 - 150 = 15. The points spent before the pan began are
    // included, not dropped.
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{15, 0}));
    Clock::advance(0.05);
    move(a, {215, 170});
    EXPECT_EQ(log, "bc");
    EXPECT_EQ(pan->translation(view.get()), (gfx::Point{65, 20}));
    const gfx::Point v = pan->velocity(nullptr);
    EXPECT_GT(v.x, 500);  // 60 points in 0.06 s
    EXPECT_GT(v.x, v.y);

    // Setting the translation makes the current position the new reference: the next move from 215
    // to 220 reads 5, not 70.
    pan->setTranslation({0, 0}, view.get());
    Clock::advance(0.01);
    move(a, {220, 170});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{5, 0}));
    // The finger lifts where it already was, after half a second of rest, so the earlier movement
    // must no longer count towards the speed.
    Clock::advance(0.5);
    up(a, {220, 170});
    // The two moves after the beginning give the two changes. Setting the translation ran no
    // action.
    EXPECT_EQ(log, "bcce");
    EXPECT_EQ(pan->velocity(nullptr), (gfx::Point{0, 0})) << "the finger rested before lifting";
}

// Touches delivered late (after a slow frame) carry the times they happened at: the speed is the
// finger's, not the frame's.
TEST_F(GestureTest, PanVelocityReadsTheTimesLateTouchesCarry) {
    double speed = -1;
    // The speed is read in the action at the end of the gesture, before the recogniser resets.
    auto pan = std::make_shared<ui::PanGestureRecognizer>([&speed](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureRecognizer::State::ended)
            speed = static_cast<ui::PanGestureRecognizer&>(g).velocity(nullptr).x;
    });
    view->addGestureRecognizer(pan);
    // Taken before the clock moves on, so that the moves below can carry times 0.025 and 0.05 s
    // after touch-down although they arrive 0.5 s after it.
    const double start = Clock::now();
    auto a = down({150, 150});
    Clock::advance(0.5);
    window->touchMoved({175, 150}, a, start + 0.025);
    window->touchMoved({200, 150}, a, start + 0.05);
    window->touchEnded({200, 150}, a, start + 0.05);
    EXPECT_NEAR(speed, 1000, 1);  // 50 points in 0.05 s
    // Stamped when they arrive, the same moves come at one instant, with no speed to read: a
    // flick delivered after a slow frame would not glide.
    auto b = down({150, 150});
    // The clock stands still between the calls below, so both moves and the lift get the same
    // time.
    Clock::advance(0.5);
    move(b, {175, 150});
    move(b, {200, 150});
    up(b, {200, 150});
    EXPECT_EQ(speed, 0);
}

TEST_F(GestureTest, PanTranslationFollowsAScaledView) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    // Each point of the view now covers two window points, so a move of 40 in the window is 20 in
    // the view.
    view->setTransform(gfx::AffineTransform::scaling(2, 2));
    auto a = down({200, 200});
    move(a, {240, 200});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{40, 0}));
    EXPECT_EQ(pan->translation(view.get()), (gfx::Point{20, 0}));
    // The value is given in the view's points and converted on the way in: 5 there reads as 10
    // without a view.
    pan->setTranslation({5, 0}, view.get());
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{10, 0}));
    up(a, {240, 200});
}

TEST_F(GestureTest, PanTouchCountLimits) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    pan->setMaximumNumberOfTouches(1);
    auto a = down({150, 150});
    auto b = down({200, 150});
    // Both fingers move 30 points, twice what begins a one-finger pan elsewhere, so it is the
    // number of fingers that holds this one back.
    moveBoth(a, {180, 150}, b, {230, 150});
    up(a, {180, 150});
    up(b, {230, 150});
    EXPECT_EQ(log, "") << "two fingers on a one-finger pan";

    // The maximum is raised before the minimum, so the minimum is at no moment above it. No finger
    // is down while the limits change.
    pan->setMaximumNumberOfTouches(2);
    pan->setMinimumNumberOfTouches(2);
    a = down({150, 150});
    move(a, {190, 150});
    EXPECT_EQ(log, "") << "one finger on a two-finger pan";
    b = down({200, 150});
    moveBoth(a, {200, 150}, b, {210, 150});
    EXPECT_EQ(log, "b");
    // One of two fingers lifts, which leaves fewer than the minimum of 2, and the pan ends without
    // waiting for the other.
    up(a, {200, 150});
    EXPECT_EQ(log, "be") << "fewer fingers than the minimum end it";
    up(b, {210, 150});
}

TEST_F(GestureTest, PanFingerJoiningDoesNotJump) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto a = down({150, 150});
    move(a, {170, 150});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{20, 0}));
    // The centre of the touches jumps from (170, 150) to (210, 200), yet the translation has to
    // stay at 20.
    auto b = down({250, 250});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{20, 0}));
    // Both fingers move 10 to the right, so the centre does too, and 20 becomes 30.
    moveBoth(a, {180, 150}, b, {260, 250});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{30, 0}));
    // The centre falls back from (220, 200) to (180, 150) when this finger leaves, and again the
    // translation must not follow.
    up(b, {260, 250});
    EXPECT_EQ(pan->translation(nullptr), (gfx::Point{30, 0}));
    up(a, {180, 150});
    // The single change is the common move; a finger joining or leaving reported none.
    EXPECT_EQ(log, "bce");
}

TEST_F(GestureTest, LongPressRunsOnTheDispatchClock) {
    std::string log;
    auto press = attach<ui::LongPressGestureRecognizer>(log);
    auto a = down({150, 150});
    Clock::advance(0.49);
    EXPECT_EQ(log, "");
    // The clock passes 0.5 s after touch-down here. No touch event arrives, so the beginning comes
    // from the timer alone.
    Clock::advance(0.02);
    EXPECT_EQ(log, "b");
    move(a, {250, 250});
    EXPECT_EQ(log, "bc") << "no movement limit once begun";
    up(a, {250, 250});
    EXPECT_EQ(log, "bce");

    struct Case {
        const char* name;
        std::function<void(GestureTest&)> play;
    };
    const std::vector<Case> failures = {
        {"lifted early",
         [](GestureTest& t) {
             auto f = t.down({150, 150});
             Clock::advance(0.3);
             t.up(f, {150, 150});
         }},
        {"moved too far first",
         [](GestureTest& t) {
             auto f = t.down({150, 150});
             Clock::advance(0.2);
             // Fifteen points are beyond the default allowance. The press is held 0.7 s in all, so
             // it is not the time that is missing.
             t.move(f, {150, 165});
             Clock::advance(0.5);
             t.up(f, {150, 165});
         }},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.play(*this);
        // Gives a timer left running after the failure the chance to fire, which would show in the
        // log.
        Clock::advance(1);
        EXPECT_EQ(log, "");
    }

    log.clear();
    // The same 15 points that failed above now lie within the allowance.
    press->setAllowableMovement(20);
    a = down({150, 150});
    move(a, {150, 165});
    Clock::advance(0.6);
    EXPECT_EQ(log, "b") << "within a wider allowance";
    up(a, {150, 165});

    log.clear();
    // The clock is not advanced before the check, so the press has to begin during touch-down
    // itself.
    press->setMinimumPressDuration(0);
    a = down({150, 150});
    EXPECT_EQ(log, "b") << "a press of no duration begins at touch-down";
    up(a, {150, 150});
    EXPECT_EQ(log, "be");
}

TEST_F(GestureTest, PinchScaleAndVelocity) {
    std::string log;
    double scaleAtEnd = 0;
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>([&](ui::GestureRecognizer& g) {
        log += letter(g.state());
        if (g.state() == State::ended) scaleAtEnd = static_cast<ui::PinchGestureRecognizer&>(g).scale();
    });
    view->addGestureRecognizer(pinch);
    auto a = down({180, 200});
    auto b = down({220, 200});  // 40 apart
    Clock::advance(0.05);
    moveBoth(a, {178, 200}, b, {222, 200});
    EXPECT_EQ(log, "") << "4 points of change";
    Clock::advance(0.05);
    // The scale compares with the distance at touch-down: 60 / 40 = 1.5. The small change before
    // the pinch began is included.
    moveBoth(a, {170, 200}, b, {230, 200});
    EXPECT_EQ(log, "b");
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
    Clock::advance(0.05);
    // The distance is now 80, so the scale is 80 / 40 = 2, a step of 0.5 since the last move.
    moveBoth(a, {160, 200}, b, {240, 200});
    EXPECT_DOUBLE_EQ(pinch->scale(), 2.0);
    EXPECT_GT(pinch->velocity(), 5) << "0.5 of scale in 0.05 s";
    // Makes the current distance of 80 the new reference for scale 1, so the next distance of 120
    // reads 120 / 80 = 1.5 and not 3.
    pinch->setScale(1);
    moveBoth(a, {140, 200}, b, {260, 200});
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.5);
    // One lifted finger ends the pinch. The action still sees the last scale, since the reset
    // waits for the second finger.
    up(a, {140, 200});
    EXPECT_EQ(log, "bcce");
    EXPECT_DOUBLE_EQ(scaleAtEnd, 1.5);
    up(b, {260, 200});
    EXPECT_DOUBLE_EQ(pinch->scale(), 1.0) << "reset once every finger lifted";
}

TEST_F(GestureTest, DisablingMidGestureCancelsIt) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto a = down({150, 150});
    move(a, {190, 150});
    EXPECT_EQ(log, "b");
    // The cancellation reaches the action during this call, and the state is back at possible when
    // it returns.
    pan->setEnabled(false);
    EXPECT_EQ(log, "bx");
    EXPECT_EQ(pan->state(), State::possible);
    move(a, {200, 150});
    pan->setEnabled(true);
    // The finger is still down and has moved 40 points since the pan was disabled, enough to begin
    // if the pan took the touch up again.
    move(a, {230, 150});
    up(a, {230, 150});
    EXPECT_EQ(log, "bx") << "the touch of the cancelled gesture is not taken up again";

    auto b = down({150, 150});
    move(b, {190, 150});
    up(b, {190, 150});
    EXPECT_EQ(log, "bxbe") << "a new touch is recognised again";

    // Still possible when disabled: it fails quietly; a press then does not begin.
    log.clear();
    auto press = attach<ui::LongPressGestureRecognizer>(log);
    // The press writes to the same log, so the pan is switched off to keep its letters out.
    pan->setEnabled(false);
    auto c = down({150, 150});
    Clock::advance(0.2);
    // Switching off and on again 0.2 s into the press must drop both the touch and its timer: the
    // finger stays down for 0.7 s in all, and nothing may begin.
    press->setEnabled(false);
    press->setEnabled(true);
    Clock::advance(0.5);
    up(c, {150, 150});
    EXPECT_EQ(log, "");
}

TEST_F(GestureTest, SingleTapWaitsForDoubleTapToFail) {
    std::string singles, doubles;
    auto single = attach<ui::TapGestureRecognizer>(singles);
    auto twice = attach<ui::TapGestureRecognizer>(doubles);
    twice->setNumberOfTapsRequired(2);
    // The single tap reports once the double tap has failed, and fails itself if the double tap
    // succeeds.
    single->require(twice);

    tap({150, 150});
    EXPECT_EQ(singles, "") << "held back while a second tap may come";
    Clock::advance(0.3);
    EXPECT_EQ(singles, "");
    // The wait ends between 0.3 and 0.4 s after the first tap, when the double tap gives up.
    Clock::advance(0.1);
    EXPECT_EQ(singles, "e");
    EXPECT_EQ(doubles, "");

    singles.clear();
    tap({150, 150});
    Clock::advance(0.1);
    tap({150, 150});
    // A single tap merely delayed, not failed, would report within this second.
    Clock::advance(1);
    EXPECT_EQ(doubles, "e");
    EXPECT_EQ(singles, "") << "the double tap made the single tap fail";

    // The same through the delegate.
    singles.clear();
    doubles.clear();
    auto delegate = std::make_shared<Delegate>();
    auto single2 = attach<ui::TapGestureRecognizer>(singles);
    // The first single tap writes to the same string, so its letter would be mistaken for one from
    // the new recogniser.
    view->removeGestureRecognizer(single);
    delegate->mustFail = twice;
    // The recogniser does not keep its delegate alive; the local pointer does that for the rest of
    // the test.
    single2->setDelegate(delegate);
    tap({150, 150});
    EXPECT_EQ(singles, "");
    Clock::advance(0.5);
    EXPECT_EQ(singles, "e");
}

TEST_F(GestureTest, OneRecognisedGestureExcludesTheOthersUnlessAllowed) {
    std::string taps, presses;
    auto tapRecognizer = attach<ui::TapGestureRecognizer>(taps);
    auto press = attach<ui::LongPressGestureRecognizer>(presses);

    tap({150, 150});
    Clock::advance(1);
    EXPECT_EQ(taps, "e");
    EXPECT_EQ(presses, "");

    taps.clear();
    auto a = down({150, 150});
    // The press begins at 0.5 s, while the finger is still down, so the tap has already lost when
    // the finger lifts.
    Clock::advance(0.6);
    up(a, {150, 150});
    EXPECT_EQ(presses, "be");
    EXPECT_EQ(taps, "") << "the press made the tap fail";

    // A pan and a pinch on the same fingers: the first to begin wins, unless the delegate lets
    // both run.
    view->removeGestureRecognizer(tapRecognizer);
    view->removeGestureRecognizer(press);
    std::string pans, pinches;
    // Both recognisers would begin on the same move below. The pan is attached first, and it is
    // the pan that wins when the two may not run together.
    auto pan = attach<ui::PanGestureRecognizer>(pans);
    auto pinch = attach<ui::PinchGestureRecognizer>(pinches);
    for (bool simultaneous : {false, true}) {
        SCOPED_TRACE(simultaneous);
        pans.clear();
        pinches.clear();
        auto delegate = std::make_shared<Delegate>();
        delegate->simultaneous = simultaneous;
        // The pan has no delegate; one consent, given by the pinch's delegate, is enough for both
        // to run.
        pinch->setDelegate(delegate);
        auto f = down({180, 200});
        auto g = down({220, 200});
        // The centre goes from (200, 200) to (200, 220) and the distance from 40 to 80, so this
        // one event satisfies the pan and the pinch alike.
        moveBoth(f, {160, 220}, g, {240, 220});  // both move down 20 and apart 40
        moveBoth(f, {150, 230}, g, {250, 230});
        up(f, {150, 230});
        up(g, {250, 230});
        EXPECT_EQ(pans, "bce");
        EXPECT_EQ(pinches, simultaneous ? "bce" : "");
    }
}

TEST_F(GestureTest, DelegateGatesBeginningAndTouches) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto delegate = std::make_shared<Delegate>();
    pan->setDelegate(delegate);

    delegate->shouldBegin = false;
    auto a = down({150, 150});
    move(a, {200, 150});
    up(a, {200, 150});
    EXPECT_EQ(log, "");
    // A pan refused permission to begin cancels nothing, so the view receives the complete touch.
    EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "moved", "ended"}));

    delegate->shouldBegin = true;
    delegate->receive = false;
    a = down({150, 150});
    move(a, {200, 150});
    up(a, {200, 150});
    EXPECT_EQ(log, "");

    // The delegate is held weakly.
    delegate->receive = true;
    // Drops the last owner while the recogniser still refers to the delegate.
    delegate.reset();
    EXPECT_EQ(pan->delegate(), nullptr);
    a = down({150, 150});
    move(a, {200, 150});
    up(a, {200, 150});
    // Without a delegate the pan takes the touch and begins unasked.
    EXPECT_EQ(log, "be");
}

TEST_F(GestureTest, RecognisingCancelsTheViewsTouchesWhenAsked) {
    for (bool cancels : {true, false}) {
        SCOPED_TRACE(cancels);
        // A new view starts with an empty list of calls, so each setting is compared on its own.
        SetUp();
        std::string log;
        auto pan = attach<ui::PanGestureRecognizer>(log);
        pan->setCancelsTouchesInView(cancels);
        auto a = down({150, 150});
        // Still within the hysteresis, so the view receives this move under both settings.
        move(a, {155, 150});
        // The pan begins here. With cancelling on, the view gets a cancellation in place of this
        // move and hears nothing more of the touch.
        move(a, {190, 150});
        move(a, {200, 150});
        up(a, {200, 150});
        EXPECT_EQ(log, "bce");
        if (cancels) EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "moved", "cancelled"}));
        else EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "moved", "moved", "moved", "ended"}));
    }
}

TEST_F(GestureTest, LiftHeldBackWhileADoubleTapMayFollow) {
    for (bool delays : {true, false}) {
        SCOPED_TRACE(delays);
        SetUp();
        std::string log;
        auto twice = attach<ui::TapGestureRecognizer>(log);
        twice->setNumberOfTapsRequired(2);
        twice->setDelaysTouchesEnded(delays);
        tap({150, 150});
        // The lift has happened, but the view is not told of it while a second tap may still come.
        if (delays) EXPECT_EQ(view->calls, (std::vector<std::string>{"began"}));
        else EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "ended"}));
        // Long enough for the double tap to give up, which releases the held lift.
        Clock::advance(0.5);
        EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "ended"})) << "delivered once it failed";

        view->calls.clear();
        tap({150, 150});
        Clock::advance(0.1);
        tap({150, 150});
        // The lone tap in the first half reported nothing, so the one letter belongs to this pair.
        EXPECT_EQ(log, "e");
        // Recognised: the first lift, if held, and the second touch are cancelled for the view.
        if (delays) EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "began", "cancelled", "cancelled"}));
        else EXPECT_EQ(view->calls, (std::vector<std::string>{"began", "ended", "began", "cancelled"}));
    }
}

TEST_F(GestureTest, RemovedFromItsViewMidGesture) {
    std::string log;
    auto pan = attach<ui::PanGestureRecognizer>(log);
    auto a = down({150, 150});
    move(a, {190, 150});
    // Removal cancels a running gesture at once. The local pointer keeps the recogniser alive so
    // that it can still be questioned.
    view->removeGestureRecognizer(pan);
    EXPECT_EQ(log, "bx");
    EXPECT_EQ(pan->view(), nullptr);
    // The finger lifts after the removal and must not add an end to a gesture already reported as
    // cancelled.
    up(a, {190, 150});
    EXPECT_EQ(log, "bx");
}

}  // namespace
}  // namespace gesture_tests
