// What one camera frame costs: the scene simulator rendering it through the wide camera's
// settings (exposure, white balance, focus blur, noise) and the video data output handing it to a
// delegate on its queue, at the photo format's full 1920 × 1440 and at the 480 × 640 preview size
// the outputs and the preview layer use; beside a plain copy of a frame of the same size.
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/dispatch/Queue.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

class CountingDelegate : public capture::VideoDataOutputSampleBufferDelegate {
public:
    void captureOutput(const std::shared_ptr<capture::VideoDataOutput>&, const std::shared_ptr<capture::SampleBuffer>& frame,
                       const std::shared_ptr<capture::Connection>&) override {
        bytes += frame->imageBuffer()->size();
    }
    std::atomic<std::size_t> bytes{0};
};

capture::FrameSettings wideCamera() {
    capture::FrameSettings s;
    s.exposureDuration = 1.0 / 60;
    s.iso = 400;
    s.fieldOfView = 73.9;
    s.minimumFocusDistance = 0.15;
    s.aperture = 1.78;
    s.lensPosition = 1.0 - (1.0 / 1.2) / (1.0 / 0.15);
    return s;
}

void BM_ProduceAndDeliverFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    auto& simulator = capture::SceneSimulator::shared();
    simulator.scene();  // the scene is built once, outside the measurement
    auto output = std::make_shared<capture::VideoDataOutput>();
    auto delegate = std::make_shared<CountingDelegate>();
    auto queue = dispatch::Queue::serial("bench.frames");
    output->setSampleBufferDelegate(delegate, queue);
    auto connection = std::make_shared<capture::Connection>(capture::MediaType::video, nullptr,
                                                            capture::VideoOrientation::portrait);
    const auto settings = wideCamera();
    std::uint64_t index = 0;
    for (auto _ : state) {
        auto frame = simulator.render(settings, width, height, capture::VideoOrientation::portrait, false, index++);
        output->deliver(std::make_shared<capture::SampleBuffer>(frame, capture::MediaTime(std::int64_t(index), 30)),
                        connection);
        queue->wait();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(delegate->bytes.load()));
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProduceAndDeliverFrame)->Args({1440, 1920})->Args({480, 640})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFrame(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0) * state.range(1) * 4);
    std::vector<std::uint8_t> source(size, 0x80), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CopyFrame)->Args({1440, 1920})->Args({480, 640})->Unit(benchmark::kMillisecond);

}  // namespace
