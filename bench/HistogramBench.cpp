// What counting a histogram costs: red, green and blue of a 1920 × 1440 camera frame (rendered
// once by the scene simulator, before the measurement), on one thread and in bands of rows on
// several; and of the half-scale copies the live histograms count (the frame delivery makes them
// for every frame): 960 × 720 of a 1920 × 1440 frame, 240 × 320 of the phones' 480 × 640 preview.
// Beside a plain copy of a frame of the same size and, where OpenCV is installed, its histogram of
// the same three channels of the full frame on one thread.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/imaging/Histogram.h"
#include "platform/imaging/PixelBuffer.h"

#include <benchmark/benchmark.h>

#if ORVELA_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstring>
#include <memory>
#include <vector>

namespace histogram_bench {

capture::FrameSettings wideCamera() { return wideCameraAtChart(400); }

std::shared_ptr<imaging::PixelBuffer> frame(int width, int height) {
    return capture::SceneSimulator::shared().render(wideCamera(), width, height, capture::VideoOrientation::landscapeRight,
                                                    false, 0);
}

// range(0) x range(1) pixels; range(2) caps the threads (0: as many as pay).
void BM_CountHistogram(benchmark::State& state) {
    const auto pixels = frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto threads = static_cast<unsigned>(state.range(2));
    for (auto _ : bench::counted(state)) {
        auto histogram = imaging::countHistogram(*pixels, threads);
        benchmark::DoNotOptimize(histogram);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels->size()));
}
BENCHMARK(BM_CountHistogram)
    ->ArgNames({"width", "height", "threads"})
    ->Args({1920, 1440, 1})
    ->Args({1920, 1440, 0})
    ->Args({960, 720, 0})
    ->Args({240, 320, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CopyFrame(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1)) * 4;
    std::vector<std::uint8_t> source(size, 0x5A), target(size);
    for (auto _ : bench::counted(state)) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_CopyFrame)->ArgNames({"width", "height"})->Args({1920, 1440})->Args({240, 320})->Unit(benchmark::kMillisecond);

#if ORVELA_BENCH_OPENCV
// Red, green and blue counted by OpenCV on one thread, 256 bins each, of the full frame.
void BM_OpenCVHistogram(benchmark::State& state) {
    cv::setNumThreads(1);
    const auto pixels = frame(1920, 1440);
    const cv::Mat in(pixels->height(), pixels->width(), CV_8UC4, pixels->data(), pixels->bytesPerRow());
    const int size = 256;
    const float range[] = {0, 256};
    const float* ranges[] = {range};
    cv::Mat bins[3];
    for (auto _ : bench::counted(state)) {
        for (int c = 0; c < 3; ++c) cv::calcHist(&in, 1, &c, cv::Mat(), bins[c], 1, &size, ranges);
        benchmark::DoNotOptimize(bins[0].data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(pixels->size()));
}
BENCHMARK(BM_OpenCVHistogram)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_CountHistogram/width:1920/height:1440", "BM_CopyFrame/width:1920/height:1440"},
    {"BM_CountHistogram/width:240/height:320", "BM_CopyFrame/width:240/height:320"},
    {"BM_CountHistogram/width:1920/height:1440", "BM_OpenCVHistogram"},
    {"BM_OpenCVHistogram", "BM_CopyFrame/width:1920/height:1440"},
});

}  // namespace histogram_bench
