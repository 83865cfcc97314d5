// The camera roll's grid over libraries of 100, 1,000 and 10,000 photos on the default phone:
// - opening it (time to its first frame: the fetch, which reads only the assets shown, the layout
//   on the newest photo, the visible cells' thumbnails made and shown, the window drawn), whose
//   time should not grow with the library;
// - scrolling it one screen at a time towards older photos (thumbnails made and shown per
//   second);
// beside the plain work underneath: reading the same photo's file and decoding it with the
// codec's reduced-size decode at the size a grid thumbnail needs.
//
// The libraries are built once, through the library's own import (one 1280 x 960 JPEG copied in
// N times), and kept in the temporary folder between runs.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "bench/SceneCamera.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollGCell.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path& benchFolder() {
    static const fs::path folder = fs::temp_directory_path() / "orvela-camera-roll-bench";
    return folder;
}

// The one photo every asset is a copy of.
const fs::path& photoFile() {
    static const fs::path file = [] {
        const fs::path path = benchFolder() / "photo.jpg";
        if (fs::exists(path)) return path;
        fs::create_directories(benchFolder());
        const auto pixels = capture::SceneSimulator::shared().render(wideCameraAtChart(100), 1280, 960,
                                                                     capture::VideoOrientation::landscapeRight, false, 0);
        auto destination = imaging::ImageDestination::createWithData("public.jpeg");
        destination->addImage(imaging::Image::make(pixels), {});
        if (!destination->finalize() || !foundation::FileSystem::writeAtomically(path, destination->data())) {
            throw std::runtime_error("cannot write the benchmark's photo");
        }
        return path;
    }();
    return file;
}

// The shared library of a data folder holding `count` copies of the photo (made when missing).
std::shared_ptr<photos::Library> libraryOf(int count) {
    const fs::path data = benchFolder() / std::to_string(count);
    device::DeviceStorage::setDataFolder(data);
    photos::Library::resetShared();
    auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    if (static_cast<int>(library->fetchAssets().count()) == count) return library;
    library.reset();
    photos::Library::resetShared();
    fs::remove_all(data);
    library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    const auto url = foundation::URL::fileURL(photoFile());
    for (int made = 0; made < count;) {
        const int batch = std::min(500, count - made);
        const auto error = library->performChangesAndWait([&] {
            for (int i = 0; i < batch; ++i) {
                auto request = photos::AssetCreationRequest::creationRequestForAsset();
                request->addResource(photos::ResourceType::photo, url);
                request->setCreationDate(foundation::Date(1.7e9 + made + i));
            }
        });
        if (error) throw std::runtime_error(error->what());
        made += batch;
    }
    return library;
}

// The default phone with a settings store of the benchmark's own.
void setUpDevice() {
    static const bool done = [] {
        const auto settings = benchFolder() / "settings";
        fs::create_directories(settings);
        defaults::UserDefaults::setStorageFolder(settings);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(device::DeviceProfile::load("phone-notched")));
        return true;
    }();
    (void)done;
}

// Whether every visible cell of the grid shows its thumbnail.
bool thumbnailsShown(CameraRollGC& grid) {
    const auto cells = grid.collectionView()->visibleCells();
    if (cells.empty()) return false;
    for (const auto& cell : cells) {
        const auto each = std::dynamic_pointer_cast<CameraRollGCell>(cell);
        if (each && each->imageSize().width == 0) return false;
    }
    return true;
}

void waitForThumbnails(CameraRollGC& grid) {
    if (!dispatch::RunLoop::main().runUntil([&] { return thumbnailsShown(grid); }, 60)) {
        throw std::runtime_error("the grid's thumbnails did not come");
    }
}

// The roll as the camera opens it: the grid of all photos in a navigation controller, on screen.
struct OpenGrid {
    std::shared_ptr<CameraRollGC> grid = std::make_shared<CameraRollGC>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(grid);
    std::shared_ptr<ui::Window> window = ui::Window::make(ui::Screen::main()->bounds());

    OpenGrid() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        waitForThumbnails(*grid);
        benchmark::DoNotOptimize(window->snapshot());
    }
    ~OpenGrid() { window->setHidden(true); }
};

void BM_OpenGridFirstFrame(benchmark::State& state) {
    setUpDevice();
    const auto library = libraryOf(static_cast<int>(state.range(0)));
    for (auto _ : bench::counted(state)) {
        OpenGrid open;
        state.PauseTiming();
        // Answers still on their way are let in before the next opening.
        dispatch::RunLoop::main().runUntil([] { return false; }, 0.05);
        state.ResumeTiming();
    }
    state.counters["photos"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenGridFirstFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ScrollGridOneScreen(benchmark::State& state) {
    setUpDevice();
    const auto library = libraryOf(static_cast<int>(state.range(0)));
    OpenGrid open;
    const auto view = open.grid->collectionView();
    std::int64_t thumbnails = 0;
    for (auto _ : bench::counted(state)) {
        auto offset = view->contentOffset();
        offset.y -= view->bounds().size.height;
        if (offset.y < view->minimumContentOffset().y) {
            // Back to the newest photos once the oldest are reached (untimed; in practice the
            // runs end long before).
            state.PauseTiming();
            offset.y = view->maximumContentOffset().y;
            state.ResumeTiming();
        }
        view->setContentOffset(offset);
        view->layoutIfNeeded();
        waitForThumbnails(*open.grid);
        benchmark::DoNotOptimize(open.window->snapshot());
        thumbnails += static_cast<std::int64_t>(view->visibleCells().size());
    }
    state.SetItemsProcessed(thumbnails);
}
BENCHMARK(BM_ScrollGridOneScreen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The reference: the photo's file read and decoded at the size a thumbnail of the grid needs
// (a 387 px square filled by a 4:3 photo: 516 px on its longer side), one screen's worth (21
// cells) per iteration.
void BM_DecodeThumbnailsAlone(benchmark::State& state) {
    const auto path = photoFile();
    constexpr int kCellsPerScreen = 21;
    for (auto _ : bench::counted(state)) {
        for (int i = 0; i < kCellsPerScreen; ++i) {
            auto bytes = foundation::FileSystem::readBytes(path);
            auto source = imaging::ImageSource::create(std::move(*bytes));
            auto picture = source ? source->thumbnail(0, 516) : nullptr;
            benchmark::DoNotOptimize(picture);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCellsPerScreen);
}
BENCHMARK(BM_DecodeThumbnailsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_OpenGridFirstFrame/1000", "BM_DecodeThumbnailsAlone"},
    {"BM_OpenGridFirstFrame/10000", "BM_DecodeThumbnailsAlone"},
    {"BM_OpenGridFirstFrame/10000", "BM_OpenGridFirstFrame/1000"},
    {"BM_OpenGridFirstFrame/10000", "BM_OpenGridFirstFrame/100"},
    {"BM_ScrollGridOneScreen", "BM_DecodeThumbnailsAlone"},
});

}  // namespace
