// What the filtered preview costs per frame at the photo format's full 1920 × 1440: focus peaking
// (full-screen strengths), the clipping preview, and the depth blur (a map a quarter of the
// frame's width), each through the renderer as the camera's frame queue drives it, beside a plain
// copy of a frame of the same size and, where OpenCV is installed, its equivalents of peaking
// (Sobel, threshold and overlay), clipping (compare and set) and depth blur (a Gaussian mixed by
// the map) on the same frame, on one thread. The depth blur runs once for a 1920-pixel-wide view
// and once for a 390-point view on a 3x screen, as on a phone.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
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

#if ORVELA_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace preview_filter_bench {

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
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    const auto frame = sceneFrame();
    MetalObject renderer(nullptr, filterType, false, false, {0, 0, viewWidth, viewWidth * kHeight / kWidth});
    if (filterType == MetalObject::depthBlurFilter) renderer.setDepthPixelBuffer(depthMap());
    std::streambuf* const console = std::cout.rdbuf();
    std::ostringstream quiet;  // the depth path's "resize" lines
    std::cout.rdbuf(quiet.rdbuf());
    // A running preview: the frames before have made the depth mask, the working rows and the
    // two pictures the renderer draws into in turn (one is shown while the other is drawn).
    for (int k = 0; k < 2; ++k) {
        renderer.update(frame);
        dispatch::RunLoop::main().runDue();
    }
    for (auto _ : bench::counted(state)) {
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
    for (auto _ : bench::counted(state)) {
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

#if ORVELA_BENCH_OPENCV
// OpenCV works on one thread, as a reference should: its own pool would otherwise make the
// comparison depend on how many cores are free.
[[maybe_unused]] const bool kOpenCVSingleThreaded = [] {
    cv::setNumThreads(1);
    return true;
}();

// The frame as an OpenCV matrix (shared, not copied) and an output of the same size.
struct CvFrame {
    CvFrame()
        : frame(sceneFrame()),
          in(kHeight, kWidth, CV_8UC4, const_cast<std::uint8_t*>(frame->pixelBuffer().data())),
          out(kHeight, kWidth, CV_8UC4) {}
    std::shared_ptr<const imaging::Image> frame;
    cv::Mat in, out;
};

// Peaking as OpenCV does it: grey, Sobel across and down, their sizes added, a threshold, and the
// marked pixels set to cyan over a copy of the frame.
void BM_OpenCVPeaking(benchmark::State& state) {
    CvFrame f;
    cv::Mat grey, gx, gy, ax, ay, size, mask;
    for (auto _ : bench::counted(state)) {
        cv::cvtColor(f.in, grey, cv::COLOR_BGRA2GRAY);
        cv::Sobel(grey, gx, CV_16S, 1, 0);
        cv::Sobel(grey, gy, CV_16S, 0, 1);
        cv::convertScaleAbs(gx, ax);
        cv::convertScaleAbs(gy, ay);
        cv::add(ax, ay, size);
        cv::threshold(size, mask, 20, 255, cv::THRESH_BINARY);
        f.in.copyTo(f.out);
        f.out.setTo(cv::Scalar(255, 255, 0, 255), mask);
        benchmark::DoNotOptimize(f.out.data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_OpenCVPeaking)->Unit(benchmark::kMillisecond)->UseRealTime();

// Clipping as OpenCV does it: grey, two comparisons, and the marked pixels set over a copy.
void BM_OpenCVClipping(benchmark::State& state) {
    CvFrame f;
    cv::Mat grey, high, low;
    for (auto _ : bench::counted(state)) {
        cv::cvtColor(f.in, grey, cv::COLOR_BGRA2GRAY);
        cv::compare(grey, 230, high, cv::CMP_GE);
        cv::compare(grey, 0, low, cv::CMP_LE);
        f.in.copyTo(f.out);
        f.out.setTo(cv::Scalar(26, 26, 255, 255), high);
        f.out.setTo(cv::Scalar(255, 26, 0, 255), low);
        benchmark::DoNotOptimize(f.out.data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_OpenCVClipping)->Unit(benchmark::kMillisecond)->UseRealTime();

// Depth blur as OpenCV does it: the frame blurred once at the full strength (a Gaussian of the
// product's largest standard deviation) and mixed with the sharp frame by the depth map, inverted
// and scaled up to the frame's size (prepared once, as the product prepares its mask once per map).
void BM_OpenCVDepthBlur(benchmark::State& state) {
    CvFrame f;
    const auto map = depthMap();
    const cv::Mat disparity(map->height(), map->width(), CV_32FC1, const_cast<std::uint8_t*>(map->data()));
    cv::Mat inverted, sharpWeight, blurWeight, blurred;
    cv::normalize(disparity, inverted, 1.0, 0.0, cv::NORM_MINMAX);
    cv::resize(1.0 - inverted, blurWeight, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_CUBIC);
    blurWeight = cv::max(cv::min(blurWeight, 1.0), 0.0);
    sharpWeight = 1.0 - blurWeight;
    for (auto _ : bench::counted(state)) {
        cv::GaussianBlur(f.in, blurred, cv::Size(0, 0), MetalObject::kBlurRadius);
        cv::blendLinear(f.in, blurred, sharpWeight, blurWeight, f.out);
        benchmark::DoNotOptimize(f.out.data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}
BENCHMARK(BM_OpenCVDepthBlur)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_FocusPeaking", "BM_CopyFrame"},
    {"BM_ClippingPreview", "BM_CopyFrame"},
    {"BM_DepthBlur", "BM_CopyFrame"},
    {"BM_DepthBlurToView", "BM_CopyFrame"},
    {"BM_FocusPeaking", "BM_OpenCVPeaking"},
    {"BM_ClippingPreview", "BM_OpenCVClipping"},
    {"BM_DepthBlur", "BM_OpenCVDepthBlur"},
    {"BM_OpenCVPeaking", "BM_CopyFrame"},
    {"BM_OpenCVClipping", "BM_CopyFrame"},
    {"BM_OpenCVDepthBlur", "BM_CopyFrame"},
});

}  // namespace preview_filter_bench
