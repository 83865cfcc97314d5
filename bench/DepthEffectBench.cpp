// What the photo page's depth effect costs at full screen (the default phone's 1170 × 1560 picture
// area of a 4:3 photo): the depth map of the scene simulator's view blurs its picture at f/2.8,
// beside a plain Gaussian blur of the same picture at the effect's strongest radius and a plain
// copy of it.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/imaging/DepthBlurEffect.h"
#include "platform/imaging/Filters.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/PixelBuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace depth_effect_bench {

constexpr int kWidth = 1170, kHeight = 1560;
constexpr float kAperture = 2.8f;

capture::FrameSettings wideCamera() { return wideCameraAtChart(400); }

std::shared_ptr<imaging::PixelBuffer> picture() {
    return capture::SceneSimulator::shared().render(wideCamera(), kWidth, kHeight, capture::VideoOrientation::portrait,
                                                    false, 0);
}

std::shared_ptr<imaging::PixelBuffer> depthMap() {
    // The camera's depth maps are a quarter of the picture each way.
    return capture::SceneSimulator::shared().renderDisparity(wideCamera(), kWidth / 4, kHeight / 4,
                                                             capture::VideoOrientation::portrait, false);
}

void BM_DepthEffect(benchmark::State& state) {
    const auto pixels = picture();
    const auto depth = depthMap();
    for (auto _ : bench::counted(state)) {
        auto out = imaging::DepthBlurEffect::apply(*pixels, *depth, kAperture).valueOr(nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels->size()));
}
BENCHMARK(BM_DepthEffect)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: one Gaussian blur over the whole picture at the effect's strongest radius.
void BM_GaussianBlurSameSize(benchmark::State& state) {
    const auto pixels = picture();
    auto out = imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::bgra8);
    const float sigma = imaging::DepthBlurEffect::blurRadius(kHeight, kAperture);
    for (auto _ : bench::counted(state)) {
        const bool done = imaging::gaussianBlur(imaging::viewOf(*pixels), imaging::mutableViewOf(*out), sigma);
        benchmark::DoNotOptimize(done);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels->size()));
}
BENCHMARK(BM_GaussianBlurSameSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: a copy of the same picture.
void BM_CopyPicture(benchmark::State& state) {
    const auto pixels = picture();
    std::vector<std::uint8_t> copy(pixels->size());
    for (auto _ : bench::counted(state)) {
        std::memcpy(copy.data(), pixels->data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels->size()));
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_DepthEffect", "BM_CopyPicture"},
    {"BM_GaussianBlurSameSize", "BM_CopyPicture"},
    {"BM_DepthEffect", "BM_GaussianBlurSameSize"},
});

}  // namespace depth_effect_bench
