// What a 12-megapixel photo costs from the shutter to its asset in the library, in each kind of
// file the library receives (JPEG, HEIF, TIFF, PNG, DNG): the simulated camera renders and
// processes it, the capture delegate encodes or stages it and saves it. Beside each, the bare
// encoder of the same file type on the same pixels, in the same run.
//
// For scale, the camera alone: the same capture to its last callback, with a delegate that keeps
// nothing.
//
// The dispatch clock is virtual, so the camera's simulated exposure and processing times cost
// nothing: what is measured is the work itself. HEIF encodes slowly at this size; its benchmarks
// run few iterations.
#include "capture/PhotoCaptureDelegate.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Photo.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/Library.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr capture::VideoDimensions k12Megapixels{4032, 3024};

enum class Kind { jpeg, heif, tiff, png, dng };

struct Format {
    int fileFormatNumber;
    const char* typeIdentifier;
};

Format formatOf(Kind kind) {
    switch (kind) {
        case Kind::jpeg: return {0, imaging::type::jpeg};
        case Kind::heif: return {6, imaging::type::heic};
        case Kind::tiff: return {2, imaging::type::tiff};
        case Kind::png: return {3, imaging::type::png};
        case Kind::dng: return {4, imaging::type::dng};
    }
    return {0, imaging::type::jpeg};
}

// The settings the capture requests make for the file format, at 12 megapixels.
std::shared_ptr<capture::PhotoSettings> settingsFor(Kind kind) {
    std::shared_ptr<capture::PhotoSettings> settings;
    switch (kind) {
        case Kind::jpeg:
            settings =
                capture::PhotoSettings::withFormat({{capture::photo_format::codecKey, capture::codec_type::jpeg}});
            break;
        case Kind::heif:
            settings =
                capture::PhotoSettings::withFormat({{capture::photo_format::codecKey, capture::codec_type::hevc}});
            break;
        case Kind::tiff:
        case Kind::png:
            settings = capture::PhotoSettings::withFormat({{capture::photo_format::pixelFormatTypeKey,
                                                            static_cast<std::int64_t>(capture::kBGRAPixelFormatType)}});
            break;
        case Kind::dng:
            settings = capture::PhotoSettings::withRawPixelFormatType(capture::raw_pixel_format::bayerRGGB14);
            break;
    }
    settings->setMaxPhotoDimensions(k12Megapixels);
    return settings;
}

// A running session on the phone's back camera with a photo output, and an authorised library in
// a data folder of the benchmark's own.
class Rig {
public:
    Rig() : folder_(fs::temp_directory_path() / ("orvela-bench-" + foundation::UUID::random().string())) {
        dispatch::Clock::useVirtualTime();
        device::DeviceProfile::setCurrent(
            std::make_shared<device::DeviceProfile>(device::DeviceProfile::load("phone-notched")));
        capture::Device::resetAll();
        const auto camera = capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(),
                                                           capture::MediaType::video, capture::DevicePosition::back);
        if (!camera) throw std::runtime_error("the phone has no back camera");
        session_->beginConfiguration();
        session_->setSessionPreset(capture::session_preset::photo);
        session_->addInput(std::make_shared<capture::DeviceInput>(camera));
        session_->addOutput(output);
        session_->commitConfiguration();
        session_->startRunning();
        if (!output->setMaxPhotoDimensions(k12Megapixels)) throw std::runtime_error("no 12-megapixel photos");

        device::DeviceStorage::setDataFolder(folder_ / "data");
        photos::Library::resetShared();
        library_ = photos::Library::shared();
        library_->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    }
    ~Rig() {
        session_->stopRunning();
        dispatch::Clock::advance(10);
        output->callbackQueue()->wait();
        library_.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        capture::Device::resetAll();
        device::DeviceProfile::resetCurrent();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

    // One press of the shutter, until the delegate reports the capture complete.
    void shootAndSave(Kind kind) {
        const auto settings = settingsFor(kind);
        std::promise<void> saved;
        auto delegate = std::make_shared<PhotoCaptureDelegate>(
            settings, formatOf(kind).fileFormatNumber, 1, std::nullopt, nullptr, [] {}, [](bool) {}, [] {},
            [](std::shared_ptr<const imaging::Image>) {}, [&](PhotoCaptureDelegate&) { saved.set_value(); },
            [](bool) {});
        delegate->softwareKeyForTiff = "Orvela";
        output->capturePhoto(settings, delegate);
        dispatch::Clock::advance(10);
        output->callbackQueue()->wait();
        if (saved.get_future().wait_for(std::chrono::minutes(5)) != std::future_status::ready)
            throw std::runtime_error("the capture did not complete");
    }

    std::shared_ptr<capture::PhotoOutput> output = std::make_shared<capture::PhotoOutput>();

private:
    fs::path folder_;
    std::shared_ptr<capture::Session> session_ = std::make_shared<capture::Session>();
    std::shared_ptr<photos::Library> library_;
};

// Keeps the pixels of the one photo it is handed.
class PixelGrabber : public capture::PhotoCaptureDelegate {
public:
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>&,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const std::optional<capture::Error>&) override {
        if (photo) pixels = photo->pixelBuffer();
    }
    std::shared_ptr<const imaging::PixelBuffer> pixels;
};

// The camera's 12-megapixel pixels: BGRA as delivered for TIFF and PNG, Bayer for DNG.
std::shared_ptr<const imaging::PixelBuffer> cameraPixels(Kind kind) {
    Rig rig;
    const auto grabber = std::make_shared<PixelGrabber>();
    rig.output->capturePhoto(settingsFor(kind == Kind::dng ? Kind::dng : Kind::tiff), grabber);
    dispatch::Clock::advance(10);
    rig.output->callbackQueue()->wait();
    if (!grabber->pixels) throw std::runtime_error("the camera delivered no pixels");
    return grabber->pixels;
}

// Follows a capture without keeping anything.
class Bystander : public capture::PhotoCaptureDelegate {};

void BM_CameraAlone(benchmark::State& state, Kind kind) {
    Rig rig;
    const auto delegate = std::make_shared<Bystander>();
    for (auto _ : state) {
        rig.output->capturePhoto(settingsFor(kind), delegate);
        dispatch::Clock::advance(10);
        rig.output->callbackQueue()->wait();
    }
    state.SetLabel(formatOf(kind).typeIdentifier);
}

void BM_ShutterToSavedAsset(benchmark::State& state, Kind kind) {
    Rig rig;
    for (auto _ : state) rig.shootAndSave(kind);
    state.SetLabel(formatOf(kind).typeIdentifier);
}

void BM_BareEncoder(benchmark::State& state, Kind kind) {
    const auto image = imaging::Image::make(cameraPixels(kind));
    const foundation::ValueDictionary properties =
        kind == Kind::jpeg || kind == Kind::heif
            ? foundation::ValueDictionary{{imaging::property::lossyCompressionQuality, 0.9}}
            : foundation::ValueDictionary{};
    for (auto _ : state) {
        const auto destination = imaging::ImageDestination::createWithData(formatOf(kind).typeIdentifier);
        if (!destination || !destination->addImage(image, properties) || !destination->finalize())
            throw std::runtime_error("the encoder failed");
        benchmark::DoNotOptimize(destination->data().data());
    }
    state.SetLabel(formatOf(kind).typeIdentifier);
}

BENCHMARK_CAPTURE(BM_CameraAlone, jpeg, Kind::jpeg)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, jpeg, Kind::jpeg)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareEncoder, jpeg, Kind::jpeg)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, heif, Kind::heif)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareEncoder, heif, Kind::heif)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, tiff, Kind::tiff)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_BareEncoder, tiff, Kind::tiff)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, png, Kind::png)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BareEncoder, png, Kind::png)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_CameraAlone, dng, Kind::dng)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, dng, Kind::dng)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_BareEncoder, dng, Kind::dng)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
