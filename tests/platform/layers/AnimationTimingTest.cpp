// Animation timing on the dispatch clock: timing curves, begin time, fill modes, repetition,
// autoreverse, speed and time offset, read through a layer's presentation.
#include "platform/dispatch/Clock.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace animation_timing_tests {

using namespace layers;
using dispatch::Clock;

TEST(MediaTimingFunction, CurvesAtKnownPoints) {
    struct Case {
        const char* name;
        MediaTimingFunction curve;
        double at25, at50, at75;
    };
    // The figures can be checked against each other. easeOut is easeIn turned about the middle, so
    // 1 - 0.621862 = 0.378138, and the two outer values of easeInEaseOut add up to 1. They are
    // rounded to six decimals, hence the tolerance of 1e-5.
    const Case cases[] = {
        {"linear", MediaTimingFunction::linear(), 0.25, 0.5, 0.75},
        {"easeIn", MediaTimingFunction::easeIn(), 0.093465, 0.315357, 0.621862},
        {"easeOut", MediaTimingFunction::easeOut(), 0.378138, 0.684643, 0.906535},
        {"easeInEaseOut", MediaTimingFunction::easeInEaseOut(), 0.129162, 0.5, 0.870838},
        {"default", MediaTimingFunction::defaultCurve(), 0.408511, 0.802403, 0.960459},
        {"custom", MediaTimingFunction(0.1, 0.9, 0.2, 1.0), 0.84947, 0.966236, 0.994933},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.evaluate(0.25), c.at25, 1e-5);
        EXPECT_NEAR(c.curve.evaluate(0.5), c.at50, 1e-5);
        EXPECT_NEAR(c.curve.evaluate(0.75), c.at75, 1e-5);
        // The ends are fixed, and time outside 0...1 is clamped.
        EXPECT_EQ(c.curve.evaluate(0), 0);
        EXPECT_EQ(c.curve.evaluate(1), 1);
        EXPECT_EQ(c.curve.evaluate(-2), 0);
        EXPECT_EQ(c.curve.evaluate(7), 1);
    }
    double x = 0, y = 0;
    // Points 1 and 2 are the curve's two inner control points; point 3 is its fixed end at (1, 1).
    MediaTimingFunction::easeIn().getControlPoint(1, &x, &y);
    EXPECT_EQ(x, 0.42);
    EXPECT_EQ(y, 0);
    MediaTimingFunction::easeIn().getControlPoint(3, &x, &y);
    EXPECT_EQ(x, 1);
    // Control points outside the time range are pulled into it, so time still runs one way.
    MediaTimingFunction(-1, 0, 2, 1).getControlPoint(2, &x, &y);
    EXPECT_EQ(x, 1);
}

namespace {

// A layer showing opacity 1, animated by an opacity animation from 0 to 1 unless told otherwise.
class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        layer = Layer::make();
        Clock::advance(0);  // the turn that made the layer ends
        start = Clock::now();
    }

    std::shared_ptr<BasicAnimation> opacity(double duration = 1) {
        auto a = BasicAnimation::make("opacity");
        a->fromValue = 0.0;
        a->toValue = 1.0;
        a->duration = duration;
        return a;
    }

    // The opacity on screen at `t` seconds after the start; model value 1 is what shows when the
    // animation has no effect.
    double shownAt(double t) {
        // Clock::advance takes a step, not a time, so `t` is turned into the distance from now.
        // After shownAt(0.5), shownAt(1.5) advances by 1. Ask for times in rising order, since an
        // earlier one would give a negative step.
        Clock::advance(start + t - Clock::now());
        return layer->presentation()->opacity();
    }

    std::shared_ptr<Layer> layer;
    double start = 0;
};

}  // namespace

TEST_F(Timing, FillModesBeforeAndAfterTheActivePeriod) {
    struct Case {
        FillMode fill;
        bool removedOnCompletion;
        double before, during, after;
    };
    // The layer's own opacity is 1, so 1 means the animation does not show. 0.2 is fromValue held
    // before the start, 0.8 is toValue held after the end, and 0.5 is halfway between them.
    const Case cases[] = {
        {FillMode::removed, true, 1, 0.5, 1},
        {FillMode::backwards, true, 0.2, 0.5, 1},
        {FillMode::forwards, true, 1, 0.5, 1},  // removed at completion: forwards fills nothing
        {FillMode::forwards, false, 1, 0.5, 0.8},
        {FillMode::both, false, 0.2, 0.5, 0.8},
        {FillMode::removed, false, 1, 0.5, 1},  // kept, but without effect
    };
    for (const auto& c : cases) {
        // Packs both settings into one number: an odd trace is a case removed on completion, and
        // half of it, rounded down, is the fill mode.
        SCOPED_TRACE(static_cast<int>(c.fill) * 2 + c.removedOnCompletion);
        // Each case needs a new layer and a new start, because the clock has already moved on by
        // 2.5 seconds in the case before.
        layer = Layer::make();
        Clock::advance(0);
        start = Clock::now();
        auto a = opacity();
        a->fromValue = 0.2;
        a->toValue = 0.8;
        // With a duration of 1 the active period is 1 to 2 seconds after the start, so the
        // readings at 0.5, 1.5 and 2.5 fall before, halfway through and after it.
        a->beginTime = start + 1;  // absolute, on the clock
        a->fillMode = c.fill;
        a->isRemovedOnCompletion = c.removedOnCompletion;
        layer->add(a, "fade");
        EXPECT_NEAR(shownAt(0.5), c.before, 1e-9);
        EXPECT_NEAR(shownAt(1.5), c.during, 1e-9);
        EXPECT_NEAR(shownAt(2.5), c.after, 1e-9);
        EXPECT_EQ(layer->animationForKey("fade") != nullptr, !c.removedOnCompletion);
    }
}

TEST_F(Timing, BeginTimeDelaysStartAndCompletion) {
    std::vector<std::pair<std::string, double>> events;
    auto a = opacity();
    a->beginTime = start + 2;
    a->didStart = [&](const Animation&) { events.emplace_back("start", Clock::now() - start); };
    a->didStop = [&](const Animation&, bool finished) {
        events.emplace_back(finished ? "finished" : "stopped", Clock::now() - start);
    };
    layer->add(a, "late");
    EXPECT_EQ(layer->animationForKey("late")->beginTime, start + 2);
    EXPECT_NEAR(shownAt(1.9), 1, 1e-9);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(shownAt(2.25), 0.25, 1e-9);
    // One jump from 2.25 to 5, yet the stop is recorded at 3: while advancing, the clock shows
    // each callback the time it was due. The start at 2 is likewise crossed inside a longer step.
    shownAt(5);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "start");
    EXPECT_NEAR(events[0].second, 2, 1e-9);
    EXPECT_EQ(events[1].first, "finished");
    EXPECT_NEAR(events[1].second, 3, 1e-9);
}

TEST_F(Timing, RepetitionAutoreverseSpeedAndOffset) {
    struct Case {
        const char* name;
        // A repeatCount and repeatDuration of 0 leave repetition unset, and the animation plays
        // once.
        double repeatCount = 0, repeatDuration = 0, speed = 1, timeOffset = 0;
        bool autoreverses = false;
        double t;
        double expected;  // opacity shown; 1 when the animation is over
        double end;       // when it completes
    };
    // One pass lasts 1 second, and autoreverse makes a cycle of 2. In "autoreverse twice", 3.75 is
    // 1.75 into the second cycle, so 0.75 into the way back, which shows 0.25. At double speed
    // 0.25 s covers half the pass. With the offset, 0.75 + 0.5 = 1.25 wraps to 0.25, while the end
    // stays at 1.
    const Case cases[] = {
        {"repeat twice, second cycle", 2, 0, 1, 0, false, 1.25, 0.25, 2},
        {"autoreverse, on the way back", 0, 0, 1, 0, true, 1.25, 0.75, 2},
        {"autoreverse twice, second way back", 2, 0, 1, 0, true, 3.75, 0.25, 4},
        {"one and a half cycles", 1.5, 0, 1, 0, false, 1.25, 0.25, 1.5},
        {"repeat duration", 0, 2.5, 1, 0, false, 2.25, 0.25, 2.5},
        {"double speed", 0, 0, 2, 0, false, 0.25, 0.5, 0.5},
        {"time offset wraps round", 0, 0, 1, 0.5, false, 0.75, 0.25, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layer = Layer::make();
        Clock::advance(0);
        start = Clock::now();
        // No real end is negative, so a didStop that never came fails the last check.
        double endedAt = -1;
        auto a = opacity();
        a->repeatCount = c.repeatCount;
        a->repeatDuration = c.repeatDuration;
        a->speed = c.speed;
        a->timeOffset = c.timeOffset;
        a->autoreverses = c.autoreverses;
        a->didStop = [&](const Animation&, bool finished) {
            EXPECT_TRUE(finished);
            endedAt = Clock::now() - start;
        };
        layer->add(a, "a");
        EXPECT_NEAR(shownAt(c.t), c.expected, 1e-9);
        // Goes past the latest end in the table, 4 seconds, so each animation has completed before
        // endedAt is read.
        shownAt(10);
        EXPECT_NEAR(endedAt, c.end, 1e-9);
    }
}

TEST_F(Timing, InfiniteRepeatRunsUntilRemoved) {
    std::optional<bool> stopped;
    auto a = opacity();
    a->repeatCount = INFINITY;
    a->didStop = [&](const Animation&, bool finished) { stopped = finished; };
    layer->add(a, "forever");
    // Halfway through the 1001st pass. The tolerance is wider than elsewhere because larger clock
    // values leave more rounding error.
    EXPECT_NEAR(shownAt(1000.5), 0.5, 1e-6);
    // Tests that the optional is still empty, so didStop has not been called. The last check
    // instead needs it to hold false: called, but not finished.
    EXPECT_FALSE(stopped);
    layer->removeAnimation("forever");
    // Ends the current turn without moving time, so that the stop has been reported by the check
    // below.
    Clock::advance(0);
    EXPECT_EQ(stopped, false);
}

TEST_F(Timing, ZeroDurationTakesTheTransactionDuration) {
    auto a = opacity(0);
    a->timingFunction = MediaTimingFunction::easeInEaseOut();
    layer->add(a, "a");
    // Adding the animation replaced the zero with the transaction's 0.25 seconds. The readings
    // below are then a quarter (0.0625) and half (0.125) of the way through, and the symmetric
    // curve gives 0.5 at half.
    EXPECT_EQ(layer->animationForKey("a")->duration, 0.25);
    EXPECT_NEAR(shownAt(0.0625), MediaTimingFunction::easeInEaseOut().evaluate(0.25), 1e-9);
    EXPECT_NEAR(shownAt(0.125), 0.5, 1e-9);
}

}  // namespace animation_timing_tests
