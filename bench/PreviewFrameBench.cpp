// What one camera frame costs: the scene simulator rendering it through the wide camera's
// settings (exposure, white balance, focus blur, noise) and the video data output handing it to a
// delegate on its queue, at the photo format's full 1920 × 1440 and at the 480 × 640 preview size
// the outputs and the preview layer use; the camera controller's own work on each preview frame
// (the half-scale still, and the subject tracker while tracking runs); beside a plain copy of a
// frame of the same size.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "capture/MainViewController.h"
#include "tests/support/MainViewControllerPeer.h"
#include "capture/ObjectTracker.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Screen.h"
#include "platform/capture/MediaTime.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace preview_frame_bench {

class CountingDelegate : public capture::VideoDataOutputSampleBufferDelegate {
public:
    void captureOutput(const std::shared_ptr<capture::VideoDataOutput>&, const std::shared_ptr<capture::SampleBuffer>& frame,
                       const std::shared_ptr<capture::Connection>&) override {
        bytes += frame->imageBuffer()->size();
    }
    std::atomic<std::size_t> bytes{0};
};

capture::FrameSettings wideCamera() { return wideCameraAtChart(400); }

// CPU time of the whole process (every thread), for a cost per frame that a loaded machine's
// waiting does not inflate.
double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Frames at the benchmark's size (its two arguments) through the wide camera, portrait, each with
// the next index; the scene is built before the measurement.
struct FrameRun {
    explicit FrameRun(const benchmark::State& state)
        : width(static_cast<int>(state.range(0))), height(static_cast<int>(state.range(1))) {
        simulator.scene();
    }
    std::shared_ptr<imaging::PixelBuffer> render() {
        return simulator.render(settings, width, height, capture::VideoOrientation::portrait, false, index++);
    }
    std::shared_ptr<imaging::PixelBuffer> renderLive() {
        return simulator.renderLive(settings, width, height, capture::VideoOrientation::portrait, false, index++);
    }

    const int width, height;
    capture::SceneSimulator& simulator = capture::SceneSimulator::shared();
    capture::FrameSettings settings = wideCamera();
    std::uint64_t index = 0;
};

// The process's CPU time per iteration since it was made, as the state's "cpu_ms/frame".
class CpuPerFrame {
public:
    explicit CpuPerFrame(benchmark::State& state) : state_(state) {}
    ~CpuPerFrame() { state_.counters["cpu_ms/frame"] = (processSeconds() - before_) * 1e3 / double(state_.iterations()); }
    CpuPerFrame(const CpuPerFrame&) = delete;
    CpuPerFrame& operator=(const CpuPerFrame&) = delete;

private:
    benchmark::State& state_;
    const double before_ = processSeconds();
};

void BM_ProduceAndDeliverFrame(benchmark::State& state) {
    FrameRun run(state);
    auto output = std::make_shared<capture::VideoDataOutput>();
    auto delegate = std::make_shared<CountingDelegate>();
    auto queue = dispatch::Queue::serial("bench.frames");
    output->setSampleBufferDelegate(delegate, queue);
    auto connection = std::make_shared<capture::Connection>(capture::MediaType::video, nullptr,
                                                            capture::VideoOrientation::portrait);
    // A running preview: a frame at these settings came before (the settings' first frame costs
    // more, see BM_FirstFrameAtNewSettings).
    run.render();
    {
        CpuPerFrame cpu(state);
        for (auto _ : bench::counted(state)) {
            auto frame = run.render();
            output->deliver(std::make_shared<capture::SampleBuffer>(frame, capture::MediaTime(std::int64_t(run.index), 30)),
                            connection);
            queue->wait();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(delegate->bytes.load()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProduceAndDeliverFrame)->Args({1440, 1920})->Args({480, 640})->Unit(benchmark::kMillisecond)->UseRealTime();

// A live frame (the session's preview or video data) after one at the same settings and view:
// only its noise, white balance, tone curve and packing are its own.
void BM_LiveFrameAtSameSettings(benchmark::State& state) {
    FrameRun run(state);
    run.renderLive();
    CpuPerFrame cpu(state);
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(run.renderLive()->data());
}
BENCHMARK(BM_LiveFrameAtSameSettings)->Args({1440, 1920})->Args({480, 640})->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames each of whose settings differ from the frame before's as `change` moves them (given the
// frame's index).
template <typename Change>
void renderChangingFrames(benchmark::State& state, Change change) {
    FrameRun run(state);
    // The frame before the first measured one (a single measured frame, as under callgrind, would
    // otherwise be the preview's very first).
    run.render();
    for (auto _ : bench::counted(state)) {
        change(run.settings, run.index);
        benchmark::DoNotOptimize(run.render()->data());
    }
}

// A preview frame whose settings differ from the frame before it (the exposure moves a little on
// every frame, as while the automatic exposure settles): the scene's light and its blur pyramid,
// which do not depend on the exposure, are the frame before's; the rest is its own.
void BM_FirstFrameAtNewSettings(benchmark::State& state) {
    renderChangingFrames(state, [](capture::FrameSettings& settings, std::uint64_t index) {
        settings.exposureDuration *= (index % 2 == 0) ? 1.001 : 1.0 / 1.001;
    });
}
BENCHMARK(BM_FirstFrameAtNewSettings)->Args({1440, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// A preview frame whose focus differs from the frame before it (the lens moves a little on every
// frame, as while the automatic focus settles): the view's blur pyramid, which does not depend on
// the focus, is the frame before's; its out-of-focus picture and the rest are its own.
void BM_FirstFrameAtNewFocus(benchmark::State& state) {
    renderChangingFrames(state, [](capture::FrameSettings& settings, std::uint64_t index) {
        settings.lensPosition += (index % 2 == 0) ? 0.001 : -0.001;
    });
}
BENCHMARK(BM_FirstFrameAtNewFocus)->Args({1440, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();

// A 12-megapixel still as the photo output has the simulated camera render it: the sensor's
// landscape frame, each a new buffer handed on and released as a capture's is.
void BM_RenderStill(benchmark::State& state) {
    auto& simulator = capture::SceneSimulator::shared();
    simulator.scene();  // the scene is built once, outside the measurement
    auto settings = wideCamera();
    std::uint64_t index = 0;
    {
        CpuPerFrame cpu(state);
        for (auto _ : bench::counted(state)) {
            // A still of its own: the focus and the zoom move a little, so nothing of the still
            // before is shared (a burst at a steady view shares its pyramid, and costs less).
            settings.lensPosition += (index % 2 == 0) ? 0.001 : -0.001;
            settings.zoomFactor = (index % 2 == 0) ? 1.001 : 1.0;
            auto frame = simulator.render(settings, 4032, 3024, capture::VideoOrientation::landscapeRight, false, index++);
            benchmark::DoNotOptimize(frame->data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 4032 * 3024 * 4);
}
BENCHMARK(BM_RenderStill)->Unit(benchmark::kMillisecond)->UseRealTime();

// The controller's work on a 480 × 640 preview frame, as its video delegate does it: the frame
// becomes the half-scale still (argument 0), and is also handed to the subject tracker, which
// searches for the subject in a camera that pans across the scene (argument 1). The frames are
// rendered before the measurement.
void BM_ControllerFrameWork(benchmark::State& state) {
    const bool tracking = state.range(0) != 0;
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    // The controller opens the settings store: a folder of the bench's own.
    const auto folder = std::filesystem::temp_directory_path() / "orvela-preview-frame-bench";
    defaults::UserDefaults::setStorageFolder(folder);
    const auto camera = std::make_shared<MainViewController>();
    auto connection = std::make_shared<capture::Connection>(capture::MediaType::video, nullptr,
                                                            capture::VideoOrientation::portrait);
    // A wider frame of the scene of which each frame shows a window moved on by (2, 3) pixels.
    constexpr int frames = 30, width = 480, height = 640;
    const auto big = capture::SceneSimulator::shared().render(wideCamera(), width + 2 * frames, height + 3 * frames,
                                                              capture::VideoOrientation::portrait, false, 0);
    std::vector<std::shared_ptr<capture::SampleBuffer>> samples;
    for (int k = 0; k < frames; ++k) {
        auto pixels = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
        for (int y = 0; y < height; ++y) std::memcpy(pixels->row(y), big->row(y + 3 * k) + 4 * 2 * k, 4 * width);
        samples.push_back(std::make_shared<capture::SampleBuffer>(pixels, capture::MediaTime(k, 30)));
    }
    std::size_t index = 0;
    for (auto _ : bench::counted(state)) {
        if (tracking && index % frames == 0) {
            // A new subject at each pass over the frames: the square of 120 points around the middle.
            state.PauseTiming();
            MainViewControllerPeer::subjectTracker(*camera) = std::make_shared<ObjectTracker>(
                ObjectTracker::DetectedObjectObservation{gfx::Rect(0.4, 0.38, 0.19, 0.25), 1.0f},
                [](double, double, double, double) {}, [] {});
            std::atomic_ref<bool>(camera->isSubjectTracking).store(true);  // as the main queue writes it
            state.ResumeTiming();
        }
        camera->captureOutput(nullptr, samples[index++ % frames], connection);
        benchmark::DoNotOptimize(MainViewControllerPeer::frameDelivery(*camera).cameraBufferImage.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height * 4);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    ui::Screen::configure(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ControllerFrameWork)->ArgName("tracking")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CopyFrame(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    std::vector<std::uint8_t> source(size, 0x80), target(size);
    for (auto _ : bench::counted(state)) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CopyFrame)->Args({4032, 3024})->Args({1440, 1920})->Args({480, 640})->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_RenderStill", "BM_CopyFrame/4032/3024"},
    {"BM_ProduceAndDeliverFrame/1440/1920", "BM_CopyFrame/1440/1920"},
    {"BM_ProduceAndDeliverFrame/480/640", "BM_CopyFrame/480/640"},
    {"BM_ControllerFrameWork", "BM_CopyFrame/480/640"},
    {"BM_FirstFrameAtNewSettings/1440/1920", "BM_CopyFrame/1440/1920"},
    {"BM_FirstFrameAtNewFocus/1440/1920", "BM_CopyFrame/1440/1920"},
    {"BM_LiveFrameAtSameSettings/1440/1920", "BM_CopyFrame/1440/1920"},
    {"BM_LiveFrameAtSameSettings/480/640", "BM_CopyFrame/480/640"},
});

}  // namespace preview_frame_bench
