// What opening the metadata viewer costs on a 12 MP photo of each format (HEIF, JPEG, PNG, TIFF,
// DNG) saved as the camera saves it: the panel's reader reads the photo's metadata and takes the
// picture for its histogram (the small one the library keeps for the grid), and the histogram is
// counted; beside one full decode of the same photo, and reading the HEIF's metadata alone. The
// files are encoded once, before the measurements, from a frame of the scene simulator.
#include "bench/CountedLoop.h"
#include "bench/FullSizePhotos.h"
#include "bench/RatioReporter.h"
#include "camera_roll/ExifPageReader.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/imaging/MetadataReader.h"
#include "preview/HistogramDisplay.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace metadata_viewer_bench {

void BM_ReadMetadataAlone(benchmark::State& state) {
    const auto file = foundation::FileSystem::readBytes(bench::fullSizeFile(bench::kFullSizeFormats[0]));
    for (auto _ : bench::counted(state)) {
        auto result = imaging::MetadataReader::read(*file);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ReadMetadataAlone)->Unit(benchmark::kMillisecond);

// The viewer opened on the photo: the reader's answer with the histogram's picture, and the
// histogram counted from it.
void BM_OpenViewer(benchmark::State& state) {
    const auto library = bench::fullSizeLibrary();
    photos::FetchOptions options;
    options.sortDescriptors = {{"creationDate", true}};
    const auto asset = library->fetchAssets(options).at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(bench::formatOf(state).name);
    for (auto _ : bench::counted(state)) {
        const auto reader = std::make_shared<ExifPageReader>(std::weak_ptr<ExifViewVC>{});
        std::shared_ptr<imaging::Image> picture;
        if (!dispatch::RunLoop::main().runUntil([&] { return (picture = reader->read(asset)->exifImage) != nullptr; }, 60)) {
            throw std::runtime_error("the viewer's picture did not come");
        }
        auto bins = HistogramDisplay::calculateHistogram(*picture);
        benchmark::DoNotOptimize(bins);
    }
}
BENCHMARK(BM_OpenViewer)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: one full decode of the same photo.
void BM_FullDecode(benchmark::State& state) { bench::fullDecodeLoop(state); }
BENCHMARK(BM_FullDecode)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_OpenViewer/0", "BM_FullDecode/0"},
    {"BM_OpenViewer/1", "BM_FullDecode/1"},
    {"BM_OpenViewer/2", "BM_FullDecode/2"},
    {"BM_OpenViewer/3", "BM_FullDecode/3"},
    {"BM_OpenViewer/4", "BM_FullDecode/4"},
    {"BM_OpenViewer/0", "BM_ReadMetadataAlone"},
});

}  // namespace metadata_viewer_bench
