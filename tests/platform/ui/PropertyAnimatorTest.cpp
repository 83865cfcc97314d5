// Property animators: started, paused, scrubbed, resumed and stopped animations of view
// properties, with their states and completions.
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace property_animator_tests {

using namespace ui;
using dispatch::Clock;

namespace {

// The usual animation moves the view's centre from x 50 to x 150 in one second on a linear curve,
// so the expected position is 50 plus 100 times the fraction: 75 at a quarter, 90 at 0.4.
class PropertyAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetShared();
        Screen::reset();
        view = View::make({0, 0, 100, 100});  // center (50, 50)
        Clock::advance(0);
    }
    // What a test left running finishes: a running animation holds its view, and the next test's
    // fresh clock would drop it half-way.
    void TearDown() override { Clock::advance(10); }

    // Reads the layer's presentation, which is what the screen shows at this moment. The view's
    // own centre is the model value and jumps to the target as soon as an animation starts.
    double shownX() const { return view->layer()->presentation()->position().x; }

    // Linear, so that time and distance stay in proportion. It starts from wherever the view is
    // when the animator starts, and the completion notes in positions where the run ended.
    std::shared_ptr<PropertyAnimator> slide(double toX = 150) {
        auto animator = PropertyAnimator::make(1.0, ViewAnimationOptions::curveLinear,
                                               [this, toX] { view->setCenter({toX, 50}); });
        animator->addCompletion([this](ViewAnimatingPosition p) { positions.push_back(p); });
        return animator;
    }

    std::shared_ptr<View> view;
    std::vector<ViewAnimatingPosition> positions;
};

}  // namespace

TEST_F(PropertyAnimatorTest, RunsToTheEndAndCompletesWithEnd) {
    auto animator = slide();
    EXPECT_EQ(animator->state(), ViewAnimatingState::inactive);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_EQ(view->center().x, 50);  // nothing happens before the start

    animator->startAnimation();
    EXPECT_EQ(animator->state(), ViewAnimatingState::active);
    EXPECT_TRUE(animator->isRunning());
    // The model already holds the target value although the layer still shows the start.
    EXPECT_EQ(view->center().x, 150);
    Clock::advance(0.25);
    EXPECT_NEAR(animator->fractionComplete(), 0.25, 1e-6);
    EXPECT_NEAR(shownX(), 75, 1e-3);
    // The clock is now at 0.95 of 1 second, so no completion may have come. The last 0.05 reaches
    // the end exactly.
    Clock::advance(0.7);
    EXPECT_TRUE(positions.empty());
    Clock::advance(0.05);
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::end}));
    // An animator that ran out goes back to inactive, not to stopped, and can be started again.
    EXPECT_EQ(animator->state(), ViewAnimatingState::inactive);
    EXPECT_FALSE(animator->isRunning());
    EXPECT_NEAR(shownX(), 150, 1e-9);
}

TEST_F(PropertyAnimatorTest, PausedAnimatorHoldsAndScrubsThenResumesForWhatIsLeft) {
    auto animator = slide();
    animator->startAnimation();
    Clock::advance(0.4);
    animator->pauseAnimation();
    // Pausing keeps the animator active; only isRunning() tells a paused one from a playing one.
    EXPECT_EQ(animator->state(), ViewAnimatingState::active);
    EXPECT_FALSE(animator->isRunning());
    Clock::advance(5);  // time passes, nothing moves
    EXPECT_NEAR(animator->fractionComplete(), 0.4, 1e-6);
    EXPECT_NEAR(shownX(), 90, 1e-3);

    struct Scrub {
        double fraction, x;
    };
    // Fractions outside 0 to 1 are held at the nearest end: 1.7 shows 150 and -1 shows 50. The
    // last value, 0.5, is where the resumed run below begins.
    for (auto s : {Scrub{0.1, 60}, Scrub{0.9, 140}, Scrub{1.7, 150}, Scrub{-1, 50}, Scrub{0.5, 100}}) {
        animator->setFractionComplete(s.fraction);
        Clock::advance(0);
        EXPECT_NEAR(shownX(), s.x, 1e-3) << s.fraction;
    }
    EXPECT_TRUE(positions.empty());

    // Resumed from the half: half a second more.
    animator->startAnimation();
    EXPECT_TRUE(animator->isRunning());
    // A quarter of a second added to the half gives 0.75 and x 125. With the next 0.2 the resumed
    // run is at 0.95, still short of its end.
    Clock::advance(0.25);
    EXPECT_NEAR(shownX(), 125, 1e-3);
    EXPECT_NEAR(animator->fractionComplete(), 0.75, 1e-6);
    Clock::advance(0.2);
    EXPECT_TRUE(positions.empty());
    Clock::advance(0.05);
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::end}));
    EXPECT_FALSE(view->layer()->hasAnimations());
    Clock::advance(0.5);
    EXPECT_NEAR(shownX(), 150, 1e-9);

    // An animator paused before it starts begins paused at the start.
    auto paused = slide(250);
    // Pausing an inactive animator makes it active at fraction zero. The view rests at 150 after
    // the first run, so half of the way to 250 is 200.
    paused->pauseAnimation();
    EXPECT_EQ(paused->state(), ViewAnimatingState::active);
    Clock::advance(1);
    EXPECT_NEAR(shownX(), 150, 1e-3);
    paused->setFractionComplete(0.5);
    Clock::advance(0);
    EXPECT_NEAR(shownX(), 200, 1e-3);
}

TEST_F(PropertyAnimatorTest, StoppingKeepsWhatIsShownAndFinishingChoosesThePosition) {
    // Each case stops the slide halfway, at x 100. They differ in whether it is finished
    // afterwards and at which position, which decides the final model value and the completions.
    struct Case {
        const char* name;
        std::optional<ViewAnimatingPosition> finishAt;  // none: stopped without finishing
        double modelX;
        std::vector<ViewAnimatingPosition> completions;
    };
    const Case cases[] = {
        {"without finishing", std::nullopt, 100, {}},
        {"finished at the end", ViewAnimatingPosition::end, 150, {ViewAnimatingPosition::end}},
        {"finished at the start", ViewAnimatingPosition::start, 50, {ViewAnimatingPosition::start}},
        {"finished where it is", ViewAnimatingPosition::current, 100, {ViewAnimatingPosition::current}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop runs inside one test, so the view has to be set up again by hand. SetUp()
        // leaves positions alone, hence the separate clearing.
        SetUp();
        positions.clear();
        auto animator = slide();
        animator->startAnimation();
        Clock::advance(0.5);
        // True stops without finishing: the animator goes straight to inactive and no completion
        // is called. False leaves it stopped until finishAnimation() is called.
        animator->stopAnimation(!c.finishAt);
        EXPECT_FALSE(animator->isRunning());
        // Stopping writes the shown position back to the model, which held 150 while the animation
        // ran. Without that the view would jump to its target.
        EXPECT_EQ(view->center().x, 100);  // the view keeps what it showed
        EXPECT_FALSE(view->layer()->hasAnimations());
        if (c.finishAt) {
            EXPECT_EQ(animator->state(), ViewAnimatingState::stopped);
            animator->startAnimation();  // a stopped animator does not start again
            EXPECT_FALSE(animator->isRunning());
            animator->finishAnimation(*c.finishAt);
        }
        EXPECT_EQ(animator->state(), ViewAnimatingState::inactive);
        EXPECT_EQ(view->center().x, c.modelX);
        // Long enough for the original run to have ended, which shows that its timer no longer
        // calls the completion a second time.
        Clock::advance(2);
        EXPECT_EQ(positions, c.completions);
        EXPECT_NEAR(shownX(), c.modelX, 1e-9);
    }

    // Finishing is for stopped animators only.
    auto running = slide();
    running->startAnimation();
    // Has no effect on a running animator: it neither ends the run nor moves the view to the
    // start.
    running->finishAnimation(ViewAnimatingPosition::start);
    EXPECT_TRUE(running->isRunning());
}

// The count that the scripts' "still" reads: an animator counts from its start until its end
// (its own timer), but not while it is paused, stopped or after it is dropped.
TEST_F(PropertyAnimatorTest, TheRunningCountFollowsPlayPauseStopEndAndRelease) {
    // The count is shared by all animators in the process, so one left playing by an earlier test
    // would upset each number below.
    ASSERT_EQ(PropertyAnimator::runningCount(), 0);
    auto first = slide();
    auto second = slide(250);
    EXPECT_EQ(PropertyAnimator::runningCount(), 0) << "made, not started";
    first->startAnimation();
    second->startAnimation(0.5);  // its delay counts as playing: it will move without a touch
    EXPECT_EQ(PropertyAnimator::runningCount(), 2);
    second->pauseAnimation();
    // A second pause must not lower the count again; it goes from 2 to 1 once.
    second->pauseAnimation();
    EXPECT_EQ(PropertyAnimator::runningCount(), 1);
    // The first animator ends at one second: at 0.99 it still counts and at 1.01 it does not. The
    // paused one adds nothing in the meantime.
    Clock::advance(0.99);
    EXPECT_EQ(PropertyAnimator::runningCount(), 1);
    Clock::advance(0.02);
    EXPECT_EQ(PropertyAnimator::runningCount(), 0) << "the first ended";

    second->startAnimation();
    EXPECT_EQ(PropertyAnimator::runningCount(), 1);
    second->stopAnimation(true);
    EXPECT_EQ(PropertyAnimator::runningCount(), 0);

    // Reversed, an animator plays back to its start and then ends.
    first->startAnimation();
    Clock::advance(0.5);
    first->pauseAnimation();
    first->setReversed(true);
    first->startAnimation();
    EXPECT_EQ(PropertyAnimator::runningCount(), 1);
    // Half a second of the way back is left, so one second is more than enough to end the reversed
    // run.
    Clock::advance(1);
    EXPECT_EQ(PropertyAnimator::runningCount(), 0);

    // One dropped while paused or after it ended leaves the count as it was.
    {
        // The paused animator is destroyed at the end of this block. It gave up its place in the
        // count when it was paused, so its destruction must not take another one away.
        auto dropped = slide();
        dropped->startAnimation();
        dropped->pauseAnimation();
    }
    EXPECT_EQ(PropertyAnimator::runningCount(), 0);
}

TEST_F(PropertyAnimatorTest, AnimationsAddedWhileRunningUseWhatIsLeft) {
    auto animator = slide();
    animator->startAnimation();
    Clock::advance(0.5);
    // Added halfway, the fade gets only the remaining half second. A quarter of a second later it
    // is half done and the opacity is 0.5; spread over a full second it would still be 0.75.
    animator->addAnimations([this] { view->setAlpha(0); });
    Clock::advance(0.25);
    EXPECT_NEAR(view->layer()->presentation()->opacity(), 0.5, 1e-3);
    Clock::advance(0.25);
    // The slide and the added fade end together, with a single completion for both.
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::end}));
    EXPECT_NEAR(view->layer()->presentation()->opacity(), 0, 1e-9);

    // This animator starts by itself, with no call to startAnimation(). It waits 0.2 seconds and
    // then moves for 0.3, so it is over at 0.5, and its delay already counts as running.
    auto quick = PropertyAnimator::runningPropertyAnimator(0.3, 0.2, ViewAnimationOptions::curveLinear,
                                                           [this] { view->setCenter({0, 0}); },
                                                           [this](ViewAnimatingPosition p) { positions.push_back(p); });
    EXPECT_TRUE(quick->isRunning());
    Clock::advance(0.2);
    EXPECT_NEAR(shownX(), 150, 1e-3);  // still waiting for its delay
    Clock::advance(0.3);
    EXPECT_EQ(positions.size(), 2u);
}

// The speed is the length of the vector, so (3, 4) gives 5 and direction is lost. One infinite or
// undefined component makes the whole speed zero, even when the other is an ordinary number.
TEST(SpringTimingParametersTest, AZeroOrNonFiniteVelocityStartsAtRest) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double dx, dy, speed;
    } cases[] = {{0, 0, 0}, {3, 4, 5}, {-2, 0, 2}, {inf, 0, 0}, {0, -inf, 0}, {nan, 1, 0}};
    for (const auto& c : cases) {
        const SpringTimingParameters spring{0.7, c.dx, c.dy};
        EXPECT_EQ(spring.initialSpeed(), c.speed) << c.dx << ", " << c.dy;
    }
}

TEST_F(PropertyAnimatorTest, ASpringWithANonFiniteVelocityStillSettlesAtTheEnd) {
    // Built directly because slide() makes only linear animators.
    auto animator = std::make_shared<PropertyAnimator>(
        1.0, SpringTimingParameters{0.5, std::numeric_limits<double>::infinity(), 0}, [this] { view->setCenter({150, 50}); });
    animator->addCompletion([this](ViewAnimatingPosition p) { positions.push_back(p); });
    animator->startAnimation();
    Clock::advance(0.5);
    // An infinite starting velocity would otherwise carry through the spring's arithmetic into the
    // shown position.
    EXPECT_TRUE(std::isfinite(shownX()));
    Clock::advance(0.6);
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::end}));
    EXPECT_NEAR(shownX(), 150, 1e-6);
}

TEST_F(PropertyAnimatorTest, AReversedRunGoesBackAndFinishesAtTheStart) {
    auto animator = slide();
    animator->startAnimation();
    Clock::advance(0.5);
    animator->pauseAnimation();
    animator->setReversed(true);
    EXPECT_TRUE(animator->isReversed());
    animator->startAnimation();
    Clock::advance(0.25);
    // On a reversed run the fraction counts down: from 0.5, a quarter of a second takes it to
    // 0.25, which is x 75.
    EXPECT_NEAR(animator->fractionComplete(), 0.25, 1e-6);
    EXPECT_NEAR(shownX(), 75, 1.0);
    Clock::advance(0.3);
    // The completion names the place where the run ended, so a reversed run reports start. The
    // model value goes back to 50 as well, although starting had set it to 150.
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::start}));
    EXPECT_NEAR(view->center().x, 50, 1e-6);
}

TEST_F(PropertyAnimatorTest, ContinuingWithADurationFactorStretchesWhatIsLeft) {
    auto animator = slide();
    animator->startAnimation();
    Clock::advance(0.5);
    animator->pauseAnimation();
    animator->setFractionComplete(0.6);
    EXPECT_NEAR(shownX(), 110, 1e-3);
    // The factor applies to the time left. From 0.6, 0.4 seconds remain and become 0.8, so after
    // 0.4 seconds half of the rest is done and the fraction is 0.8.
    animator->continueAnimation(2);
    Clock::advance(0.4);
    EXPECT_NEAR(animator->fractionComplete(), 0.8, 1e-6);
    EXPECT_TRUE(positions.empty());
    Clock::advance(0.45);
    EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{ViewAnimatingPosition::end}));
    // The flags the owner's gestures read.
    EXPECT_TRUE(animator->isInterruptible());
    EXPECT_TRUE(animator->isUserInteractionEnabled());
    EXPECT_FALSE(animator->isManualHitTestingEnabled());
}

// A dragged animator let go goes on with a spring from where the drag left it, starting with the
// velocity given (in units of the change left per second), forwards or back; a zero or non-finite
// velocity starts it at rest. It settles within what is left of the duration times the factor.
TEST_F(PropertyAnimatorTest, ContinuingWithASpringStartsWithItsVelocityFromWhereTheDragLeftIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        bool back;
        double dx, dy;
        // The signed speed times the distance left, in the direction of travel. Forwards, 4 times
        // 40 points gives 160 and -2 gives -80; back, 3 times 60 points towards smaller x gives
        // -180.
        double slope;  // points per second at the start
        // What is left of the one second, times the factor 1.5: 0.4 becomes 0.6 forwards, and 0.6
        // becomes 0.9 on the way back.
        double left;   // seconds until it settles
        ViewAnimatingPosition end;
        double endX;
    } cases[] = {
        // 40 points are left to the end (110 → 150), 60 back to the start (110 → 50).
        {"forwards", false, 0, 4, 160, 0.6, ViewAnimatingPosition::end, 150},
        {"forwards at rest", false, 0, 0, 0, 0.6, ViewAnimatingPosition::end, 150},
        {"not finite", false, 0, nan, 0, 0.6, ViewAnimatingPosition::end, 150},
        {"away from the end first", false, 0, -2, -80, 0.6, ViewAnimatingPosition::end, 150},
        {"back", true, 0, 3, -180, 0.9, ViewAnimatingPosition::start, 50},
        {"back, sideways vector", true, 3, 0, -180, 0.9, ViewAnimatingPosition::start, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new view puts the centre at 50 again, whichever end the case before it settled at.
        view = View::make({0, 0, 100, 100});
        positions.clear();
        auto animator = slide();
        // Pausing before any start gives an active animator that can be scrubbed, which stands for
        // the drag.
        animator->pauseAnimation();
        animator->setFractionComplete(0.6);
        ASSERT_NEAR(shownX(), 110, 1e-6);
        // Reversing does not move the view. It stays at 110 and only the end it heads for changes.
        if (c.back) animator->setReversed(true);
        animator->continueAnimation(SpringTimingParameters{0.7, c.dx, c.dy}, 1.5);
        EXPECT_TRUE(animator->isRunning());
        EXPECT_NEAR(shownX(), 110, 1e-6) << "it starts where the drag left it";
        // The starting slope is measured over a step of 0.1 milliseconds. The tolerance of 2
        // points per second leaves room for the spring's change of speed within that step.
        const double dt = 1e-4;
        Clock::advance(dt);
        EXPECT_NEAR((shownX() - 110) / dt, c.slope, 2.0);
        // Brings the time since the release to 0.01 seconds before the expected end; the next step
        // of 0.02 goes the same distance past it.
        Clock::advance(c.left - dt - 0.01);
        EXPECT_TRUE(positions.empty());
        Clock::advance(0.02);
        EXPECT_EQ(positions, (std::vector<ViewAnimatingPosition>{c.end}));
        EXPECT_NEAR(view->center().x, c.endX, 1e-9);
        EXPECT_NEAR(shownX(), c.endX, 1e-6);
        EXPECT_EQ(animator->state(), ViewAnimatingState::inactive);
        // The factor stretches only the run that was continued and is not kept as the animator's
        // duration.
        EXPECT_DOUBLE_EQ(animator->duration(), 1.0) << "its own duration again once over";
    }
}

// The size is again the vector's length, now with a sign, where a negative value leads away from
// the end at first. In both mixed cases the larger component is negative and so is the result. A
// component that is not finite gives zero here too.
TEST(SpringTimingParametersTest, TheSignedSpeedPointsTowardsTheEndOrAway) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double dx, dy, speed;
    } cases[] = {{0, 0, 0}, {0, 4, 4}, {0, -4, -4}, {3, -4, -5}, {-4, 3, -5}, {inf, 1, 0}, {0, -inf, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ((SpringTimingParameters{0.7, c.dx, c.dy}.signedInitialSpeed()), c.speed) << c.dx << ", " << c.dy;
    }
}

}  // namespace property_animator_tests
