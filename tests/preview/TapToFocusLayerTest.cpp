// The exposure screen's point mark: dashed until it is first let go or tapped, solid from then on;
// its touch ring grows in under a finger, shrinks away on release, and pulses once on a tap.
#include "preview/TapToFocusLayer.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tap_to_focus_layer_tests {
namespace {

using Op = gfx::RecordingContext::Op;

// The 72-point square is the base for the numbers checked below: a circle of 68 inside it and a
// ring of 96 around it. An unactivated mark comes from the plain constructor, an activated one
// from the factory.
std::shared_ptr<TapToFocusLayer> mark(bool activated) {
    auto layer = activated ? TapToFocusLayer::make(true) : std::make_shared<TapToFocusLayer>();
    layer->setFrame({100, 100, 72, 72});
    dispatch::Clock::advance(0);  // shown: later changes animate
    return layer;
}

// The one stroke the mark draws.
gfx::RecordingContext::Operation drawnCircle(TapToFocusLayer& layer) {
    // Drawing into a recording lets the tests read the path, width and colour of the stroke
    // instead of comparing pixels.
    auto recording = std::make_shared<gfx::RecordingContext>();
    layer.drawInContext(*recording);
    const auto strokes = recording->operations(Op::stroke);
    // A fatal assertion cannot be used in a function that returns a value, so a wrong count is
    // reported here and an empty recording yields a default operation instead of reading the front
    // of an empty list.
    EXPECT_EQ(strokes.size(), 1u);
    return strokes.empty() ? gfx::RecordingContext::Operation{} : strokes.front();
}

// The seconds are a step from the current time, not a moment on a timeline, so successive calls
// add up: 0.1 and then 0.25 reads the ring 0.35 seconds in. The ring must already exist, because
// its pointer is used unchecked.
double ringOpacityAt(TapToFocusLayer& layer, double seconds) {
    dispatch::Clock::advance(seconds);
    return layer.touchInLayer->presentation()->opacity();
}

TEST(TapToFocusLayerTest, DashedUntilFirstLetGoOrTappedThenSolidForGood) {
    struct Case {
        const char* name;
        bool createdActivated;
        std::function<void(TapToFocusLayer&)> touch;
        bool solid;
    };
    // Showing the ring leaves the dashes alone, while hiding or pulsing it turns the mark solid,
    // even when no ring was shown before. The last case checks that a new hold does not bring the
    // dashes back.
    const std::vector<Case> cases = {
        {"plain, untouched", false, [](TapToFocusLayer&) {}, false},
        {"created activated", true, [](TapToFocusLayer&) {}, true},
        {"held without letting go", false, [](TapToFocusLayer& l) { l.showTouchRing(); }, false},
        {"held and let go", false, [](TapToFocusLayer& l) { l.showTouchRing(); l.hideTouchRing(); }, true},
        {"let go without a ring", false, [](TapToFocusLayer& l) { l.hideTouchRing(); }, true},
        {"tapped", false, [](TapToFocusLayer& l) { l.pulseTouchRing(); }, true},
        {"tapped, then held again", false, [](TapToFocusLayer& l) { l.pulseTouchRing(); l.showTouchRing(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layer = mark(c.createdActivated);
        c.touch(*layer);
        EXPECT_EQ(layer->isActivated, c.solid);
        const auto circle = drawnCircle(*layer);
        // The path is inset by 2 on each side, 72 - 2 * 2 = 68. Its line is 2 wide and reaches 1
        // point past the path, so the stroke spans 1 to 71 and stays inside the layer.
        EXPECT_EQ(circle.path.bounds(), (gfx::Rect{2, 2, 68, 68}));
        EXPECT_DOUBLE_EQ(circle.lineWidth, 2);
        EXPECT_EQ(circle.strokeColor.resolved(), gfx::Color::named("Orange")->resolved());
        if (c.solid) {
            EXPECT_TRUE(circle.path.lineDashPattern.empty());
        } else {
            EXPECT_EQ(circle.path.lineDashPattern, (std::vector<double>{2, 1}));
            // A phase of 1 starts the pattern halfway through its 2-point dash, so the circle
            // opens with 1 point of line before the first gap.
            EXPECT_DOUBLE_EQ(circle.path.lineDashPhase, 1);
        }
    }
}

// Every new mark, and a presentation copy, draws at the screen's scale (3 here, where a plain
// layer draws at 1), does not clip its ring (which reaches 12 points beyond it), and waits to be
// drawn.
TEST(TapToFocusLayerTest, ANewMarkDrawsAtTheScreensScaleUnclippedAndAsksToBeDrawn) {
    // The test rests on a screen scale other than 1; at 1 a mark that ignored the screen would
    // pass as well.
    ASSERT_EQ(ui::Screen::main()->scale(), 3);
    const std::shared_ptr<layers::Layer> made[] = {std::make_shared<TapToFocusLayer>(), TapToFocusLayer::make(true),
                                                  TapToFocusLayer::make(false)->clone()};
    for (const auto& layer : made) {
        EXPECT_DOUBLE_EQ(layer->contentsScale(), 3);
        EXPECT_FALSE(layer->masksToBounds());
        EXPECT_TRUE(layer->needsDisplay());
    }
    EXPECT_DOUBLE_EQ(std::make_shared<layers::Layer>()->contentsScale(), 1);
}

TEST(TapToFocusLayerTest, AMarkTurnedSolidAsksToBeDrawnAgain) {
    const auto layer = mark(false);
    // A new mark already waits to be drawn, so that request is used up first; otherwise the flag
    // seen after letting go would prove nothing.
    layer->displayIfNeeded();
    ASSERT_FALSE(layer->needsDisplay());
    ASSERT_NE(layer->contents(), nullptr) << "the mark draws its own contents";
    layer->hideTouchRing();
    EXPECT_TRUE(layer->needsDisplay());
    layer->displayIfNeeded();
    layer->hideTouchRing();
    EXPECT_FALSE(layer->needsDisplay()) << "an already solid mark is not redrawn";
}

TEST(TapToFocusLayerTest, TheRingIsConcentricAndTwelvePointsWider) {
    const auto layer = mark(false);
    layer->showTouchRing();
    const auto ring = layer->touchInLayer;
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->superlayer(), layer);
    // The ring's frame is in the mark's own coordinates: 12 points out on each side gives 72 + 2 *
    // 12 = 96, and half of that as corner radius makes it a circle.
    EXPECT_EQ(ring->frame(), (gfx::Rect{-12, -12, 96, 96}));
    EXPECT_DOUBLE_EQ(ring->cornerRadius(), 48);
    EXPECT_DOUBLE_EQ(ring->borderWidth(), 1);
    EXPECT_EQ(ring->borderColor(), gfx::Color::named("Orange"));
    layer->hideTouchRing();
    EXPECT_EQ(layer->touchInLayer, ring) << "the ring is made once";
    // Hiding leaves the ring in place as a sublayer, ready for the next touch.
    EXPECT_EQ(layer->sublayers().size(), 1u);
}

TEST(TapToFocusLayerTest, HoldingShowsTheRingAndLettingGoFadesItOut) {
    const auto layer = mark(false);
    layer->showTouchRing();
    const auto ring = layer->touchInLayer;
    // The layer's own opacity takes its final value at once, while the presentation still starts
    // from the old one; the animation covers the difference.
    EXPECT_DOUBLE_EQ(ring->opacity(), 1);
    EXPECT_NEAR(ring->presentation()->opacity(), 0, 1e-9);
    const double early = ringOpacityAt(*layer, 0.1);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    EXPECT_DOUBLE_EQ(ringOpacityAt(*layer, 0.25), 1);

    layer->hideTouchRing();
    EXPECT_DOUBLE_EQ(ring->opacity(), 0);
    EXPECT_NEAR(ring->presentation()->opacity(), 1, 1e-9);
    EXPECT_GT(ringOpacityAt(*layer, 0.15), 0);
    EXPECT_DOUBLE_EQ(ringOpacityAt(*layer, 0.2), 0);
    // By 0.35 seconds after release the finished animations have been removed, and the ring stays
    // invisible through its own opacity of 0.
    EXPECT_FALSE(ring->hasAnimations());
}

TEST(TapToFocusLayerTest, ATapPulsesAnInvisibleRingInAndOutWithoutFlickering) {
    const auto layer = mark(false);
    // Set beforehand so that the pulse can be seen to end a drag.
    layer->isDragging = true;
    layer->pulseTouchRing();
    EXPECT_FALSE(layer->isDragging);
    const auto ring = layer->touchInLayer;
    ASSERT_NE(ring, nullptr);
    // The ring's own opacity stays 0 throughout the pulse, so it is invisible again once the
    // animation ends, with no further step.
    EXPECT_DOUBLE_EQ(ring->opacity(), 0);

    // Every 10 ms: the ring comes in to full opacity and goes out again, without dropping out in
    // between.
    std::vector<double> opacities;
    // Fifty steps of 0.01 cover the first half second; the first sample is taken at 0.01, not at
    // the start.
    for (int i = 0; i < 50; ++i) opacities.push_back(ringOpacityAt(*layer, 0.01));
    const auto peak = std::max_element(opacities.begin(), opacities.end());
    EXPECT_DOUBLE_EQ(*peak, 1);
    // The peak is the first sample at the maximum. Equal neighbours pass both checks, so the ring
    // may hold at full opacity, but a dip followed by a second rise fails the falling half.
    EXPECT_TRUE(std::is_sorted(opacities.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, opacities.end(), std::greater<>()));
    EXPECT_GT(opacities.front(), 0);
    EXPECT_LT(opacities.back(), 0.5);
    dispatch::Clock::advance(0.1);
    EXPECT_DOUBLE_EQ(ring->presentation()->opacity(), 0);
}

TEST(TapToFocusLayerTest, TheRingsAnimationsAskForTheirFrameRates) {
    const layers::FrameRateRange none{};
    const layers::FrameRateRange holding{80, 120, 120};
    const layers::FrameRateRange tapping{60, 120, 0};
    struct Case {
        const char* touch;
        std::function<void(TapToFocusLayer&)> act;
        layers::FrameRateRange group;
        // Members are compared by position, so their order within the group counts. For a tap the
        // group and its two scale animations carry the range, while the two opacity animations
        // keep the default.
        std::vector<std::pair<std::string, layers::FrameRateRange>> members;  // key path, range
    };
    const Case cases[] = {
        {"held", [](TapToFocusLayer& l) { l.showTouchRing(); }, holding,
         {{"transform.scale", holding}, {"opacity", holding}}},
        {"let go", [](TapToFocusLayer& l) { l.hideTouchRing(); }, none,
         {{"transform.scale", none}, {"opacity", none}}},
        {"tapped", [](TapToFocusLayer& l) { l.pulseTouchRing(); }, tapping,
         {{"transform.scale", tapping}, {"transform.scale", tapping}, {"opacity", none}, {"opacity", none}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touch);
        const auto layer = mark(false);
        layer->showTouchRing();
        // Showing the ring first makes sure it exists in each case; dropping its animations then
        // leaves just those added by the touch under test.
        layer->touchInLayer->removeAllAnimations();
        c.act(*layer);
        const auto keys = layer->touchInLayer->animationKeys();
        ASSERT_EQ(keys.size(), 1u);
        const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(layer->touchInLayer->animationForKey(keys.front()));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->preferredFrameRateRange, c.group);
        // Fatal, because the loop below indexes the group's animations by the expected count.
        ASSERT_EQ(group->animations.size(), c.members.size());
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const auto member = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[i]);
            ASSERT_TRUE(member);
            EXPECT_EQ(member->keyPath, c.members[i].first);
            EXPECT_EQ(member->preferredFrameRateRange, c.members[i].second);
        }
    }
}

TEST(TapToFocusLayerTest, APresentationCopyIsAFreshMark) {
    const auto layer = mark(true);
    // The source is activated, locking and has a ring, so each default found on the copy shows
    // that this state was not carried over, while the frame was.
    layer->isLocking = true;
    layer->showTouchRing();
    const auto copy = std::dynamic_pointer_cast<TapToFocusLayer>(layer->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isActivated);
    EXPECT_FALSE(copy->isLocking);
    EXPECT_EQ(copy->touchInLayer, nullptr);
    EXPECT_EQ(copy->frame(), layer->frame());
}

}  // namespace
}  // namespace tap_to_focus_layer_tests
