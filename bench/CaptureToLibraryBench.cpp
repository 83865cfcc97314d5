// What a 12-megapixel photo costs from the shutter to its asset in the library, in each kind of
// file the library receives (JPEG, HEIF, TIFF, PNG, DNG): the simulated camera renders and
// processes it, the capture delegate encodes or stages it and saves it. Beside each, in the same
// run: the camera alone (the same capture to its last callback, with a delegate that keeps
// nothing), the product's encoder alone on the camera's pixels writing a file, and the reference,
// the codec library called directly on the same pixels (bench/BareCodecs.h) writing a file
// through its own file output on the same file system as the library, once flushed to the disk
// (fsync, as a saved photo is) and once left to the kernel's write-back. Every run's files are
// kept until the benchmark ends, as the library keeps its photos: a file's pages are new ones
// each time, as they are for the product. Each reports the median of its iterations too, and the
// shot reports the save alone (from the photo's arrival at the delegate to the saved asset) in the
// same shots, which a slow camera iteration on a shared machine does not blur. Then the time,
// size, PSNR and SSIM of each lossy setting, and a 3-second burst: each shot after the last one
// saved, and, as a held shutter takes them, after the last one processed.
//
// The dispatch clock is virtual, so the camera's simulated exposure and processing times cost
// nothing: what is measured is the work itself. Each shot moves the clock on by one simulated
// second, past the longest capture's timeline (half a second): the camera's auto modes tick at
// 30 Hz in simulated time, and ten seconds per shot ran 300 metering ticks that a real-time
// capture of a fraction of a second never does. HEIF encodes slowly at this size; its benchmarks
// run few iterations.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "BareCodecs.h"
#include "capture/PhotoCaptureDelegate.h"
#include "capture/PhotoSettingsFormats.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/Photo.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/UUID.h"
#include "platform/imaging/HeifEncoderPool.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/Library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace capture_to_library_bench {

namespace fs = std::filesystem;

constexpr capture::VideoDimensions k12Megapixels{4032, 3024};
// Simulated seconds each shot is given (see above).
constexpr double kShotTime = 1;

// Medians of each iteration's times, in milliseconds, beside the benchmark's mean: the machine is
// shared, and a few slow iterations move a mean of five by more than the differences measured.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The process's peak resident size so far, in megabytes (0 where the system does not say), and
// the peak started again from the present size, so that a burst's peak is its own.
double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}
void restartPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

enum class Kind { jpeg, heif, tiff, png, dng };

struct Format {
    FileFormat fileFormatNumber;
    const char* typeIdentifier;
};

Format formatOf(Kind kind) {
    switch (kind) {
        case Kind::jpeg: return {FileFormat::jpg, imaging::type::jpeg};
        case Kind::heif: return {FileFormat::heif, imaging::type::heic};
        case Kind::tiff: return {FileFormat::tiff, imaging::type::tiff};
        case Kind::png: return {FileFormat::png, imaging::type::png};
        case Kind::dng: return {FileFormat::raw, imaging::type::dng};
    }
    return {FileFormat::jpg, imaging::type::jpeg};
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
    // As the camera screen asks for every photo: a preview for the camera-roll button (48 points
    // at 3x) and, for RAW, the embedded preview the camera's format gives.
    photo_settings_formats::applyPreviewFormat(*settings, {144, 144});
    if (kind == Kind::dng)
        photo_settings_formats::applyRawThumbnailFormat(
            *settings, capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(),
                                                      capture::MediaType::video, capture::DevicePosition::back));
    return settings;
}

// A running session on the phone's back camera with a photo output, and an authorised library in
// a data folder of the benchmark's own.
class Rig {
public:
    Rig() : folder_(fs::temp_directory_path() / ("orvela-bench-" + foundation::UUID::random().string())) {
        dispatch::Clock::useVirtualTime();
        // The scene is built once per process, outside any measurement.
        capture::SceneSimulator::shared().scene();
        device::DeviceProfile::setCurrent(
            std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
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

    // One press of the shutter, until the delegate reports the capture complete. Answers the
    // milliseconds from the photo's arrival at the delegate (the thumbnail it shows first, before
    // it encodes or stages the photo) to the end: the save without the camera, in the same shot.
    double shootAndSave(Kind kind) {
        const auto settings = settingsFor(kind);
        std::promise<void> saved;
        std::optional<std::chrono::steady_clock::time_point> arrived;
        std::chrono::steady_clock::time_point end;
        CaptureRequest request;
        request.settings = settings;
        request.fileFormatNumber = formatOf(kind).fileFormatNumber;
        request.softwareKeyForTiff = "Orvela";
        request.steps.didFinishProcessing = [&](std::shared_ptr<const imaging::Image>) {
            if (!arrived) arrived = std::chrono::steady_clock::now();
        };
        request.steps.completed = [&](CaptureDelegateBase&) {
            end = std::chrono::steady_clock::now();
            saved.set_value();
        };
        auto delegate = std::make_shared<PhotoCaptureDelegate>(request);
        if (const auto started = output->capturePhoto(settings, delegate); !started)
            throw std::runtime_error("the camera refused the settings: " + started.error());
        dispatch::Clock::advance(kShotTime);
        output->callbackQueue()->wait();
        if (saved.get_future().wait_for(std::chrono::minutes(5)) != std::future_status::ready)
            throw std::runtime_error("the capture did not complete");
        if (!arrived) throw std::runtime_error("the photo never reached the delegate");
        return std::chrono::duration<double, std::milli>(end - *arrived).count();
    }

    // One shot of a held shutter: returns once the photo has been processed (as the burst mode
    // asks for its next shot then), while its encoding and save go on; `saved` runs at the end.
    void shootUntilProcessed(Kind kind, std::function<void()> saved) {
        const auto settings = settingsFor(kind);
        auto processed = std::make_shared<std::promise<void>>();
        CaptureRequest request;
        request.settings = settings;
        request.fileFormatNumber = formatOf(kind).fileFormatNumber;
        request.softwareKeyForTiff = "Orvela";
        request.steps.didFinishProcessing = [processed](std::shared_ptr<const imaging::Image>) { processed->set_value(); };
        request.steps.completed = [saved = std::move(saved)](CaptureDelegateBase&) { saved(); };
        auto delegate = std::make_shared<PhotoCaptureDelegate>(request);
        // The output holds its delegates weakly; the controller's table keeps them to the end.
        inFlight_.push_back(delegate);
        if (const auto started = output->capturePhoto(settings, delegate); !started)
            throw std::runtime_error("the camera refused the settings: " + started.error());
        dispatch::Clock::advance(kShotTime);
        if (processed->get_future().wait_for(std::chrono::minutes(5)) != std::future_status::ready)
            throw std::runtime_error("the photo was never processed");
    }

    std::shared_ptr<capture::PhotoOutput> output = std::make_shared<capture::PhotoOutput>();
    // Where the library keeps its files.
    fs::path dataFolder() const { return folder_ / "data"; }

private:
    fs::path folder_;
    std::shared_ptr<capture::Session> session_ = std::make_shared<capture::Session>();
    std::shared_ptr<photos::Library> library_;
    std::vector<std::shared_ptr<PhotoCaptureDelegate>> inFlight_;
};

// Keeps the pixels of the one photo it is handed.
class PixelGrabber : public capture::PhotoCaptureDelegate {
public:
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>&,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const capture::Outcome&) override {
        if (photo) pixels = photo->pixelBuffer();
    }
    std::shared_ptr<const imaging::PixelBuffer> pixels;
};

// The camera's 12-megapixel pixels: BGRA as delivered for TIFF and PNG, Bayer for DNG.
std::shared_ptr<const imaging::PixelBuffer> cameraPixels(Kind kind) {
    Rig rig;
    const auto grabber = std::make_shared<PixelGrabber>();
    if (const auto started = rig.output->capturePhoto(settingsFor(kind == Kind::dng ? Kind::dng : Kind::tiff), grabber); !started)
        throw std::runtime_error("the camera refused the settings: " + started.error());
    dispatch::Clock::advance(kShotTime);
    rig.output->callbackQueue()->wait();
    if (!grabber->pixels) throw std::runtime_error("the camera delivered no pixels");
    return grabber->pixels;
}

// Follows a capture without keeping anything.
class Bystander : public capture::PhotoCaptureDelegate {};

void BM_CameraAlone(benchmark::State& state, Kind kind) {
    Rig rig;
    const auto delegate = std::make_shared<Bystander>();
    std::vector<double> times;
    for (auto _ : bench::counted(state)) {
        const auto start = std::chrono::steady_clock::now();
        if (const auto started = rig.output->capturePhoto(settingsFor(kind), delegate); !started)
            throw std::runtime_error("the camera refused the settings: " + started.error());
        dispatch::Clock::advance(kShotTime);
        rig.output->callbackQueue()->wait();
        times.push_back(millisecondsSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.SetLabel(formatOf(kind).typeIdentifier);
}

// Beside the shot's time: the save alone (from the photo's arrival at the delegate), measured in
// the same shots, which the camera's time on a shared machine does not blur.
void BM_ShutterToSavedAsset(benchmark::State& state, Kind kind) {
    Rig rig;
    std::vector<double> times;
    std::vector<double> saves;
    for (auto _ : bench::counted(state)) {
        const auto start = std::chrono::steady_clock::now();
        saves.push_back(rig.shootAndSave(kind));
        times.push_back(millisecondsSince(start));
    }
    state.counters["median_ms"] = median(times);
    state.counters["save_median_ms"] = median(saves);
    state.SetLabel(formatOf(kind).typeIdentifier);
}

// A folder of the benchmark's own on the library's file system, removed with what it holds.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("orvela-bench-" + foundation::UUID::random().string())) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    // A new file's path.
    fs::path next(std::string_view extension) {
        return path_ / (std::to_string(++count_) + "." + std::string(extension));
    }

private:
    fs::path path_;
    int count_ = 0;
};

const char* extensionOf(Kind kind) {
    switch (kind) {
        case Kind::jpeg: return "jpg";
        case Kind::heif: return "heic";
        case Kind::tiff: return "tiff";
        case Kind::png: return "png";
        case Kind::dng: return "dng";
    }
    return "bin";
}

// The product's encoder alone on the camera's pixels: the image destination writing a file, as
// the photo calls it (JPEG and HEIF with the embedded thumbnail the capture resolves, 320
// pixels; DNG with the preview the camera's format asks for, half the mosaic's sides), without
// the camera or the library. A destination's file is flushed to the disk before it is complete.
void BM_ProductEncoder(benchmark::State& state, Kind kind) {
    const auto image = imaging::Image::make(cameraPixels(kind));
    foundation::ValueDictionary properties;
    if (kind == Kind::jpeg || kind == Kind::heif)
        properties = {{imaging::property::lossyCompressionQuality, 0.9},
                      {imaging::property::thumbnailMaxPixelSize, std::int64_t(320)}};
    if (kind == Kind::dng)
        properties = {{imaging::property::thumbnailMaxPixelSize, std::int64_t(k12Megapixels.width / 2)}};
    Folder folder;
    std::vector<double> times;
    for (auto _ : bench::counted(state)) {
        const auto start = std::chrono::steady_clock::now();
        const auto path = folder.next(extensionOf(kind));
        const auto destination = imaging::ImageDestination::createWithFile(path, formatOf(kind).typeIdentifier).valueOr(nullptr);
        if (!destination || !destination->addImage(image, properties) || !destination->finalize())
            throw std::runtime_error("the encoder failed");
        times.push_back(millisecondsSince(start));
        state.counters["MB"] = double(fs::file_size(path)) / 1e6;
    }
    state.counters["median_ms"] = median(times);
    state.SetLabel(std::string(formatOf(kind).typeIdentifier) + ", file flushed");
}

// The reference: the codec library alone (libjpeg-turbo, libheif, libtiff, libpng) called directly
// on the camera's pixels at the camera's settings: JPEG quality 90, HEIF at the chosen preset and
// encoder quality, uncompressed TIFF, PNG at the camera's level, DNG as a plain 16-bit mosaic.
// Each writes a new file through the library's own file output, flushed to the disk (fsync) when
// the benchmark's argument is 1.
void BM_BareLibrary(benchmark::State& state, Kind kind) {
    const auto pixels = cameraPixels(kind);
    const bool flush = state.range(0) != 0;
    Folder folder;
    std::vector<double> times;
    for (auto _ : bench::counted(state)) {
        const auto start = std::chrono::steady_clock::now();
        const bare::File file{folder.next(extensionOf(kind)), flush};
        switch (kind) {
            case Kind::jpeg: bare::jpeg(*pixels, 90, file); break;
            case Kind::heif:
                bare::heif(*pixels, "ultrafast", imaging::HeifEncoderPool::encoderQuality(90),
                           imaging::HeifEncoderPool::threads(), file);
                break;
            case Kind::tiff: bare::tiff(*pixels, file); break;
            case Kind::png: bare::png(*pixels, 1, file); break;
            case Kind::dng: bare::dng(*pixels, file); break;
        }
        times.push_back(millisecondsSince(start));
        state.counters["MB"] = double(fs::file_size(file.path)) / 1e6;
    }
    state.counters["median_ms"] = median(times);
    state.SetLabel((kind == Kind::heif ? "libheif ultrafast, quality " +
                                             std::to_string(imaging::HeifEncoderPool::encoderQuality(90))
                                       : std::string(formatOf(kind).typeIdentifier)) +
                   (flush ? ", file flushed" : ", file not flushed"));
}

// ---- The fidelity of the lossy settings ----------------------------------------------------------

// PSNR (RGB) and SSIM (luma, 8 × 8 windows) of a decoded picture against the original.
struct Fidelity {
    double psnr = 0;
    double ssim = 0;
};

Fidelity fidelity(const imaging::PixelBuffer& original, const imaging::PixelBuffer& decoded) {
    Fidelity result;
    if (decoded.width() != original.width() || decoded.height() != original.height()) return result;
    double squared = 0;
    double ssimSum = 0;
    long windows = 0;
    const auto luma = [](const std::uint8_t* p) { return 0.0722 * p[0] + 0.7152 * p[1] + 0.2126 * p[2]; };
    constexpr double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    for (int y = 0; y < original.height(); ++y) {
        const std::uint8_t* a = original.row(y);
        const std::uint8_t* b = decoded.row(y);
        for (int i = 0; i < original.width() * 4; ++i) {
            if (i % 4 == 3) continue;
            const double d = double(a[i]) - double(b[i]);
            squared += d * d;
        }
    }
    for (int y = 0; y + 8 <= original.height(); y += 8)
        for (int x = 0; x + 8 <= original.width(); x += 8) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const double va = luma(original.row(y + j) + (x + i) * 4), vb = luma(decoded.row(y + j) + (x + i) * 4);
                    sa += va;
                    sb += vb;
                    saa += va * va;
                    sbb += vb * vb;
                    sab += va * vb;
                }
            const double ma = sa / 64, mb = sb / 64;
            const double va = saa / 64 - ma * ma, vb = sbb / 64 - mb * mb, cov = sab / 64 - ma * mb;
            ssimSum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    const double mse = squared / (double(original.width()) * original.height() * 3);
    result.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
    result.ssim = windows ? ssimSum / double(windows) : 0;
    return result;
}

enum class Lossy { jpeg90, heif90, heifHigh, heifFormer };

// Time, size and fidelity of each lossy setting on the camera's pixels: JPEG at the default
// quality (0.9) and HEIF at the default (0.9) and the high-quality setting (1.0), through the
// image destination as the camera saves them; for scale, the bare encoder at the former "fast"
// preset and quality 90.
void BM_LossyFidelity(benchmark::State& state, Lossy setting) {
    const auto pixels = cameraPixels(Kind::heif);
    const auto image = imaging::Image::make(pixels);
    foundation::Bytes data;
    for (auto _ : bench::counted(state)) {
        if (setting == Lossy::heifFormer) {
            bare::heif(*pixels, "fast", 90, imaging::HeifEncoderPool::threads(), data);
        } else {
            const auto destination = imaging::ImageDestination::createWithData(
                setting == Lossy::jpeg90 ? imaging::type::jpeg : imaging::type::heic).valueOr(nullptr);
            const double quality = setting == Lossy::heifHigh ? 1.0 : 0.9;
            if (!destination ||
                !destination->addImage(image, {{imaging::property::lossyCompressionQuality, quality}}) ||
                !destination->finalize())
                throw std::runtime_error("the encoder failed");
            data = destination->data();
        }
    }
    const auto source = imaging::ImageSource::create(data).valueOr(nullptr);
    const auto decoded = source ? source->image(0).valueOr(nullptr) : nullptr;
    if (!decoded) throw std::runtime_error("the file did not decode");
    const Fidelity f = fidelity(*pixels, decoded->pixelBuffer());
    state.counters["MB"] = double(data.size()) / 1e6;
    state.counters["PSNR"] = f.psnr;
    state.counters["SSIM"] = f.ssim;
}

// PNG's zlib level for a camera's save: libpng alone on the camera's pixels at each level, with
// the sub and up filters the product uses; time against size.
void BM_PngLevel(benchmark::State& state) {
    const auto pixels = cameraPixels(Kind::png);
    foundation::Bytes bytes;
    for (auto _ : bench::counted(state)) bare::png(*pixels, static_cast<int>(state.range(0)), bytes);
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

// The photos of a kind (JPEG or HEIF) a library folder holds that decode whole at 12 megapixels.
int wholePhotos(const fs::path& folder, Kind kind) {
    int whole = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool ofKind = kind == Kind::heif ? extension == ".heic" : extension == ".jpg" || extension == ".jpeg";
        if (!entry.is_regular_file() || !ofKind) continue;
        const auto source = imaging::ImageSource::createWithFile(entry.path()).valueOr(nullptr);
        const auto image = source ? source->image(0).valueOr(nullptr) : nullptr;
        if (image && std::max(image->pixelBuffer().width(), image->pixelBuffer().height()) == k12Megapixels.width &&
            std::min(image->pixelBuffer().width(), image->pixelBuffer().height()) == k12Megapixels.height)
            ++whole;
    }
    return whole;
}

int wholeJpegs(const fs::path& folder) { return wholePhotos(folder, Kind::jpeg); }

// A burst: 12-megapixel JPEGs shot one after another for 3 s, as the burst mode does (each shot
// follows the last one's completion), then every file the library holds decoded whole at its
// full size.
void BM_BurstJpeg(benchmark::State& state) {
    for (auto _ : bench::counted(state)) {
        Rig rig;
        const auto start = std::chrono::steady_clock::now();
        int shots = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            rig.shootAndSave(Kind::jpeg);
            ++shots;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.counters["photos"] = shots;
        state.counters["photos/s"] = shots / seconds;
        state.counters["whole"] = wholeJpegs(rig.dataFolder());
    }
}

// The shutter held for 3 s in burst mode: each shot asked for once the last one's photo has been
// processed, its encoding and save going on meanwhile, as the controller does; then every save
// waited for and every file the library holds decoded whole at its full size. The rate is taken
// over the 3 s; after_release_s is how long after the release the last photo was saved; peak_mb
// the process's peak resident size from the first shot to the last save (the camera's scene
// included, the files' decoding after it not).
void burstHeld(benchmark::State& state, Kind kind) {
    for (auto _ : bench::counted(state)) {
        Rig rig;
        restartPeakResident();
        std::mutex mutex;
        std::condition_variable savedOne;
        int shots = 0, saved = 0;
        auto lastSaved = std::chrono::steady_clock::now();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(3)) {
            rig.shootUntilProcessed(kind, [&] {
                const std::lock_guard lock(mutex);
                ++saved;
                lastSaved = std::chrono::steady_clock::now();
                savedOne.notify_all();
            });
            ++shots;
        }
        const auto release = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(release - start).count();
        {
            std::unique_lock lock(mutex);
            if (!savedOne.wait_for(lock, std::chrono::minutes(5), [&] { return saved == shots; }))
                throw std::runtime_error("a photo of the burst was never saved");
        }
        state.counters["peak_mb"] = peakResidentMegabytes();
        state.counters["photos"] = shots;
        state.counters["photos/s"] = shots / seconds;
        state.counters["after_release_s"] = std::max(0.0, std::chrono::duration<double>(lastSaved - release).count());
        state.counters["whole"] = wholePhotos(rig.dataFolder(), kind);
    }
}

void BM_BurstJpegHeld(benchmark::State& state) { burstHeld(state, Kind::jpeg); }
void BM_BurstHeifHeld(benchmark::State& state) { burstHeld(state, Kind::heif); }

// Each capture beside the camera alone, the product's encoder alone and the bare library (its file
// flushed, then not), in that order, per file type.
#define ORVELA_CAPTURE_BENCHES(name, kind, iterations)                                                          \
    BENCHMARK_CAPTURE(BM_CameraAlone, name, kind)->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_ShutterToSavedAsset, name, kind)                                                      \
        ->Iterations(iterations)                                                                              \
        ->Unit(benchmark::kMillisecond)                                                                       \
        ->UseRealTime();                                                                                      \
    BENCHMARK_CAPTURE(BM_ProductEncoder, name, kind)->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_BareLibrary, name, kind)                                                             \
        ->Arg(1)                                                                                              \
        ->Arg(0)                                                                                              \
        ->Iterations(iterations)                                                                              \
        ->Unit(benchmark::kMillisecond)                                                                       \
        ->UseRealTime()

ORVELA_CAPTURE_BENCHES(jpeg, Kind::jpeg, 8);
ORVELA_CAPTURE_BENCHES(heif, Kind::heif, 3);
ORVELA_CAPTURE_BENCHES(tiff, Kind::tiff, 5);
ORVELA_CAPTURE_BENCHES(png, Kind::png, 3);
ORVELA_CAPTURE_BENCHES(dng, Kind::dng, 5);

BENCHMARK_CAPTURE(BM_LossyFidelity, jpeg_q90, Lossy::jpeg90)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LossyFidelity, heif, Lossy::heif90)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LossyFidelity, heif_hi, Lossy::heifHigh)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LossyFidelity, heif_former_fast_q90, Lossy::heifFormer)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_PngLevel)->Arg(1)->Arg(2)->Arg(3)->Arg(6)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_BurstJpeg)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BurstJpegHeld)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BurstHeifHeld)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_ShutterToSavedAsset/jpeg", "BM_CameraAlone/jpeg"},
    {"BM_ProductEncoder/jpeg", "BM_BareLibrary/jpeg"},
    {"BM_ShutterToSavedAsset/heif", "BM_CameraAlone/heif"},
    {"BM_ProductEncoder/heif", "BM_BareLibrary/heif"},
    {"BM_ShutterToSavedAsset/tiff", "BM_CameraAlone/tiff"},
    {"BM_ProductEncoder/tiff", "BM_BareLibrary/tiff"},
    {"BM_ShutterToSavedAsset/png", "BM_CameraAlone/png"},
    {"BM_ProductEncoder/png", "BM_BareLibrary/png"},
    {"BM_ShutterToSavedAsset/dng", "BM_CameraAlone/dng"},
    {"BM_ProductEncoder/dng", "BM_BareLibrary/dng"},
});

}  // namespace capture_to_library_bench
