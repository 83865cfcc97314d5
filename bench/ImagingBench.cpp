// What writing a 12-megapixel capture (4032 x 3024) costs in each file format through the image
// destination, with the metadata a capture carries, beside the bare codec library called on the
// same pixels with the same settings. Later capture benchmarks compare against these.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "BareCodecs.h"
#include "platform/foundation/Bytes.h"
#include "platform/imaging/HeifEncoderPool.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace imaging_bench {

using namespace imaging;
using foundation::Bytes;
using foundation::ValueArray;
using foundation::ValueDictionary;

constexpr int kWidth = 4032;
constexpr int kHeight = 3024;

// A photo-like picture: smooth gradients with a little grain, opaque.
std::shared_ptr<const Image> picture() {
    static const std::shared_ptr<const Image> image = [] {
        auto buffer = PixelBuffer::make(kWidth, kHeight, PixelFormat::bgra8);
        std::uint32_t noise = 12345;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t* p = buffer->row(y);
            for (int x = 0; x < kWidth; ++x, p += 4) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = static_cast<int>(noise >> 28) - 8;
                p[0] = static_cast<std::uint8_t>(std::clamp(40 + x * 160 / kWidth + grain, 0, 255));
                p[1] = static_cast<std::uint8_t>(std::clamp(60 + y * 150 / kHeight + grain, 0, 255));
                p[2] = static_cast<std::uint8_t>(std::clamp(200 - (x + y) * 120 / (kWidth + kHeight) + grain, 0, 255));
                p[3] = 255;
            }
        }
        return Image::make(buffer);
    }();
    return image;
}

std::shared_ptr<const Image> bayer() {
    static const std::shared_ptr<const Image> image = [] {
        auto buffer = PixelBuffer::make(kWidth, kHeight, PixelFormat::bayer16);
        buffer->setBayerLayout(BayerLayout{CfaPattern::rggb, 64, 4095});
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
            for (int x = 0; x < kWidth; ++x) row[x] = static_cast<std::uint16_t>(64 + (x * 3 + y * 2) % 4000);
        }
        return Image::make(buffer);
    }();
    return image;
}

ValueDictionary captureProperties() {
    namespace P = property;
    return {
        {P::orientation, 6},
        {P::tiff::dictionary, ValueDictionary{{P::tiff::software, "Orvela 1.0"}, {P::tiff::copyright, "Someone"},
                                             {P::tiff::make, "Orvela"}, {P::tiff::model, "Phone"}}},
        {P::exif::dictionary, ValueDictionary{{P::exif::exposureTime, 1.0 / 120}, {P::exif::fNumber, 1.8},
                                             {P::exif::isoSpeedRatings, ValueArray{100}},
                                             {P::exif::dateTimeOriginal, "2024:01:01 12:00:00"}}},
        {P::gps::dictionary, ValueDictionary{{P::gps::latitude, 48.85}, {P::gps::latitudeRef, "N"},
                                            {P::gps::longitude, 2.35}, {P::gps::longitudeRef, "E"},
                                            {P::gps::timeStamp, "12:00:00.000000"}, {P::gps::dateStamp, "2024:01:01"}}},
    };
}

// The picture `next` gives for each iteration written through a destination of the type with the
// properties; the file's size as "MB".
template <typename Next>
void writeEach(benchmark::State& state, const char* type, const ValueDictionary& properties, Next next) {
    std::size_t size = 0;
    for (auto _ : bench::counted(state)) {
        auto destination = ImageDestination::createWithData(type).valueOr(nullptr);
        if (!destination->addImage(next(), properties) || !destination->finalize()) {
            state.SkipWithError(destination->error().c_str());
            return;
        }
        size = destination->data().size();
        benchmark::DoNotOptimize(destination->data().data());
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}

void throughDestination(benchmark::State& state, const char* type, std::shared_ptr<const Image> image) {
    writeEach(state, type, captureProperties(), [&image] { return image; });
}

// --- The bare libraries (bench/BareCodecs.h) -----------------------------------------------------

void bareJpeg(benchmark::State& state) {
    Bytes output;
    for (auto _ : bench::counted(state)) bare::jpeg(picture()->pixelBuffer(), 90, output);
}

// At the preset and encoder quality the product chose for a photo of the default quality.
void bareHeif(benchmark::State& state) {
    const int quality = HeifEncoderPool::encoderQuality(90);
    Bytes output;
    for (auto _ : bench::counted(state)) bare::heif(picture()->pixelBuffer(), "ultrafast", quality, HeifEncoderPool::threads(), output);
}

void barePng(benchmark::State& state) {
    Bytes output;
    for (auto _ : bench::counted(state)) bare::png(picture()->pixelBuffer(), 1, output);
}

void bareTiff(benchmark::State& state) {
    Bytes output;
    for (auto _ : bench::counted(state)) bare::tiff(picture()->pixelBuffer(), output);
}

void bareDng(benchmark::State& state) {
    Bytes output;
    for (auto _ : bench::counted(state)) bare::dng(bayer()->pixelBuffer(), output);
}

// What copying the picture's bytes once costs: the floor for any format.
void copyPicture(benchmark::State& state) {
    const PixelBuffer& pixels = picture()->pixelBuffer();
    Bytes copy(pixels.size());
    for (auto _ : bench::counted(state)) {
        std::memcpy(copy.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(copy.data());
    }
}

void jpegDestination(benchmark::State& state) { throughDestination(state, type::jpeg, picture()); }
void heifDestination(benchmark::State& state) { throughDestination(state, type::heic, picture()); }
void pngDestination(benchmark::State& state) { throughDestination(state, type::png, picture()); }
void tiffDestination(benchmark::State& state) { throughDestination(state, type::tiff, picture()); }
void dngDestination(benchmark::State& state) { throughDestination(state, type::dng, bayer()); }

// A JPEG with a 144-pixel preview and the file's 320-pixel thumbnail both taken from the picture's
// pyramid (made anew for each picture), then the file. A capture scales its preview straight from
// the picture instead, so that no reductions stay with the photo until it is saved.
void jpegCaptureSave(benchmark::State& state) {
    ValueDictionary properties = captureProperties();
    properties.set(property::thumbnailMaxPixelSize, std::int64_t(320));
    writeEach(state, type::jpeg, properties, [] {
        const auto photo = Image::make(picture()->sharedPixelBuffer());
        benchmark::DoNotOptimize(photo->pyramid().fitting(144));
        return photo;
    });
}

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"jpegDestination", "bareJpeg"},
    {"jpegCaptureSave", "bareJpeg"},
    {"heifDestination", "bareHeif"},
    {"pngDestination", "barePng"},
    {"tiffDestination", "bareTiff"},
    {"dngDestination", "bareDng"},
});

BENCHMARK(copyPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(jpegCaptureSave)->Unit(benchmark::kMillisecond);
BENCHMARK(bareJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(heifDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareHeif)->Unit(benchmark::kMillisecond);
BENCHMARK(pngDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(barePng)->Unit(benchmark::kMillisecond);
BENCHMARK(tiffDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareTiff)->Unit(benchmark::kMillisecond);
BENCHMARK(dngDestination)->Unit(benchmark::kMillisecond);
BENCHMARK(bareDng)->Unit(benchmark::kMillisecond);

}  // namespace imaging_bench
