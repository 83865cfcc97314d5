// What a still costs on the default phone's back wide camera at 4032 × 3024: a whole capture,
// from the request to the end-of-capture callback (rendering included, beside the simulated
// exposure and processing times), and encoding the delivered photo's file data as JPEG and HEIF,
// beside the codec library alone (libjpeg-turbo at quality 90, libheif at the camera's preset and
// quality) on the same camera's pixels.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "BareCodecs.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/Session.h"
#include "platform/imaging/HeifEncoderPool.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace photo_output_bench {

using namespace capture;

constexpr VideoDimensions kTwelveMegapixels{4032, 3024};

// Turns the capture callbacks into a blocking wait. It serves one capture only, because finished_
// is never set back to false.
class WaitingDelegate : public PhotoCaptureDelegate {
public:
    void didFinishProcessingPhoto(const std::shared_ptr<PhotoOutput>&, const std::shared_ptr<const Photo>& delivered,
                                  const Outcome&) override {
        // The outcome is not looked at, so a capture that delivers no photo leaves the pointer
        // null for the caller to check.
        std::lock_guard lock(mutex_);
        photo = delivered;
    }
    void didFinishCapture(const std::shared_ptr<PhotoOutput>&, const ResolvedPhotoSettings&,
                          const Outcome&) override {
        std::lock_guard lock(mutex_);
        // Set under the mutex that wait() holds while it tests the flag, so the wake-up cannot
        // slip in between the test and the sleep.
        finished_ = true;
        done_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        // The predicate covers a capture that finished before wait() was called, as well as
        // spurious wake-ups. There is no time limit.
        done_.wait(lock, [this] { return finished_; });
    }
    // Read by Camera::capture without the lock, so only after wait() has returned.
    std::shared_ptr<const Photo> photo;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
};

// A running session with the back wide camera as input and one photo output. Each benchmark builds
// its own before its loop, so starting the session is not timed. The members at the end have
// initialisers, so both objects exist when the constructor body runs.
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
    // Stops the session while the output is still alive; the members are released after this body.
    ~Camera() { session->stopRunning(); }

    std::shared_ptr<const Photo> capture(const char* codec) const {
        return capture(PhotoSettings::withFormat({{photo_format::codecKey, codec}}));
    }
    // The uncompressed BGRA photo: the pixels the encoders are handed.
    std::shared_ptr<const Photo> captureUncompressed() const {
        return capture(PhotoSettings::withFormat(
            {{photo_format::pixelFormatTypeKey, static_cast<std::int64_t>(kBGRAPixelFormatType)}}));
    }
    // The other two overloads end here, so each photo has the same dimensions and priority and
    // differs only in its format. The settings object passed in is changed.
    std::shared_ptr<const Photo> capture(std::shared_ptr<PhotoSettings> settings) const {
        settings->setMaxPhotoDimensions(kTwelveMegapixels);
        settings->setPhotoQualityPrioritization(PhotoQualityPrioritization::speed);
        // A new delegate for each capture; a used one would let wait() return at once. This local
        // pointer keeps it alive until the callbacks have come.
        const auto delegate = std::make_shared<WaitingDelegate>();
        // A refused request throws here, before the wait is reached.
        if (const auto started = output->capturePhoto(settings, delegate); !started)
            throw std::runtime_error("the camera refused the settings: " + started.error());
        delegate->wait();
        return delegate->photo;
    }

    std::shared_ptr<Session> session = std::make_shared<Session>();
    std::shared_ptr<PhotoOutput> output = std::make_shared<PhotoOutput>();
};

void BM_CaptureTwelveMegapixelPhoto(benchmark::State& state) {
    const Camera camera;
    // Each pass is a whole capture, one at a time, since capture() returns only after the end
    // callback.
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(camera.capture(codec_type::jpeg));
}
// Real time is needed because this thread sleeps in wait() for the capture, and its CPU time would
// leave that out.
BENCHMARK(BM_CaptureTwelveMegapixelPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeTwelveMegapixelPhoto(benchmark::State& state) {
    const Camera camera;
    // Taken once before the loop, so only the making of the file data is timed. Argument 0 asks
    // for JPEG, 1 for HEVC.
    const auto photo = camera.capture(state.range(0) == 0 ? codec_type::jpeg : codec_type::hevc);
    for (auto _ : bench::counted(state)) benchmark::DoNotOptimize(photo->fileDataRepresentation());
    state.SetLabel(photo->fileType());
}
BENCHMARK(BM_EncodeTwelveMegapixelPhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the library alone on the camera's pixels (0 libjpeg-turbo, 1 libheif).
void BM_BareLibraryTwelveMegapixelPhoto(benchmark::State& state) {
    const Camera camera;
    const auto photo = camera.captureUncompressed();
    // Covers both a null photo and a photo without a pixel buffer.
    const auto pixels = photo ? photo->pixelBuffer() : nullptr;
    if (!pixels) {
        state.SkipWithError("the camera delivered no pixels");
        return;
    }
    // One buffer is handed to all the passes instead of a new one for each.
    foundation::Bytes bytes;
    for (auto _ : bench::counted(state)) {
        // Both start from quality 90, but for libheif it first goes through encoderQuality, and
        // the thread count comes from the encoder pool too.
        if (state.range(0) == 0)
            bare::jpeg(*pixels, 90, bytes);
        else
            bare::heif(*pixels, "ultrafast", imaging::HeifEncoderPool::encoderQuality(90),
                       imaging::HeifEncoderPool::threads(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(state.range(0) == 0 ? "libjpeg-turbo" : "libheif");
}
BENCHMARK(BM_BareLibraryTwelveMegapixelPhoto)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The arguments pair like with like: 0 is JPEG on both sides and 1 is HEIF. The whole capture
// stands beside the JPEG reference because it asks for a JPEG.
[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_EncodeTwelveMegapixelPhoto/0", "BM_BareLibraryTwelveMegapixelPhoto/0"},
    {"BM_EncodeTwelveMegapixelPhoto/1", "BM_BareLibraryTwelveMegapixelPhoto/1"},
    {"BM_CaptureTwelveMegapixelPhoto", "BM_BareLibraryTwelveMegapixelPhoto/0"},
});

}  // namespace photo_output_bench
