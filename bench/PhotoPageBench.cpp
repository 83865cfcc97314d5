// What a photo page costs until it has settled, on a 12 MP photo of each format (HEIF, JPEG, PNG,
// TIFF, DNG) saved as the camera saves it: the page laid out at the notched phone's size, its
// picture decoded and shown, its metadata read with the histogram's picture, and the metadata
// panel's reader answered with its own; beside one full decode of the same photo into a picture,
// which the page should cost little more than.
#include "bench/CountedLoop.h"
#include "bench/FullSizePhotos.h"
#include "bench/RatioReporter.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/ExifPageReader.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/CoreBudget.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <libheif/heif.h>

#include <stdexcept>

namespace photo_page_bench {

// The default phone with a settings store of the benchmark's own.
void setUpDevice() {
    static const bool done = [] {
        const auto settings = bench::fullSizeFolder() / "settings";
        std::filesystem::create_directories(settings);
        defaults::UserDefaults::setStorageFolder(settings);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        return true;
    }();
    (void)done;
}

void BM_SettlePhotoPage(benchmark::State& state) {
    setUpDevice();
    const auto library = bench::fullSizeLibrary();
    photos::FetchOptions options;
    options.sortDescriptors = {{"creationDate", true}};
    const auto asset = library->fetchAssets(options).at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(bench::formatOf(state).name);
    std::uint64_t decodes = 0;
    for (auto _ : bench::counted(state)) {
        const auto before = imaging::DecodeCounter::largeDecodes();
        const auto bounds = ui::Screen::main()->bounds();
        auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, true);
        page->view()->setFrame(bounds);
        page->view()->layoutIfNeeded();
        page->viewWillAppear(false);
        const auto reader = std::make_shared<ExifPageReader>(std::weak_ptr<ExifViewVC>{});
        // Settled: the page's own picture shown (the metadata follows it, with the histogram's
        // picture), and the panel's reader answered. The limit leaves room for callgrind, under
        // which a 12 MP HEIF decodes in more than a minute.
        const bool settled = dispatch::RunLoop::main().runUntil(
            [&] { return page->exifImage() != nullptr && reader->read(asset, page->exifImage())->exifImage != nullptr; }, 900);
        if (!settled) throw std::runtime_error("the page did not settle");
        decodes += imaging::DecodeCounter::largeDecodes() - before;
    }
    state.counters["full_decodes"] = static_cast<double>(decodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SettlePhotoPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: one full decode of the same photo into a picture.
void BM_FullDecode(benchmark::State& state) { bench::fullDecodeLoop(state); }
BENCHMARK(BM_FullDecode)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Beside it, for the RAW photo: its mosaic unpacked, not yet a picture.
void BM_MosaicUnpacked(benchmark::State& state) { bench::storedDecodeLoop(state); }
BENCHMARK(BM_MosaicUnpacked)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The HEIF page's reference: libheif alone, its decoding threads as many as the cores the process
// may use, the picture decoded as shown into interleaved RGBA.
void BM_BareLibheifDecode(benchmark::State& state) {
    const auto file = foundation::FileSystem::readBytes(bench::fullSizeFile(bench::kFullSizeFormats[0]));
    if (!file) throw std::runtime_error("cannot read the benchmark's HEIF photo");
    state.SetLabel("HEIF");
    for (auto _ : bench::counted(state)) {
        heif_context* context = heif_context_alloc();
        heif_context_set_max_decoding_threads(context, foundation::coreBudget());
        heif_image_handle* handle = nullptr;
        heif_image* picture = nullptr;
        if (heif_context_read_from_memory_without_copy(context, file->data(), file->size(), nullptr).code != heif_error_Ok ||
            heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok ||
            heif_decode_image(handle, &picture, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code != heif_error_Ok)
            throw std::runtime_error("libheif cannot decode the benchmark's HEIF photo");
        benchmark::DoNotOptimize(picture);
        heif_image_release(picture);
        heif_image_handle_release(handle);
        heif_context_free(context);
    }
}
BENCHMARK(BM_BareLibheifDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_SettlePhotoPage/0", "BM_BareLibheifDecode"},
    {"BM_FullDecode/0", "BM_BareLibheifDecode"},
    {"BM_SettlePhotoPage/0", "BM_FullDecode/0"},
    {"BM_SettlePhotoPage/1", "BM_FullDecode/1"},
    {"BM_SettlePhotoPage/2", "BM_FullDecode/2"},
    {"BM_SettlePhotoPage/3", "BM_FullDecode/3"},
    {"BM_SettlePhotoPage/4", "BM_FullDecode/4"},
});

}  // namespace photo_page_bench
