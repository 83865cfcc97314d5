// Animations on layers: keys, delegates and completion, presentation values mid-flight, paths,
// springs, keyframes, groups, transitions and implicit actions.
#include "platform/dispatch/Clock.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/KeyframeAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace layer_animation_tests {

using namespace layers;
using dispatch::Clock;

namespace {

constexpr double kPi = std::numbers::pi;

// Records what an animation delegate hears, by the animations' "id" values.
class Recorder : public AnimationDelegate {
public:
    void animationDidStart(const Animation& a) override { events.push_back("start " + id(a)); }
    void animationDidStop(const Animation& a, bool finished) override {
        events.push_back((finished ? "finished " : "stopped ") + id(a));
    }
    static std::string id(const Animation& a) { return a.value("id").stringValue().value_or("?"); }
    std::vector<std::string> take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

class LayerAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        layer = Layer::make();
        layer->setBounds({0, 0, 100, 100});
        layer->setPosition({50, 50});
        recorder = std::make_shared<Recorder>();
        Clock::advance(0);  // the turn that made the layer ends
    }

    std::shared_ptr<BasicAnimation> basic(const char* keyPath, AnimationValue from, AnimationValue to,
                                          const char* id, double duration = 1) {
        auto a = BasicAnimation::make(keyPath);
        a->fromValue = std::move(from);
        a->toValue = std::move(to);
        a->duration = duration;
        a->delegate = recorder;
        a->setValue(id, "id");
        return a;
    }

    std::shared_ptr<Layer> layer;
    std::shared_ptr<Recorder> recorder;
};

}  // namespace

TEST_F(LayerAnimation, PresentationAtAQuarterOfTheDuration) {
    struct Case {
        const char* keyPath;
        AnimationValue from, to, expected;
    };
    const Case cases[] = {
        {"opacity", 0.0, 1.0, 0.25},
        {"position", gfx::Point{0, 0}, gfx::Point{100, 40}, gfx::Point{25, 10}},
        {"position.y", 0.0, 200.0, 50.0},
        {"bounds", gfx::Rect(0, 0, 100, 100), gfx::Rect(0, 0, 200, 20), gfx::Rect(0, 0, 125, 80)},
        {"bounds.size", gfx::Size{100, 100}, gfx::Size{200, 20}, gfx::Size{125, 80}},
        {"transform.rotation.z", 0.0, 2 * kPi, kPi / 2},  // a number: a whole turn, not none
        {"transform.scale", 1.0, 3.0, 1.5},
        {"backgroundColor", gfx::Color(0, 0, 0), gfx::Color(1, 0.5, 0), gfx::Color(0.25, 0.125, 0)},
        {"cornerRadius", 0.0, 20.0, 5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyPath);
        auto model = layer->valueForKeyPath(c.keyPath);
        layer->add(basic(c.keyPath, c.from, c.to, c.keyPath), c.keyPath);
        Clock::advance(0.25);
        const AnimationValue shown = layer->presentation()->valueForKeyPath(c.keyPath);
        if (c.expected.holds<double>()) EXPECT_NEAR(*shown.doubleValue(), *c.expected.doubleValue(), 1e-9);
        else EXPECT_EQ(shown, c.expected) << shown;
        EXPECT_EQ(layer->valueForKeyPath(c.keyPath), model);  // the model is untouched
        Clock::advance(0.75);
        EXPECT_EQ(layer->presentation()->valueForKeyPath(c.keyPath), model);
    }
    // The whole-turn rotation above shows as a quarter turn in the transform.
    layer->add(basic("transform.rotation.z", 0.0, 2 * kPi, "r"), "r");
    Clock::advance(0.25);
    EXPECT_NEAR(layer->presentation()->transform().decompose().rotationZ, kPi / 2, 1e-9);
}

TEST_F(LayerAnimation, PresentationBorrowsTheTreeWithoutChangingIt) {
    auto parent = Layer::make();
    parent->addSublayer(layer);
    auto child = Layer::make();
    layer->addSublayer(child);
    layer->add(basic("opacity", 0.0, 1.0, "a"), "a");
    Clock::advance(0.5);
    {
        auto shown = layer->presentation();
        EXPECT_EQ(shown->sublayers(), layer->sublayers());
        EXPECT_EQ(shown->superlayer(), parent);
        EXPECT_EQ(shown->modelLayer(), layer);
        EXPECT_EQ(layer->modelLayer(), layer);
        shown->addSublayer(Layer::make());  // a presentation is not part of the tree
        EXPECT_EQ(shown->sublayers().size(), 1u);
    }
    // Its going away leaves the model's tree as it was.
    EXPECT_EQ(child->superlayer(), layer);
    EXPECT_EQ(layer->superlayer(), parent);
    EXPECT_EQ(parent->sublayers().size(), 1u);
}

TEST_F(LayerAnimation, CompletionReportsFinishedAndRemoves) {
    auto a = basic("opacity", 0.0, 1.0, "fade");
    layer->add(a, "fade");
    EXPECT_TRUE(recorder->events.empty());  // never from inside add
    Clock::advance(0);
    EXPECT_EQ(recorder->take(), (Events{"start fade"}));
    // The layer's copy is what the delegate hears of; the caller's animation is left alone.
    EXPECT_NE(layer->animationForKey("fade"), a);
    EXPECT_EQ(Recorder::id(*layer->animationForKey("fade")), "fade");
    Clock::advance(0.75);
    EXPECT_TRUE(recorder->events.empty());
    Clock::advance(0.25);
    EXPECT_EQ(recorder->take(), (Events{"finished fade"}));
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST_F(LayerAnimation, ReplacingUnderAKeyStopsTheOldOneUnfinished) {
    layer->add(basic("opacity", 0.0, 1.0, "first"), "fade");
    Clock::advance(0.5);
    EXPECT_EQ(recorder->take(), (Events{"start first"}));
    layer->add(basic("opacity", 1.0, 0.0, "second"), "fade");
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_NEAR(layer->presentation()->opacity(), 1.0, 1e-9);  // the new one shows at once
    Clock::advance(0);
    EXPECT_EQ(recorder->take(), (Events{"stopped first", "start second"}));
    Clock::advance(1);
    EXPECT_EQ(recorder->take(), (Events{"finished second"}));
    // Another key runs alongside; keys listed in the order added.
    layer->add(basic("opacity", 0.0, 1.0, "x"), "x");
    layer->add(basic("position", gfx::Point{}, gfx::Point{1, 1}, "y"), "y");
    layer->add(basic("opacity", 0.0, 1.0, "x2"), "x");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"y", "x"}));
}

TEST_F(LayerAnimation, RemovalStopsUnfinishedAfterTheTurn) {
    layer->add(basic("opacity", 0.0, 1.0, "a"), "a");
    layer->add(basic("position", gfx::Point{}, gfx::Point{100, 100}, "b"), "b");
    Clock::advance(0.5);
    recorder->take();
    layer->removeAnimation("a");
    EXPECT_EQ(layer->presentation()->opacity(), 1.0);  // gone from the screen at once
    EXPECT_TRUE(recorder->events.empty());           // told on the next turn
    Clock::advance(0);
    EXPECT_EQ(recorder->take(), (Events{"stopped a"}));
    layer->removeAnimation("a");  // twice: nothing more
    layer->removeAnimation("unknown");
    layer->removeAllAnimations();
    Clock::advance(0);
    EXPECT_EQ(recorder->take(), (Events{"stopped b"}));
    Clock::advance(2);
    EXPECT_TRUE(recorder->events.empty());  // no late completion of removed animations

    // A layer that goes away stops its animations unfinished too.
    layer->add(basic("opacity", 0.0, 1.0, "orphan"), "o");
    Clock::advance(0.1);
    recorder->take();
    layer.reset();
    Clock::advance(0);
    EXPECT_EQ(recorder->take(), (Events{"stopped orphan"}));
}

TEST_F(LayerAnimation, DelegateMayChangeAnimationsFromItsCallbacks) {
    // A stop handler that starts the next animation under the same key, as chained animations do.
    int rounds = 0;
    std::function<void()> next = [&] {
        auto a = basic("opacity", 0.0, 1.0, "round", 0.5);
        a->didStop = [&](const Animation&, bool finished) {
            if (finished && ++rounds < 3) next();
        };
        layer->add(a, "loop");
    };
    next();
    Clock::advance(2);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(layer->animationForKey("loop"), nullptr);
}

TEST_F(LayerAnimation, UnsetValuesComeFromTheLayer) {
    Transaction::begin();
    Transaction::setDisableActions(true);
    layer->setOpacity(0.5);
    Transaction::commit();
    struct Case {
        const char* name;
        AnimationValue from, to, by;
        double expected;  // at half time
    };
    const Case cases[] = {
        {"from and by", 0.0, nullptr, 0.4, 0.2},
        {"by and to", nullptr, 1.0, 0.4, 0.8},
        {"from only: towards the model", 0.0, nullptr, nullptr, 0.25},
        {"to only: from the model", nullptr, 1.0, nullptr, 0.75},
        {"by only", nullptr, nullptr, 0.2, 0.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = basic("opacity", c.from, c.to, "v");
        a->byValue = c.by;
        layer->add(a, "v");
        Clock::advance(0.5);
        EXPECT_NEAR(layer->presentation()->opacity(), c.expected, 1e-9);
        Clock::advance(0.5);
    }
    // Without any value: from what is on screen when added to the model value.
    layer->add(basic("opacity", 0.0, 0.2, "shown"), "shown");
    Clock::advance(0.5);
    layer->add(basic("opacity", nullptr, nullptr, "none"), "shown");
    EXPECT_NEAR(*static_cast<const BasicAnimation&>(*layer->animationForKey("shown")).fromValue.doubleValue(), 0.1, 1e-9);
    Clock::advance(0.5);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.3, 1e-9);
}

TEST_F(LayerAnimation, RefusesPropertyAnimationsWithoutAKeyPath) {
    layer->add(BasicAnimation::make(""), "bad");
    layer->add(nullptr, "null");
    EXPECT_TRUE(layer->animationKeys().empty());
    // An empty key gets one of its own.
    layer->add(basic("opacity", 0.0, 1.0, "a"));
    layer->add(basic("opacity", 0.0, 1.0, "b"));
    const auto keys = layer->animationKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_FALSE(keys[0].empty());
}

TEST_F(LayerAnimation, PathsBlendElementByElementOrJumpAtTheEnd) {
    const gfx::Path small = gfx::Path::rect({0, 0, 10, 10});
    const gfx::Path large = gfx::Path::rect({0, 0, 50, 90});
    const gfx::Path expected = gfx::Path::rect({0, 0, 20, 30});
    EXPECT_EQ(AnimationValue::interpolate(small, large, 0.25), AnimationValue(expected));

    // Curves blend their control points too.
    gfx::Path a, b;
    a.moveTo({0, 0});
    a.curveTo({10, 0}, {0, 10}, {10, 10});
    a.quadCurveTo({20, 0}, {15, 5});
    b.moveTo({100, 0});
    b.curveTo({110, 40}, {100, 50}, {110, 50});
    b.quadCurveTo({120, 40}, {115, 45});
    const auto mid = *AnimationValue::interpolate(a, b, 0.5).pathValue();
    ASSERT_EQ(mid.elements().size(), 3u);
    EXPECT_EQ(mid.elements()[1].points[0], (gfx::Point{50, 30}));  // first control point
    EXPECT_EQ(mid.elements()[1].points[2], (gfx::Point{60, 20}));  // end point
    EXPECT_EQ(mid.elements()[2].points[0], (gfx::Point{65, 25}));

    // Different structures cannot blend: the start path holds until the end.
    const gfx::Path oval = gfx::Path::oval({0, 0, 50, 50});
    EXPECT_EQ(AnimationValue::interpolate(small, oval, 0.99), AnimationValue(small));
    EXPECT_EQ(AnimationValue::interpolate(small, oval, 1.0), AnimationValue(oval));

    // Through a shape layer's "path" at a quarter of the way.
    auto shape = ShapeLayer::make();
    shape->setPath(small);
    Clock::advance(0);
    auto anim = BasicAnimation::make("path");
    anim->toValue = large;
    anim->duration = 1;
    shape->add(anim, "path");
    Clock::advance(0.25);
    auto shown = std::dynamic_pointer_cast<ShapeLayer>(shape->presentation());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->path(), expected);
    EXPECT_EQ(shape->path(), small);
}

TEST_F(LayerAnimation, InterpolationOfOtherValues) {
    // Colours blend straight; against no colour they fade the same hue.
    const auto toClear = *AnimationValue::interpolate(gfx::Color(1, 0, 0), nullptr, 0.5).colorValue();
    EXPECT_EQ(toClear, gfx::Color(1, 0, 0, 0.5));
    // Transforms blend by their parts, the rotation the short way round.
    const auto t = *AnimationValue::interpolate(Transform3D::rotation(kPi * 0.9, 0, 0, 1),
                                                Transform3D::rotation(-kPi * 0.9, 0, 0, 1), 0.5)
                        .transformValue();
    EXPECT_NEAR(std::fabs(t.decompose().rotationZ), kPi, 1e-9);
    const auto s = *AnimationValue::interpolate(Transform3D::scaling(1, 1).translated(10, 0),
                                                Transform3D::scaling(3, 5).translated(30, 0), 0.5)
                        .transformValue();
    EXPECT_NEAR(s.decompose().scaleX, 2, 1e-9);
    EXPECT_NEAR(s.decompose().scaleY, 3, 1e-9);
    // Values that cannot blend switch at the end; springs may overshoot numbers.
    EXPECT_EQ(AnimationValue::interpolate(true, false, 0.9), AnimationValue(true));
    EXPECT_EQ(AnimationValue::interpolate(1.0, gfx::Point{}, 1.0), AnimationValue(gfx::Point{}));
    EXPECT_NEAR(*AnimationValue::interpolate(0.0, 10.0, 1.2).doubleValue(), 12, 1e-9);
}

TEST(SpringAnimation, SettlesAtItsEnd) {
    struct Case {
        const char* name;
        double mass, stiffness, damping, velocity;
        bool overshoots;
    };
    const Case cases[] = {
        {"under-damped", 1, 100, 10, 0, true},
        {"critically damped", 1, 100, 20, 0, false},
        {"over-damped", 1, 100, 40, 0, false},
        {"critical, thrown past the end", 1, 200, 28.28, 30, true},
        {"heavy", 3, 300, 15, -2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spring = SpringAnimation::make("position.x");
        spring->mass = c.mass;
        spring->stiffness = c.stiffness;
        spring->damping = c.damping;
        spring->initialVelocity = c.velocity;
        EXPECT_EQ(spring->springFraction(0), 0);
        const double settle = spring->settlingDuration();
        ASSERT_TRUE(std::isfinite(settle));
        EXPECT_GT(settle, 0);
        double peak = 0;
        bool leftTolerance = false;
        for (double t = 0; t < settle * 3; t += settle / 500) {
            const double f = spring->springFraction(t);
            peak = std::max(peak, f);
            if (t >= settle && std::fabs(f - 1) > 0.001 + 1e-9) leftTolerance = true;
        }
        EXPECT_FALSE(leftTolerance);  // once settled, it stays settled
        EXPECT_GT(std::fabs(spring->springFraction(settle * 0.9) - 1), 0.0005);
        EXPECT_EQ(peak > 1.001, c.overshoots) << peak;
    }
    // The damped-oscillator solution at a known point: x = 1 − e^(−5t)(cos ωt + 5/ω sin ωt).
    auto spring = SpringAnimation::make("opacity");
    const double w = std::sqrt(75.0), t = 0.3;
    EXPECT_NEAR(spring->springFraction(t), 1 - std::exp(-5 * t) * (std::cos(w * t) + 5 / w * std::sin(w * t)), 1e-12);
    // A spring that cannot move jumps to its end; without damping it never settles.
    spring->mass = 0;
    EXPECT_EQ(spring->springFraction(0.1), 1);
    spring->mass = 1;
    spring->damping = 0;
    EXPECT_TRUE(std::isinf(spring->settlingDuration()));
}

TEST_F(LayerAnimation, SpringDrivesThePresentation) {
    auto spring = SpringAnimation::make("position.x");
    spring->fromValue = 0.0;
    spring->toValue = 100.0;
    spring->duration = spring->settlingDuration();
    spring->timingFunction = MediaTimingFunction::easeIn();  // ignored by springs
    spring->fillMode = FillMode::forwards;
    spring->isRemovedOnCompletion = false;
    layer->add(spring, "spring");
    Clock::advance(0.125);
    // The clock reads seconds since 1970, good to a fraction of a microsecond.
    EXPECT_NEAR(layer->presentation()->position().x, 100 * spring->springFraction(0.125), 1e-3);
    Clock::advance(spring->duration);
    EXPECT_NEAR(layer->presentation()->position().x, 100, 0.1 + 1e-9);
}

TEST_F(LayerAnimation, KeyframesWithKeyTimesAndSegmentCurves) {
    auto a = KeyframeAnimation::make("position.x");
    a->values = {0.0, 10.0, 110.0};
    a->keyTimes = {0, 0.5, 1};
    a->timingFunctions = {MediaTimingFunction::linear(), MediaTimingFunction::easeIn()};
    a->duration = 2;
    struct Case {
        double fraction, expected;
    };
    const Case cases[] = {{0, 0}, {0.25, 5}, {0.5, 10}, {0.75, 10 + 100 * 0.315357}, {1, 110}};
    for (const auto& c : cases) EXPECT_NEAR(*a->valueAt(c.fraction).doubleValue(), c.expected, 1e-4) << c.fraction;

    // Key times that disagree with the values are spread evenly; discrete holds each value.
    a->keyTimes = {0, 1};
    a->calculationMode = CalculationMode::discrete;
    EXPECT_EQ(*a->valueAt(0.4).doubleValue(), 0);
    EXPECT_EQ(*a->valueAt(0.6).doubleValue(), 10);
    EXPECT_TRUE(KeyframeAnimation::make("opacity")->valueAt(0.5).isNull());

    a->calculationMode = CalculationMode::linear;
    a->timingFunctions.clear();
    layer->add(a, "k");
    Clock::advance(1.5);  // three quarters of the way
    EXPECT_NEAR(layer->presentation()->position().x, 60, 1e-9);
}

TEST_F(LayerAnimation, GroupRunsMembersInItsOwnTime) {
    auto fade = BasicAnimation::make("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;  // no duration: the group's
    fade->delegate = recorder;
    fade->setValue("member", "id");
    auto move = BasicAnimation::make("position.x");
    move->fromValue = 0.0;
    move->toValue = 100.0;
    move->beginTime = 1;  // one second into the group
    move->duration = 1;
    auto group = AnimationGroup::make();
    group->animations = {fade, move};
    group->duration = 2;
    group->delegate = recorder;
    group->setValue("group", "id");
    layer->add(group, "g");
    fade->toValue = 0.5;  // the group's members were copied when it was added
    Clock::advance(0.5);
    auto shown = layer->presentation();
    EXPECT_NEAR(shown->opacity(), 0.25, 1e-9);
    EXPECT_EQ(shown->position().x, 50);  // the move has not begun: the model shows
    Clock::advance(1);
    shown = layer->presentation();
    EXPECT_NEAR(shown->opacity(), 0.75, 1e-9);
    EXPECT_NEAR(shown->position().x, 50, 1e-9);
    Clock::advance(0.5);
    EXPECT_EQ(recorder->take(), (Events{"start group", "finished group"}));  // members are not told
}

// A group held at its end (filling forwards, not removed) holds the members that end with it at
// their last values, though they do not fill themselves; a member that ended earlier is gone.
TEST_F(LayerAnimation, AGroupHeldAtItsEndHoldsTheMembersThatEndWithIt) {
    auto fade = BasicAnimation::make("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;  // the group's duration
    auto move = BasicAnimation::make("position.x");
    move->fromValue = 0.0;
    move->toValue = 100.0;
    move->duration = 0.1;  // ends half-way through the group
    auto group = AnimationGroup::make();
    group->animations = {fade, move};
    group->duration = 0.2;
    group->timingFunction = MediaTimingFunction::easeIn();
    group->fillMode = FillMode::forwards;
    group->isRemovedOnCompletion = false;
    layer->add(group, "g");
    Clock::advance(0.1);
    EXPECT_GT(layer->presentation()->opacity(), 0.1) << "still fading";
    for (const double later : {0.1, 0.05, 1.0}) {
        Clock::advance(later);
        const auto shown = layer->presentation();
        EXPECT_NEAR(shown->opacity(), 0.0, 1e-4);
        EXPECT_EQ(shown->position().x, 50) << "the earlier member is over: the model shows";
    }
    // Without its own forward fill the group, once over, lets its members go too.
    group->fillMode = FillMode::removed;
    layer->add(group, "g");
    Clock::advance(1);
    EXPECT_NEAR(layer->presentation()->opacity(), 1.0, 1e-9);
}

TEST_F(LayerAnimation, TransitionShowsTheOldLookGivingWay) {
    layer->setBackgroundColor(gfx::Color(1, 0, 0));
    auto t = Transition::make(TransitionType::push, TransitionSubtype::fromRight);
    t->duration = 0.25;
    t->timingFunction = MediaTimingFunction::easeIn();
    layer->add(t);
    EXPECT_NE(layer->animationForKey("transition"), nullptr);
    Clock::advance(0.125);
    const auto shown = layer->presentation();
    ASSERT_EQ(shown->activeTransitions().size(), 1u);
    const auto& active = shown->activeTransitions()[0];
    EXPECT_EQ(active.type, "push");
    EXPECT_EQ(active.subtype, "fromRight");
    EXPECT_NEAR(active.progress, MediaTimingFunction::easeIn().evaluate(0.5), 1e-9);
    ASSERT_TRUE(active.snapshot);
    EXPECT_EQ(active.snapshot->pixel(50, 50), (gfx::RGBA8{255, 0, 0, 255}));
    Clock::advance(0.125);
    EXPECT_TRUE(layer->presentation()->activeTransitions().empty());
}

TEST_F(LayerAnimation, ImplicitActionsAnimateChangesOfShownLayers) {
    // A layer made in this turn changes without animation.
    auto fresh = Layer::make();
    fresh->setOpacity(0);
    EXPECT_FALSE(fresh->hasAnimations());

    layer->setOpacity(0);
    auto action = std::dynamic_pointer_cast<const BasicAnimation>(layer->animationForKey("opacity"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->duration, 0.25);
    EXPECT_EQ(action->fromValue, AnimationValue(1.0));
    Clock::advance(0.125);
    EXPECT_NEAR(layer->presentation()->opacity(), 1 - MediaTimingFunction::defaultCurve().evaluate(0.5), 1e-9);
    // A change in flight starts from what is shown.
    const double shown = layer->presentation()->opacity();
    layer->setOpacity(1);
    action = std::dynamic_pointer_cast<const BasicAnimation>(layer->animationForKey("opacity"));
    EXPECT_NEAR(*action->fromValue.doubleValue(), shown, 1e-9);
    Clock::advance(0.25);
    EXPECT_FALSE(layer->hasAnimations());

    // A write to a part of a property animates that part.
    layer->setValueForKeyPath(kPi, "transform.rotation.z");
    EXPECT_NE(layer->animationForKey("transform.rotation.z"), nullptr);
    Clock::advance(0.25);

    // Properties without an action, and layers or transactions that turn actions off.
    layer->setHidden(true);
    layer->setMasksToBounds(true);
    EXPECT_FALSE(layer->hasAnimations());
    layer->setImplicitAnimationsEnabled(false);
    layer->setPosition({1, 1});
    EXPECT_FALSE(layer->hasAnimations());
    layer->setImplicitAnimationsEnabled(true);
    Transaction::begin();
    Transaction::setDisableActions(true);
    layer->setPosition({2, 2});
    Transaction::commit();
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_EQ(layer->position(), (gfx::Point{2, 2}));
}

namespace {

class ActionDelegate : public LayerDelegate {
public:
    void drawLayer(Layer&, gfx::Context&) override {}
    std::optional<std::shared_ptr<Animation>> actionForLayer(Layer&, std::string_view key) override {
        keys.emplace_back(key);
        if (key == "opacity") return std::shared_ptr<Animation>();  // no action
        if (key == "position") return animation;
        return std::nullopt;  // the layer's default
    }
    std::vector<std::string> keys;
    std::shared_ptr<BasicAnimation> animation;
};

}  // namespace

TEST_F(LayerAnimation, DelegateChoosesTheAction) {
    auto delegate = std::make_shared<ActionDelegate>();
    delegate->animation = std::make_shared<BasicAnimation>();  // no key path, no values
    delegate->animation->duration = 2;
    layer->delegate = delegate;
    layer->setImplicitAnimationsEnabled(false);  // the delegate's actions still run

    layer->setOpacity(0.5);
    layer->setPosition({80, 80});
    layer->setCornerRadius(4);
    EXPECT_EQ(delegate->keys, (std::vector<std::string>{"opacity", "position", "cornerRadius"}));
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"position"}));
    // The key path and start value were filled in on the layer's copy, not the delegate's.
    const auto& added = static_cast<const BasicAnimation&>(*layer->animationForKey("position"));
    EXPECT_EQ(added.keyPath, "position");
    EXPECT_EQ(added.fromValue, AnimationValue(gfx::Point{50, 50}));
    EXPECT_TRUE(delegate->animation->keyPath.empty());
    Clock::advance(1);
    EXPECT_EQ(layer->presentation()->position(), (gfx::Point{65, 65}));
}

// What a wait for the screen to come to rest asks: a finite animation counts from its add (a
// delayed start included) until it ends on the clock, in a sublayer or a mask as well; one that
// repeats or reverses without end, or is held still, never counts; one kept after its end does
// not either.
TEST_F(LayerAnimation, FiniteAnimationsCountUntilTheyEndAndEndlessOnesNever) {
    auto sublayer = Layer::make();
    auto mask = Layer::make();
    layer->addSublayer(sublayer);
    layer->setMask(mask);
    Clock::advance(0);
    EXPECT_FALSE(layer->hasFiniteAnimationRunning());
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), nullptr);

    struct Case {
        const char* name;
        double duration, repeatCount, repeatDuration, speed, delay;
        bool autoreverses;
        FillMode fill;
        bool removedOnCompletion;
        double lasts;  // seconds it counts for; infinity: it never does
    };
    const double never = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"one cycle", 1, 0, 0, 1, 0, false, FillMode::removed, true, 1},
        {"three cycles, reversing", 0.5, 3, 0, 1, 0, true, FillMode::removed, true, 3},
        {"a repeat duration", 1, 0, 2.5, 1, 0, false, FillMode::removed, true, 2.5},
        {"twice as fast", 1, 0, 0, 2, 0, false, FillMode::removed, true, 0.5},
        {"a delayed start", 1, 0, 0, 1, 1, false, FillMode::removed, true, 2},
        {"kept after its end", 1, 0, 0, 1, 0, false, FillMode::forwards, false, 1},
        {"repeating forever", 1, never, 0, 1, 0, false, FillMode::removed, true, never},
        {"reversing forever", 0.5, never, 0, 1, 0, true, FillMode::removed, true, never},
        {"held still", 1, 0, 0, 0, 0, false, FillMode::removed, true, never},
    };
    for (const auto& c : cases) {
        for (const auto& target : {layer, sublayer, mask}) {
            SCOPED_TRACE(std::string(c.name) + (target == layer ? " on the layer" : target == sublayer ? " on a sublayer" : " on the mask"));
            auto a = basic("opacity", 1.0, 0.0, c.name, c.duration);
            a->repeatCount = c.repeatCount;
            a->repeatDuration = c.repeatDuration;
            a->speed = c.speed;
            a->autoreverses = c.autoreverses;
            a->fillMode = c.fill;
            a->isRemovedOnCompletion = c.removedOnCompletion;
            if (c.delay > 0) a->beginTime = currentMediaTime() + c.delay;
            target->add(a, "fade");
            const bool finite = std::isfinite(c.lasts);
            EXPECT_EQ(target->hasFiniteAnimationRunning(), finite);
            EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), finite ? target.get() : nullptr);
            Clock::advance(finite ? c.lasts - 0.05 : 100);
            EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), finite ? target.get() : nullptr) << "just before its end";
            Clock::advance(0.1);
            EXPECT_FALSE(target->hasFiniteAnimationRunning()) << "after its end";
            EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), nullptr) << "after its end";
            target->removeAllAnimations();
            Clock::advance(0);
        }
    }
    // An endless one beside a finite one: the finite one alone decides.
    auto pulse = basic("opacity", 1.0, 0.5, "pulse", 0.5);
    pulse->repeatCount = never;
    sublayer->add(pulse, "pulse");
    layer->add(basic("position.x", 0.0, 10.0, "move", 1), "move");
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), layer.get());
    Clock::advance(1.05);
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(), nullptr);
    EXPECT_TRUE(sublayer->hasAnimations());

    // A limit leaves out the long ones: a five-second cross-fade played at half speed lasts ten
    // seconds of the clock, a delay is not part of the length, and three half-second cycles make
    // one and a half.
    auto slow = basic("opacity", 1.0, 0.0, "slow", 5);
    slow->speed = 0.5;
    sublayer->add(slow, "slow");
    EXPECT_TRUE(layer->firstLayerWithFiniteAnimation() != nullptr);
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(10), nullptr);
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(10.5), sublayer.get());
    auto later = basic("position.x", 0.0, 10.0, "later", 0.5);
    later->repeatCount = 3;
    later->beginTime = currentMediaTime() + 20;
    mask->add(later, "later");
    EXPECT_EQ(layer->firstLayerWithFiniteAnimation(2), mask.get());
    EXPECT_FALSE(mask->hasFiniteAnimationRunning(1.5));
}

// A readout that follows live values re-aims its animation before each one ends: from the third
// takeover in a row the stream counts as endless. A key animated afresh once the last one ended
// (or was removed) counts again.
TEST_F(LayerAnimation, AnimationsReAimedBeforeTheyEndBecomeAStreamThatDoesNotCount) {
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        layer->add(basic("position.x", 0.0, 10.0 * tick, "tick", 0.5), "position.x");
        EXPECT_EQ(layer->hasFiniteAnimationRunning(), tick < 3);
        Clock::advance(0.25);
    }
    Clock::advance(1);
    EXPECT_FALSE(layer->hasAnimations());
    layer->add(basic("position.x", 0.0, 10.0, "fresh", 0.5), "position.x");
    EXPECT_TRUE(layer->hasFiniteAnimationRunning());
    layer->removeAnimation("position.x");
    layer->add(basic("position.x", 0.0, 20.0, "after removal", 0.5), "position.x");
    EXPECT_TRUE(layer->hasFiniteAnimationRunning());
    // Another key's takeovers are its own.
    layer->add(basic("opacity", 1.0, 0.0, "fade", 0.5), "opacity");
    EXPECT_TRUE(layer->hasFiniteAnimationRunning());
    Clock::advance(1);
}

// A readout whose ticks fall due just as its last animation ends (the tick's period its animation's
// length, on a clock that runs the end first) is as much a stream: each one follows straight on
// from the one before. One a little more than a frame after the end counts again.
TEST_F(LayerAnimation, AnimationsFollowingStraightOnFromTheLastOneEndedAreAStreamToo) {
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        layer->add(basic("position.x", 0.0, 10.0 * tick, "tick", 0.5), "position.x");
        EXPECT_EQ(layer->hasFiniteAnimationRunning(), tick < 3);
        Clock::advance(0.5);
        EXPECT_FALSE(layer->hasAnimations()) << "the tick's animation ran its course";
    }
    Clock::advance(0.02);
    layer->add(basic("position.x", 0.0, 10.0, "after a pause", 0.5), "position.x");
    EXPECT_TRUE(layer->hasFiniteAnimationRunning());
    Clock::advance(1);
}

}  // namespace layer_animation_tests
