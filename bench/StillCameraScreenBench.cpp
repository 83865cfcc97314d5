// What the camera screen costs for each preview frame while nothing but the preview changes,
// headless: the frame its noise pattern gave a frame before at the same settings, handed to the
// preview layer as its bitmap, at the notched phone's 480 x 640 (the controller halves a frame
// only when something reads its latest still). Its reference is a plain copy of a frame of the
// same size.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/gfx/Bitmap.h"
#include "platform/imaging/PixelBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace still_camera_screen_bench {
namespace {

constexpr int kFrameWidth = 480, kFrameHeight = 640;

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({{"stillCameraFrame", "copyPreviewFrame"}});

void copyPreviewFrame(benchmark::State& state) {
    std::vector<std::uint8_t> frame(std::size_t(kFrameWidth) * kFrameHeight * 4, 0x80);
    std::vector<std::uint8_t> copy(frame.size());
    for (auto _ : bench::counted(state)) {
        std::memcpy(copy.data(), frame.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel("480 x 640 BGRA");
}
BENCHMARK(copyPreviewFrame)->Unit(benchmark::kMicrosecond);

void stillCameraFrame(benchmark::State& state) {
    auto& simulator = capture::SceneSimulator::shared();
    const capture::FrameSettings settings = wideCameraAtChart(100);
    std::uint64_t index = 0;
    const auto render = [&] {
        return simulator.renderLive(settings, kFrameWidth, kFrameHeight, capture::VideoOrientation::portrait, false,
                                    index++);
    };
    // The settings' first frame samples the scene; the frames after it finish the frame of each
    // noise pattern once.
    for (int warming = 0; warming < 64; ++warming) render();
    for (auto _ : bench::counted(state)) {
        const std::shared_ptr<imaging::PixelBuffer> frame = render();
        const auto shown = std::make_shared<const gfx::Bitmap>(gfx::Bitmap::sharing(
            frame, reinterpret_cast<const std::uint32_t*>(frame->data()), frame->width(), frame->height()));
        benchmark::DoNotOptimize(shown->data());
    }
    state.SetLabel("frame, preview bitmap");
}
BENCHMARK(stillCameraFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace still_camera_screen_bench
