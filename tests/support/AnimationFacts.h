#pragma once
// The timing of the animation a layer runs under a key, read back in the terms a view-animation
// block was given: its duration, its delay, its curve, and for a spring its damping ratio (and,
// for a spring given by duration and bounce, that perceptual duration). Read it right after the
// block ran: the delay is counted from now.

#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/SpringAnimation.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace test_support {

struct AnimationFacts {
    bool present = false;
    double duration = 0;
    double delay = 0;
    // "linear", "easeIn", "easeOut", "easeInEaseOut", "default", "custom"; "spring" for a spring.
    std::string curve;
    std::optional<double> dampingRatio;
    // 2 pi / the spring's natural frequency: the perceptual duration of a spring given by bounce.
    std::optional<double> springPeriod;
    double springInitialVelocity = 0;

    static AnimationFacts of(const std::shared_ptr<layers::Layer>& layer, std::string_view key) {
        AnimationFacts facts;
        if (!layer) return facts;
        const auto animation = layer->animationForKey(key);
        if (!animation) return facts;
        facts.present = true;
        facts.duration = animation->duration;
        facts.delay = animation->beginTime > 0 ? std::max(0.0, animation->beginTime - layers::currentMediaTime()) : 0;
        if (const auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(animation)) {
            facts.curve = "spring";
            const double k = spring->stiffness / spring->mass;
            facts.dampingRatio = spring->damping / (2 * std::sqrt(spring->stiffness * spring->mass));
            facts.springPeriod = 2 * std::numbers::pi / std::sqrt(k);
            facts.springInitialVelocity = spring->initialVelocity;
            return facts;
        }
        using F = layers::MediaTimingFunction;
        const auto timing = animation->timingFunction.value_or(F::linear());
        if (timing == F::linear()) facts.curve = "linear";
        else if (timing == F::easeIn()) facts.curve = "easeIn";
        else if (timing == F::easeOut()) facts.curve = "easeOut";
        else if (timing == F::easeInEaseOut()) facts.curve = "easeInEaseOut";
        else if (timing == F::defaultCurve()) facts.curve = "default";
        else facts.curve = "custom";
        return facts;
    }
};

}  // namespace test_support
