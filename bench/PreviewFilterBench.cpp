// What the filtered preview costs per frame at the photo format's full 1920 × 1440: focus peaking
// (full-screen strengths), the clipping preview, and the depth blur (a map a quarter of the
// frame's width), each through the renderer as the camera's frame queue drives it, beside a plain
// copy of a frame of the same size. The depth blur runs once at the frame's own width and once
// brought to a 390-point view on a 3x screen, as on a phone.
#include "bench/SceneCamera.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1440;

std::shared_ptr<const imaging::Image> sceneFrame() {
    static const auto frame = [] {
        const capture::FrameSettings s = wideCameraAtChart(200);
        return imaging::Image::make(capture::SceneSimulator::shared().render(s, kWidth, kHeight,
                                                                             capture::VideoOrientation::landscapeRight, false, 0));
    }();
    return frame;
}

// A subject at about 1 m in the middle, the room falling away behind it.
std::shared_ptr<const imaging::PixelBuffer> depthMap() {
    const int w = kWidth / 4, h = kHeight / 4;
    auto map = imaging::PixelBuffer::make(w, h, imaging::PixelFormat::disparityFloat32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
            const float v = dx * dx + dy * dy < 0.04 ? 1.1f : static_cast<float>(0.2 + 0.4 * y / h);
            std::memcpy(map->row(y) + static_cast<std::size_t>(x) * 4, &v, 4);
        }
    return map;
}

void runRenderer(benchmark::State& state, int filterType, double viewWidth) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(device::DeviceProfile::load("phone-notched")));
    const auto frame = sceneFrame();
    MetalObject renderer(nullptr, filterType, false, false, {0, 0, viewWidth, viewWidth * kHeight / kWidth});
    if (filterType == MetalObject::depthBlurFilter) renderer.setDepthPixelBuffer(depthMap());
    std::streambuf* const console = std::cout.rdbuf();
    std::ostringstream quiet;  // the depth path's "resize" lines
    std::cout.rdbuf(quiet.rdbuf());
    for (auto _ : state) {
        renderer.update(frame);
        // The view takes the picture on the main queue, as in the application.
        dispatch::RunLoop::main().runDue();
        benchmark::DoNotOptimize(renderer.filteredImage().get());
    }
    std::cout.rdbuf(console);
    if (!renderer.metalView->layer()->contents()) state.SkipWithError("the view never got a picture");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ui::Screen::configure(nullptr);
}

void BM_CopyFrame(benchmark::State& state) {
    const auto frame = sceneFrame();
    std::vector<std::uint8_t> copy(frame->pixelBuffer().size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame->pixelBuffer().data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FocusPeaking(benchmark::State& state) {
    runRenderer(state, MetalObject::focusPeakingFilter, kWidth / 3.0);
}
BENCHMARK(BM_FocusPeaking)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClippingPreview(benchmark::State& state) {
    runRenderer(state, MetalObject::clippingFilter, kWidth / 3.0);
}
BENCHMARK(BM_ClippingPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DepthBlur(benchmark::State& state) {
    runRenderer(state, MetalObject::depthBlurFilter, kWidth / 3.0);
}
BENCHMARK(BM_DepthBlur)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DepthBlurToView(benchmark::State& state) {
    runRenderer(state, MetalObject::depthBlurFilter, 390);
}
BENCHMARK(BM_DepthBlurToView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
