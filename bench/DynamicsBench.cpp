// What one step of the magnifier's dynamics costs: a magnifier-sized view in a preview container
// with its edge boundary, resistance and (while dragged) the attachment to the finger, each step
// writing the view's centre; beside a plain reference of the same arithmetic on a bare point.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/AttachmentBehavior.h"
#include "platform/ui/CollisionBehavior.h"
#include "platform/ui/DynamicAnimator.h"
#include "platform/ui/DynamicItemBehavior.h"
#include "platform/ui/View.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace dynamics_bench {

struct Scene {
    std::shared_ptr<ui::View> container = ui::View::make({0, 0, 390, 520});
    std::shared_ptr<ui::View> magnifier = ui::View::make({114, 179, 161, 161});
    std::shared_ptr<ui::DynamicAnimator> animator = ui::DynamicAnimator::make(container);
    std::shared_ptr<ui::DynamicItemBehavior> item = ui::DynamicItemBehavior::make({magnifier});
    std::shared_ptr<ui::AttachmentBehavior> attachment;

    Scene() {
        dispatch::Clock::useVirtualTime();
        container->addSubview(magnifier);
        const auto collision = ui::CollisionBehavior::make({magnifier});
        collision->addBoundary("leftBoundary", {-80.5, -80.5, 390 + 161, 520 + 161});
        item->allowsRotation = false;
        item->resistance = 10;
        animator->addBehavior(collision);
        animator->addBehavior(item);
        attachment = ui::AttachmentBehavior::make(magnifier, magnifier->center());
    }
};

// A glide: the magnifier flicked about, one step per iteration.
void BM_DynamicsStepGliding(benchmark::State& state) {
    Scene scene;
    int n = 0;
    for (auto _ : bench::counted(state)) {
        if (n++ % 100 == 0) scene.item->addLinearVelocity({(n % 200) ? 900.0 : -900.0, 400}, scene.magnifier);
        scene.animator->step();
    }
    benchmark::DoNotOptimize(scene.magnifier->center());
}
BENCHMARK(BM_DynamicsStepGliding);

// A drag: the attachment follows a moving finger, one step per iteration.
void BM_DynamicsStepAttached(benchmark::State& state) {
    Scene scene;
    scene.animator->addBehavior(scene.attachment);
    double t = 0;
    for (auto _ : bench::counted(state)) {
        t += 1.0 / 120;
        scene.attachment->setAnchorPoint({195 + 150 * std::sin(t), 260 + 200 * std::cos(t)});
        scene.animator->step();
    }
    benchmark::DoNotOptimize(scene.magnifier->center());
}
BENCHMARK(BM_DynamicsStepAttached);

// The plain reference: the same decay, travel and clamp on a bare point.
void BM_PlainPointStep(benchmark::State& state) {
    double x = 195, y = 260, vx = 900, vy = 400;
    const double decay = std::exp(-10.0 / 120), travel = (1 - decay) / 10;
    for (auto _ : bench::counted(state)) {
        x = std::clamp(x + vx * travel, 0.0, 390.0);
        y = std::clamp(y + vy * travel, 0.0, 520.0);
        vx *= decay;
        vy *= decay;
        if (std::hypot(vx, vy) < 1) {
            vx = 900;
            vy = 400;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
}
BENCHMARK(BM_PlainPointStep);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_DynamicsStepGliding", "BM_PlainPointStep"},
    {"BM_DynamicsStepAttached", "BM_PlainPointStep"},
});

}  // namespace dynamics_bench
