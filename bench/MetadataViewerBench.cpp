// What opening the metadata viewer costs on a 12 MP HEIF photo: reading its metadata, decoding a
// picture of at most 1,024 pixels a side and counting its histogram (what the panel needs of the
// page); beside reading the same file's metadata alone. The file is encoded once, before the
// measurements, from a frame of the scene simulator.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MetadataReader.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "preview/HistogramDisplay.h"

#include <benchmark/benchmark.h>

namespace {

namespace P = imaging::property;

const foundation::Bytes& twelveMegapixelHeif() {
    static const foundation::Bytes file = [] {
        const auto pixels = capture::SceneSimulator::shared().render(wideCameraAtChart(100), 4032, 3024,
                                                                     capture::VideoOrientation::landscapeRight, false, 0);
        auto destination = imaging::ImageDestination::createWithData(imaging::type::heic);
        destination->addImage(imaging::Image::make(pixels),
                              foundation::ValueDictionary{
                                  {P::tiff::dictionary, foundation::ValueDictionary{{P::tiff::model, "Orvela Phone"}}},
                                  {P::exif::dictionary, foundation::ValueDictionary{{P::exif::fNumber, 1.78},
                                                                                    {P::exif::exposureTime, 1.0 / 60}}},
                                  {P::gps::dictionary, foundation::ValueDictionary{{P::gps::latitude, 48.8584}}},
                              });
        destination->finalize();
        return destination->data();
    }();
    return file;
}

void BM_ReadMetadataAlone(benchmark::State& state) {
    const auto& file = twelveMegapixelHeif();
    for (auto _ : bench::counted(state)) {
        auto result = imaging::MetadataReader::read(file);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ReadMetadataAlone)->Unit(benchmark::kMillisecond);

void BM_OpenViewer(benchmark::State& state) {
    const auto& file = twelveMegapixelHeif();
    for (auto _ : bench::counted(state)) {
        auto result = imaging::MetadataReader::read(file);
        auto source = imaging::ImageSource::create(file);
        auto picture = source ? source->thumbnail(0, 1024) : nullptr;
        auto bins = picture ? HistogramDisplay::calculateHistogram(*picture) : HistogramDisplay::Bins{};
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(bins);
    }
}
BENCHMARK(BM_OpenViewer)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_OpenViewer", "BM_ReadMetadataAlone"},
});

}  // namespace
