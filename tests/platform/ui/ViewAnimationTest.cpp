// View animations: changes inside a block become layer animations from what is on screen; the
// completion tells whether every one ran to its end.
#include "platform/dispatch/Clock.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace view_animation_tests {

using namespace ui;
using dispatch::Clock;
using layers::AnimationValue;

namespace {

// The view starts black, opaque and centered at 50, 50, and the expected values in the tests are
// worked out from there. Tests that loop over cases call SetUp again for each case, to start from
// a new view with no animation left on it.
class ViewAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetShared();
        Screen::reset();
        view = View::make({0, 0, 100, 100});
        view->setBackgroundColor(gfx::Color(0, 0, 0));
        // Ends the turn in which the view was set up, before a test starts its own changes.
        Clock::advance(0);
    }

    // Reads the presentation layer, which holds the value on screen at the current clock time; the
    // layer itself already holds the final value.
    AnimationValue shown(const char* keyPath) const { return view->layer()->presentation()->valueForKeyPath(keyPath); }

    // Records completions as they arrive.
    std::function<void(bool)> record(std::vector<bool>& into) {
        // The vector is held by reference, so it must live until the completion has run. The
        // looping tests declare it inside the loop and advance the clock past the completion
        // before the case ends.
        return [&into](bool finished) { into.push_back(finished); };
    }

    std::shared_ptr<View> view;
};

}  // namespace

// Each linear case expects start plus a quarter of the way: opacity 1 to 0 gives 0.75, x 50 to 250
// gives 100, width 100 to 300 gives 150, scale 1 to 3 gives 1.5.
TEST_F(ViewAnimationTest, PresentationAtAQuarterOfTheDuration) {
    struct Case {
        const char* name;
        ViewAnimationOptions curve;
        std::function<void(View&)> change;
        const char* keyPath;
        AnimationValue atQuarter;
        AnimationValue model;
    };
    // Taken from the timing function itself, so the eased case checks that the option picks this
    // curve, not the curve's own numbers.
    const double eased = layers::MediaTimingFunction::easeInEaseOut().evaluate(0.25);
    const Case cases[] = {
        {"alpha", ViewAnimationOptions::curveLinear, [](View& v) { v.setAlpha(0); }, "opacity", 0.75, 0.0},
        {"center", ViewAnimationOptions::curveLinear, [](View& v) { v.setCenter({250, 50}); }, "position",
         gfx::Point{100, 50}, gfx::Point{250, 50}},
        {"frame size", ViewAnimationOptions::curveLinear, [](View& v) { v.setFrame({0, 0, 300, 100}); },
         "bounds.size.width", 150.0, 300.0},
        {"background", ViewAnimationOptions::curveLinear, [](View& v) { v.setBackgroundColor(gfx::Color(1, 0, 0)); },
         "backgroundColor", gfx::Color(0.25, 0, 0), gfx::Color(1, 0, 0)},
        {"transform", ViewAnimationOptions::curveLinear,
         [](View& v) { v.setTransform(gfx::AffineTransform::scaling(3, 3)); }, "transform.scale.x", 1.5, 3.0},
        {"alpha, eased", ViewAnimationOptions::curveEaseInOut, [](View& v) { v.setAlpha(0); }, "opacity",
         1 - eased, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<bool> done;
        View::animate(1.0, 0, c.curve, [&] { c.change(*view); }, record(done));
        // The model takes the new value at once; the screen goes there over the duration.
        EXPECT_EQ(view->layer()->valueForKeyPath(c.keyPath), c.model);
        Clock::advance(0.25);
        AnimationValue got = shown(c.keyPath);
        // Numbers are compared with a tolerance because the clock steps and curves round; points
        // and colors must match exactly.
        if (c.atQuarter.holds<double>()) {
            ASSERT_TRUE(got.doubleValue()) << got;
            EXPECT_NEAR(*got.doubleValue(), *c.atQuarter.doubleValue(), 1e-6);
        } else {
            EXPECT_EQ(got, c.atQuarter);
        }
        // 0.25 + 0.7 is 0.95 of the 1-second duration, so the completion must still be waiting;
        // the next 0.05 reaches the end.
        Clock::advance(0.7);
        EXPECT_TRUE(done.empty());
        Clock::advance(0.05);
        EXPECT_EQ(done, (std::vector<bool>{true}));
        EXPECT_EQ(shown(c.keyPath), c.model);
        EXPECT_FALSE(view->layer()->hasAnimations());
    }
}

// Replacing an animation on the same property ends the old one, whose completion then gets false,
// while the new one runs from the value on screen and not from the old target.
TEST_F(ViewAnimationTest, ReplacedAnimationCompletesUnfinishedAndTheNewOneStartsFromTheScreen) {
    std::vector<bool> first, second;
    View::animate(1.0, 0, ViewAnimationOptions::curveLinear, [&] { view->setAlpha(0); }, record(first));
    Clock::advance(0.5);
    View::animate(1.0, 0, ViewAnimationOptions::curveLinear, [&] { view->setAlpha(1); }, record(second));
    // No jump: the new animation starts where the old one had got to.
    EXPECT_NEAR(*shown("opacity").doubleValue(), 0.5, 1e-6);
    EXPECT_TRUE(first.empty());  // told later, never from inside the call
    Clock::advance(0);
    EXPECT_EQ(first, (std::vector<bool>{false}));
    // The second animation goes from 0.5 to 1, so half of its duration shows 0.75. Starting from
    // the old target 0 would show 0.5.
    Clock::advance(0.5);
    EXPECT_NEAR(*shown("opacity").doubleValue(), 0.75, 1e-6);
    Clock::advance(0.5);
    EXPECT_EQ(second, (std::vector<bool>{true}));

    // One block, two properties, one of them replaced: the block did not finish.
    std::vector<bool> both;
    // One completion covers both properties, so it has to wait for the last animation to end and
    // report true only if neither was cut short.
    View::animate(1.0, [&] {
        view->setAlpha(0);
        view->setCenter({300, 300});
    }, record(both));
    Clock::advance(0.2);
    View::animate(0.1, [&] { view->setCenter({0, 0}); });
    // At 0.3 seconds the short center animation is over, but the first block's alpha animation has
    // 0.7 seconds left.
    Clock::advance(0.1);
    EXPECT_TRUE(both.empty());  // the alpha animation still runs
    Clock::advance(1);
    EXPECT_EQ(both, (std::vector<bool>{false}));
}

// However a block comes to animate nothing, its value is set at once and its completion gets true
// on the next turn, without waiting for the duration and never from inside the call.
TEST_F(ViewAnimationTest, ChangesThatDoNotAnimateCompleteOnTheNextTurn) {
    struct Case {
        const char* name;
        // Receives the completion to hand to the animate call, so the checks after the loop's run
        // are the same for each case.
        std::function<void(std::function<void(bool)>)> run;
        // Tells whether alpha should end at 0.3 or stay at the 1 that a new view has.
        bool changes;
    };
    const Case cases[] = {
        {"zero duration", [&](auto done) { View::animate(0, [&] { view->setAlpha(0.3); }, done); }, true},
        {"without animation inside a block",
         [&](auto done) {
             View::animate(1, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.3); }); }, done);
         },
         true},
        {"animations off",
         [&](auto done) {
             View::setAnimationsEnabled(false);
             View::animate(1, [&] { view->setAlpha(0.3); }, done);
             // The setting is shared by all views, so it goes back on at once. The completion is
             // already decided by then: it still comes on the next turn, not after a second.
             View::setAnimationsEnabled(true);
         },
         true},
        {"nothing changed", [&](auto done) { View::animate(1, [] {}, done); }, false},
        {"same value", [&](auto done) { View::animate(1, [&] { view->setAlpha(1); }, done); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::vector<bool> done;
        c.run(record(done));
        EXPECT_EQ(view->alpha(), c.changes ? 0.3 : 1.0);
        EXPECT_FALSE(view->layer()->hasAnimations());
        EXPECT_TRUE(done.empty());
        // Advancing by zero runs the next turn only, so a completion tied to the 1-second duration
        // would not arrive here.
        Clock::advance(0);
        EXPECT_EQ(done, (std::vector<bool>{true}));
    }
}

// A block without animation but with a delay completes when the delay has passed, and is
// counted until then as something still to end.
TEST_F(ViewAnimationTest, AZeroDurationBlockWithADelayCompletesAfterItAndCountsUntilThen) {
    std::vector<bool> done;
    View::animate(0, 0.5, ViewAnimationOptions::none, [&] { view->setAlpha(0.3); }, record(done));
    // The delay holds back the completion, not the change: alpha is 0.3 straight away.
    EXPECT_EQ(view->alpha(), 0.3);
    EXPECT_FALSE(view->layer()->hasFiniteAnimationRunning());
    // No layer animation stands for the wait, so this count is what shows that the block has not
    // ended. It is exactly 1 only if no earlier block still has a delayed completion waiting.
    EXPECT_EQ(ViewAnimation::delayedCompletions(), 1);
    Clock::advance(0.45);
    EXPECT_TRUE(done.empty());
    EXPECT_EQ(ViewAnimation::delayedCompletions(), 1);
    // The clock goes from 0.45 to 0.55, over the 0.5-second delay, and the count drops as the
    // completion runs.
    Clock::advance(0.1);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_EQ(ViewAnimation::delayedCompletions(), 0);
}

// During the delay the screen keeps the old position although the layer already has the new one.
// The completion comes after delay plus duration, at 1.5 seconds.
TEST_F(ViewAnimationTest, DelayHoldsTheStartValue) {
    std::vector<bool> done;
    View::animate(1.0, 0.5, ViewAnimationOptions::curveLinear, [&] { view->setCenter({150, 50}); }, record(done));
    Clock::advance(0.4);
    EXPECT_EQ(shown("position"), AnimationValue(gfx::Point{50, 50}));
    // At 0.75 seconds the animation is 0.25 in, so x is 50 + 100 / 4 = 75.
    Clock::advance(0.35);  // a quarter into the animation
    EXPECT_EQ(shown("position"), AnimationValue(gfx::Point{75, 50}));
    Clock::advance(0.7);
    EXPECT_TRUE(done.empty());
    Clock::advance(0.05);
    EXPECT_EQ(done, (std::vector<bool>{true}));
}

TEST_F(ViewAnimationTest, SpringsOvershootAndSettleOnTheTarget) {
    std::vector<bool> done;
    // The third and fourth numbers are the damping ratio and the starting velocity of the spring.
    View::animate(1.0, 0, 0.3, 0, ViewAnimationOptions::none, [&] { view->setCenter({150, 50}); }, record(done));
    double furthest = 0;
    // Twenty steps of 0.045 stop at 0.9 seconds, so each sample is taken while the spring runs;
    // the overshoot lies between the ends and has to be caught by sampling.
    for (int i = 0; i < 20; ++i) {
        Clock::advance(0.045);
        furthest = std::max(furthest, shown("position").pointValue()->x);
    }
    EXPECT_GT(furthest, 152.0);  // a light damping carries it past the target
    Clock::advance(0.1);
    EXPECT_EQ(done, (std::vector<bool>{true}));
    EXPECT_EQ(shown("position"), AnimationValue(gfx::Point{150, 50}));

    // A critically damped spring never passes its target.
    View::animate(1.0, 0, 1.0, 0, ViewAnimationOptions::none, [&] { view->setCenter({250, 50}); }, record(done));
    for (int i = 0; i < 20; ++i) {
        Clock::advance(0.05);
        EXPECT_LE(shown("position").pointValue()->x, 250.0 + 1e-9);
    }
    // The twenty steps already add up to the duration; one more step makes sure the end is passed
    // even if their sum rounds low.
    Clock::advance(0.05);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
}

// The corner radius is written on the layer, without a view setter, and must still be picked up by
// the block and its completion. It goes from 0 to 20, so it shows 10 halfway.
TEST_F(ViewAnimationTest, LayerWritesInsideABlockAnimateToo) {
    std::vector<bool> done;
    View::animate(1.0, 0, ViewAnimationOptions::curveLinear, [&] { view->layer()->setCornerRadius(20); },
                  record(done));
    EXPECT_EQ(view->layer()->cornerRadius(), 20);
    Clock::advance(0.5);
    EXPECT_NEAR(*shown("cornerRadius").doubleValue(), 10, 1e-6);
    Clock::advance(0.5);
    EXPECT_EQ(done, (std::vector<bool>{true}));

    // Outside a block the view's layer does not animate by itself.
    view->layer()->setCornerRadius(4);
    view->setAlpha(0.5);
    // Covers both ways of writing, straight to the layer and through the view: with no block open,
    // neither may leave an animation behind.
    EXPECT_FALSE(view->layer()->hasAnimations());
}

}  // namespace view_animation_tests
