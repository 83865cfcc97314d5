#pragma once
// 12 MP photos of each format the camera saves (HEIF, JPEG, PNG, TIFF, DNG), encoded once from a
// frame of the scene simulator with a camera's metadata, and a library holding one asset of each,
// saved as the camera saves them (with the small picture kept for the grid). The files and the
// library are kept in the temporary folder between runs. Also the benchmarks' reference beside
// them: one whole decode of the same photo.

#include "bench/CountedLoop.h"
#include "bench/SceneCamera.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace bench {

struct FullSizeFormat {
    const char* name;
    const char* type;
    const char* extension;
};

inline constexpr std::array<FullSizeFormat, 5> kFullSizeFormats = {{
    {"HEIF", imaging::type::heic, "heic"},
    {"JPEG", imaging::type::jpeg, "jpg"},
    {"PNG", imaging::type::png, "png"},
    {"TIFF", imaging::type::tiff, "tiff"},
    {"DNG", imaging::type::dng, "dng"},
}};

// The format a benchmark's first argument names, in the order of kFullSizeFormats.
inline const FullSizeFormat& formatOf(const benchmark::State& state) {
    return kFullSizeFormats.at(static_cast<std::size_t>(state.range(0)));
}

inline const std::filesystem::path& fullSizeFolder() {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvela-full-size-photos-2";
    return folder;
}

inline const std::shared_ptr<const imaging::PixelBuffer>& fullSizePixels() {
    static const std::shared_ptr<const imaging::PixelBuffer> pixels = capture::SceneSimulator::shared().render(
        wideCameraAtChart(100), 4032, 3024, capture::VideoOrientation::landscapeRight, false, 0);
    return pixels;
}

// The scene as a RAW camera stores it: one sample a site, in an RGGB mosaic.
inline std::shared_ptr<const imaging::PixelBuffer> fullSizeMosaic() {
    const auto& bgra = *fullSizePixels();
    auto mosaic = imaging::PixelBuffer::make(bgra.width(), bgra.height(), imaging::PixelFormat::bayer16);
    for (int y = 0; y < bgra.height(); ++y) {
        const std::uint8_t* in = bgra.row(y);
        auto* out = reinterpret_cast<std::uint16_t*>(mosaic->row(y));
        for (int x = 0; x < bgra.width(); ++x) {
            const int channel = y % 2 == 0 ? (x % 2 == 0 ? 2 : 1) : (x % 2 == 0 ? 1 : 0);
            out[x] = static_cast<std::uint16_t>(in[4 * x + channel] * 257);
        }
    }
    return mosaic;
}

// The photo of the format, written when missing.
inline std::filesystem::path fullSizeFile(const FullSizeFormat& format) {
    namespace P = imaging::property;
    const auto path = fullSizeFolder() / (std::string("photo.") + format.extension);
    if (std::filesystem::exists(path)) return path;
    std::filesystem::create_directories(fullSizeFolder());
    const bool raw = std::string(format.type) == imaging::type::dng;
    auto destination = imaging::ImageDestination::createWithData(format.type).valueOr(nullptr);
    destination->addImage(imaging::Image::make(raw ? fullSizeMosaic() : fullSizePixels()),
                          foundation::ValueDictionary{
                              {P::tiff::dictionary, foundation::ValueDictionary{{P::tiff::model, "Orvela Phone"}}},
                              {P::exif::dictionary, foundation::ValueDictionary{{P::exif::fNumber, 1.78},
                                                                                {P::exif::exposureTime, 1.0 / 60}}},
                              {P::gps::dictionary, foundation::ValueDictionary{{P::gps::latitude, 48.8584}}},
                          });
    if (!destination->finalize() || !foundation::FileSystem::writeAtomically(path, destination->data())) {
        throw std::runtime_error(std::string("cannot write the benchmark's ") + format.name + " photo");
    }
    return path;
}

// The reference: one whole decode of the photo of the benchmark's format into a picture, each
// turn of the loop. A RAW photo decodes to its mosaic, which is no picture yet: the application
// makes its picture of a whole mosaic through the quick look (each 2 x 2 cell one pixel), which
// is counted with it. (There is no full-size development of a mosaic in the application.)
inline void fullDecodeLoop(benchmark::State& state) {
    const auto file = foundation::FileSystem::readBytes(fullSizeFile(formatOf(state)));
    state.SetLabel(formatOf(state).name);
    for (auto _ : counted(state)) {
        auto source = imaging::ImageSource::create(*file).valueOr(nullptr);
        auto picture = source ? source->image(0).valueOr(nullptr) : nullptr;
        if (picture && picture->pixelFormat() == imaging::PixelFormat::bayer16) {
            auto developed = imaging::bayerPreview(picture->pixelBuffer());
            benchmark::DoNotOptimize(developed);
        }
        benchmark::DoNotOptimize(picture);
    }
}

// One decode of the photo as the codec gives it, each turn of the loop: for a RAW photo its
// mosaic alone, unpacked.
inline void storedDecodeLoop(benchmark::State& state) {
    const auto file = foundation::FileSystem::readBytes(fullSizeFile(formatOf(state)));
    state.SetLabel(formatOf(state).name);
    for (auto _ : counted(state)) {
        auto source = imaging::ImageSource::create(*file).valueOr(nullptr);
        auto picture = source ? source->image(0).valueOr(nullptr) : nullptr;
        benchmark::DoNotOptimize(picture);
    }
}

// The shared library of a data folder of its own holding one photo of each format, in the order
// of kFullSizeFormats (made when missing).
inline std::shared_ptr<photos::Library> fullSizeLibrary() {
    const auto data = fullSizeFolder() / "library";
    device::DeviceStorage::setDataFolder(data);
    photos::Library::resetShared();
    auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    if (library->fetchAssets().count() == kFullSizeFormats.size()) return library;
    library.reset();
    photos::Library::resetShared();
    std::filesystem::remove_all(data);
    library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    const auto thumbnail = photos::AssetThumbnail::make(fullSizePixels(), imaging::Orientation::up);
    const auto outcome = library->performChangesAndWait([&] {
        for (std::size_t i = 0; i < kFullSizeFormats.size(); ++i) {
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, foundation::URL::fileURL(fullSizeFile(kFullSizeFormats[i])));
            if (thumbnail) request->setThumbnail(*thumbnail);
            request->setCreationDate(foundation::Date(1.7e9 + static_cast<double>(i)));
        }
    });
    if (!outcome) throw std::runtime_error(outcome.error());
    return library;
}

}  // namespace bench
