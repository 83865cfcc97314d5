// What drawing a line of text costs at 3x: the same readout drawn again unchanged at the same
// place (as one over the preview is at each of its frames), the same text laid out anew at each
// drawing (a new place each time), and the plain fill of a rectangle of the text's size as the
// reference.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"

#include <benchmark/benchmark.h>

namespace text_drawing_bench {

const gfx::Rect kBox{10, 10, 0, 20};
const gfx::Size kCanvas{120, 40};

gfx::AttributedString readout() {
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(15);
    attributes.foregroundColor = gfx::Color::white();
    return gfx::AttributedString("0.0 EV", attributes);
}

void rectangleFill(benchmark::State& state) {
    gfx::ImageContext image(kCanvas, 3);
    auto ctx = image.context();
    const gfx::Rect r{kBox.minX(), kBox.minY(), readout().size().width, kBox.height()};
    for (auto _ : bench::counted(state)) {
        ctx->clearRect({{0, 0}, kCanvas});
        ctx->setFillColor(gfx::Color::white());
        ctx->fillRect(r);
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(rectangleFill);

void readoutRedrawn(benchmark::State& state) {
    gfx::ImageContext image(kCanvas, 3);
    auto ctx = image.context();
    const gfx::AttributedString text = readout();
    for (auto _ : bench::counted(state)) {
        ctx->clearRect({{0, 0}, kCanvas});
        ctx->drawText(text, kBox);
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(readoutRedrawn);

void readoutLaidOutEachTime(benchmark::State& state) {
    gfx::ImageContext image(kCanvas, 3);
    auto ctx = image.context();
    const gfx::AttributedString text = readout();
    double shift = 0;
    for (auto _ : bench::counted(state)) {
        ctx->clearRect({{0, 0}, kCanvas});
        // A place never drawn at before: the text is laid out and outlined again.
        shift += 1.0 / 4096;
        if (shift >= 1) shift = 0;
        ctx->drawText(text, {kBox.minX() + shift, kBox.minY(), 0, kBox.height()});
        benchmark::DoNotOptimize(image.pixels().data());
    }
}
BENCHMARK(readoutLaidOutEachTime);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"readoutRedrawn", "rectangleFill"},
    {"readoutLaidOutEachTime", "rectangleFill"},
});

}  // namespace text_drawing_bench
