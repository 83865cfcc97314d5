// What a still costs on the default phone's back wide camera at 4032 × 3024: a whole capture,
// from the request to the end-of-capture callback (rendering included, beside the simulated
// exposure and processing times), and encoding the delivered photo's file data as JPEG and HEIF.
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/Session.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

namespace {

using namespace capture;

constexpr VideoDimensions kTwelveMegapixels{4032, 3024};

class WaitingDelegate : public PhotoCaptureDelegate {
public:
    void didFinishProcessingPhoto(const std::shared_ptr<PhotoOutput>&, const std::shared_ptr<const Photo>& delivered,
                                  const std::optional<Error>&) override {
        std::lock_guard lock(mutex_);
        photo = delivered;
    }
    void didFinishCapture(const std::shared_ptr<PhotoOutput>&, const ResolvedPhotoSettings&,
                          const std::optional<Error>&) override {
        std::lock_guard lock(mutex_);
        finished_ = true;
        done_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
    }
    std::shared_ptr<const Photo> photo;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

struct Camera {
    Camera() {
        const auto device = Device::defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back);
        session->setSessionPreset(session_preset::photo);
        session->addInput(std::make_shared<DeviceInput>(device));
        session->addOutput(output);
        session->startRunning();
        output->setMaxPhotoDimensions(kTwelveMegapixels);
        SceneSimulator::shared().scene();  // the scene is built once, outside the measurement
    }
    ~Camera() { session->stopRunning(); }

    std::shared_ptr<const Photo> capture(const char* codec) const {
        auto settings = PhotoSettings::withFormat({{photo_format::codecKey, codec}});
        settings->setMaxPhotoDimensions(kTwelveMegapixels);
        settings->setPhotoQualityPrioritization(PhotoQualityPrioritization::speed);
        const auto delegate = std::make_shared<WaitingDelegate>();
        output->capturePhoto(settings, delegate);
        delegate->wait();
        return delegate->photo;
    }

    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<PhotoOutput> output = std::make_shared<PhotoOutput>();
};

void BM_CaptureTwelveMegapixelPhoto(benchmark::State& state) {
    const Camera camera;
    for (auto _ : state) benchmark::DoNotOptimize(camera.capture(codec_type::jpeg));
}
BENCHMARK(BM_CaptureTwelveMegapixelPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeTwelveMegapixelPhoto(benchmark::State& state) {
    const Camera camera;
    const auto photo = camera.capture(state.range(0) == 0 ? codec_type::jpeg : codec_type::hevc);
    for (auto _ : state) benchmark::DoNotOptimize(photo->fileDataRepresentation());
    state.SetLabel(photo->fileType());
}
BENCHMARK(BM_EncodeTwelveMegapixelPhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
