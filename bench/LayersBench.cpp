// What rendering a screen of layers costs: a phone-sized tree of about 200 layers (rounded cells,
// borders, a shadow, shapes and animations in flight), beside the plain cost of an empty image of
// the same size.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/ShapeLayer.h"

#include <benchmark/benchmark.h>

namespace layers_bench {

// Builds one layer tree and times drawing it into a fresh image, next to making and reading out an
// image with nothing drawn. Both benchmarks use the same size and scale and do the same image work
// in their loops, so the gap between them is the cost of the layer rendering. The tree is built
// once, before the measured loop, and each iteration renders it again.
constexpr gfx::Size kScreen{390, 844};
constexpr double kScale = 3;

std::shared_ptr<layers::Layer> makeTree() {
    using namespace layers;
    auto root = Layer::make();
    root->setFrame({{0, 0}, kScreen});
    root->setBackgroundColor(gfx::Color::black());
    int count = 1;
    for (int row = 0; row < 20; ++row) {
        auto strip = Layer::make();
        // The last row starts at 40 * 19 + 20 = 780 and ends at 816, inside the screen's 844
        // points.
        strip->setFrame({0, 40.0 * row + 20, kScreen.width, 36});
        root->addSublayer(strip);
        ++count;
        for (int column = 0; column < 9; ++column) {
            // The diagonal pattern gives three shapes in every fourth row and two in the others,
            // 45 of the 180 cells.
            const bool shape = (row + column) % 4 == 0;
            std::shared_ptr<Layer> cell;
            if (shape) {
                auto s = ShapeLayer::make();
                s->setPath(gfx::Path::oval({0, 0, 36, 36}));
                s->setFillColor(std::nullopt);
                s->setStrokeColor(gfx::Color(1, 0.6, 0));
                s->setLineWidth(3);
                s->setStrokeEnd(0.75);
                cell = s;
            } else {
                cell = Layer::make();
                // Dividing by 180.0 keeps the hue fractional and below 1: the last cell gets 179 /
                // 180.
                cell->setBackgroundColor(gfx::Color::fromHSB((row * 9 + column) / 180.0, 0.6, 0.9));
                cell->setCornerRadius(8);
            }
            // Relative to the strip, hence y is 0; the last column ends at 8 + 42 * 8 + 36 = 380
            // of 390.
            cell->setFrame({8 + 42.0 * column, 0, 36, 36});
            if (column == 4) {
                cell->setBorderWidth(2);
                cell->setBorderColor(gfx::Color::white());
            }
            if (row == 10 && column == 4) {
                cell->setShadowOpacity(0.5);
                cell->setShadowRadius(6);
            }
            // Columns 1, 4 and 7 match, so 3 * 20 = 60 cells spin; the label in renderLayerTree
            // states this number and must follow changes here.
            if (column % 3 == 1) {
                auto spin = BasicAnimation::make("transform.rotation.z");
                spin->fromValue = 0.0;
                spin->toValue = 6.28;
                spin->duration = 2;
                // Without an end, the spin cannot run out however many iterations are measured.
                spin->repeatCount = INFINITY;
                cell->add(spin, "spin");
            }
            strip->addSublayer(cell);
            ++count;
        }
    }
    (void)count;  // 201 layers
    return root;
}

void emptyScreenImage(benchmark::State& state) {
    for (auto _ : bench::counted(state)) {
        gfx::ImageContext image(kScreen, kScale);
        benchmark::DoNotOptimize(image.makeImage().data());
    }
}
BENCHMARK(emptyScreenImage)->Unit(benchmark::kMillisecond);

void renderLayerTree(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    const auto root = makeTree();
    for (auto _ : bench::counted(state)) {
        gfx::ImageContext image(kScreen, kScale);
        layers::LayerRenderer::render(*root, *image.context());
        benchmark::DoNotOptimize(image.makeImage().data());
    }
    state.SetLabel("201 layers, 60 animated, 3x");
}
BENCHMARK(renderLayerTree)->Unit(benchmark::kMillisecond);

// The strings must match the registered function names, so rename them together.
[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"renderLayerTree", "emptyScreenImage"},
});

}  // namespace layers_bench
