// What showing the tablet's camera frame (1440 × 1920) in a window at one pixel a point (1024 ×
// 1366 device pixels) costs: the image shrinker's mean of each pixel's area, the good filter's
// convolution that did it before, and a plain copy of the shown pixels as the reference.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/gfx/ImageShrinker.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace image_shrink_bench {

constexpr int kFrameWidth = 1440, kFrameHeight = 1920;
constexpr int kShownWidth = 1024, kShownHeight = 1366;
// Where the frame lies in the window: off the pixel grid vertically, as it is under a bar.
const gfx::Rect kDevice{{0, 0.5}, {1024, 1365.33}};

std::vector<std::uint32_t> frame() {
    std::vector<std::uint32_t> pixels(std::size_t(kFrameWidth) * kFrameHeight);
    std::uint32_t state = 12345;
    for (auto& p : pixels) {
        state = state * 1664525u + 1013904223u;
        p = 0xff000000u | (state >> 8);
    }
    return pixels;
}

void copyShown(benchmark::State& state) {
    const auto pixels = frame();
    std::vector<std::uint32_t> out(std::size_t(kShownWidth) * kShownHeight);
    for (auto _ : bench::counted(state)) {
        for (int y = 0; y < kShownHeight; ++y)
            std::memcpy(&out[std::size_t(y) * kShownWidth], &pixels[std::size_t(y) * kFrameWidth], kShownWidth * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(copyShown);

void shrinkFrame(benchmark::State& state) {
    const auto pixels = frame();
    std::vector<std::uint32_t> out(std::size_t(kShownWidth) * kShownHeight);
    for (auto _ : bench::counted(state)) {
        gfx::ImageShrinker(kFrameWidth, kFrameHeight, kDevice, 0, 0, kShownWidth, kShownHeight)
            .shrink(pixels.data(), kFrameWidth * 4, out.data(), kShownWidth * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(shrinkFrame);

void goodFilterFrame(benchmark::State& state) {
    auto pixels = frame();
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, kFrameWidth, kFrameHeight,
                                                                  kFrameWidth * 4);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kShownWidth, kShownHeight);
    for (auto _ : bench::counted(state)) {
        cairo_t* cr = cairo_create(target);
        cairo_rectangle(cr, kDevice.minX(), kDevice.minY(), kDevice.width(), kDevice.height());
        cairo_clip(cr);
        cairo_translate(cr, kDevice.minX(), kDevice.minY());
        cairo_scale(cr, kDevice.width() / kFrameWidth, kDevice.height() / kFrameHeight);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
}
BENCHMARK(goodFilterFrame);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"shrinkFrame", "copyShown"},
    {"goodFilterFrame", "copyShown"},
});

}  // namespace image_shrink_bench
