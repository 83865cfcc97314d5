// What drawing icons costs: one icon into a 3x image, every family's sheet, and the plain cost
// of an empty image of the same size as the reference.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "artwork/FormatBadges.h"
#include "artwork/ManualControlIcons.h"
#include "common/PreviewButtonType.h"
#include "host/IconSheet.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"

#include <benchmark/benchmark.h>

namespace icon_drawing_bench {

void emptyImage3x(benchmark::State& state) {
    for (auto _ : bench::counted(state)) {
        auto image = gfx::renderImage({56, 28}, 3, false, [] {});
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(emptyImage3x);

void formatBadge3x(benchmark::State& state) {
    for (auto _ : bench::counted(state)) {
        auto image = gfx::renderImage({56, 28}, 3, false,
                                      [] { drawFormatBadgeRAW({0, 0, 56, 28}, 0.5, 5); });
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(formatBadge3x);

void previewButtonIcon3x(benchmark::State& state) {
    const auto type = preview_button_type::fromCaseIndex(static_cast<int>(state.range(0)));
    for (auto _ : bench::counted(state)) {
        auto image = gfx::renderImage({40, 40}, 3, false, [&] {
            drawPreviewScreenButtonIcon(*type, {0, 0, 40, 40}, {0, 0, 40, 40});
        });
        benchmark::DoNotOptimize(image.data());
    }
    state.SetLabel(preview_button_type::name(*type));
}
// Auto letter, padlock with its layer-free shapes, the histogram's gradient, the open padlock's
// transparency layer.
BENCHMARK(previewButtonIcon3x)->Arg(4)->Arg(7)->Arg(13)->Arg(22);

void wholeSheet(benchmark::State& state) {
    const auto families = IconSheet::families();
    for (auto _ : bench::counted(state)) {
        for (const auto& family : families) {
            auto image = IconSheet::render(family);
            benchmark::DoNotOptimize(image.data());
        }
    }
}
BENCHMARK(wholeSheet)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"formatBadge3x", "emptyImage3x"},
    {"previewButtonIcon3x", "emptyImage3x"},
    {"wholeSheet", "emptyImage3x"},
});

}  // namespace icon_drawing_bench
