// The camera roll's grid over libraries of 100, 1,000 and 10,000 photos on the default phone:
// - opening it (time to its first frame: the fetch, which reads only the assets shown, the layout
//   on the newest photo, the visible cells' thumbnails made and shown, the window drawn), whose
//   time should not grow with the library;
// - scrolling it one screen at a time towards older photos (thumbnails made and shown per
//   second);
// - opening it on 22 full-size (12 MP) photos of every format, mostly HEIF, as the camera saves
//   them (each with the small picture the library keeps for the grid), counting the originals
//   decoded on the way (`full_decodes`, which should be 0), and as an older library opens it,
//   whose photos have no grid picture yet (each visible cell decodes its original once);
// beside the plain work underneath: reading the same photo's file and decoding it with the
// codec's reduced-size decode at the size a grid thumbnail needs, and one full decode of a 12 MP
// HEIF.
//
// The libraries are built once, through the library's own import (one 1280 x 960 JPEG copied in
// N times, or the full-size files), each photo with its grid picture as a save makes it, and kept
// in the temporary folder between runs.
#include "bench/CountedLoop.h"
#include "bench/FullSizePhotos.h"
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
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/layers/DamageTracker.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace camera_roll_bench {

namespace fs = std::filesystem;

const fs::path& benchFolder() {
    // Named anew when what the libraries hold changes, so that a run never measures an old one.
    static const fs::path folder = fs::temp_directory_path() / "orvela-camera-roll-bench-2";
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
        auto destination = imaging::ImageDestination::createWithData(imaging::type::jpeg).valueOr(nullptr);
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
    const auto source = imaging::ImageSource::createWithFile(photoFile()).valueOr(nullptr);
    const auto thumbnail = source ? photos::AssetThumbnail::make(*source) : std::nullopt;
    for (int made = 0; made < count;) {
        const int batch = std::min(500, count - made);
        const auto outcome = library->performChangesAndWait([&] {
            for (int i = 0; i < batch; ++i) {
                auto request = photos::AssetCreationRequest::creationRequestForAsset();
                request->addResource(photos::ResourceType::photo, url);
                if (thumbnail) request->setThumbnail(*thumbnail);
                request->setCreationDate(foundation::Date(1.7e9 + made + i));
            }
        });
        if (!outcome) throw std::runtime_error(outcome.error());
        made += batch;
    }
    return library;
}

// ---- Full-size photos -----------------------------------------------------------------------------

// A 12 MP photo of the type, written once into the benchmark's folder.
fs::path fullSizeFile(const std::string& type, const std::string& extension) {
    const fs::path path = benchFolder() / ("full." + extension);
    if (fs::exists(path)) return path;
    fs::create_directories(benchFolder());
    const bool raw = type == imaging::type::dng;
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    const auto pixels = raw ? bench::fullSizeMosaic() : bench::fullSizePixels();
    destination->addImage(imaging::Image::make(pixels), {});
    if (!destination->finalize() || !foundation::FileSystem::writeAtomically(path, destination->data())) {
        throw std::runtime_error("cannot write the benchmark's " + extension + " photo");
    }
    return path;
}

const fs::path& fullSizeHeif() {
    static const fs::path path = fullSizeFile(imaging::type::heic, "heic");
    return path;
}

// The shared library of 22 full-size photos: 14 HEIF, 2 each of JPEG, PNG, TIFF and DNG, in an
// order that mixes them, each saved with its grid picture as the camera saves it.
std::shared_ptr<photos::Library> fullSizeLibrary() {
    constexpr int kCount = 22;
    const fs::path data = benchFolder() / "full-size";
    device::DeviceStorage::setDataFolder(data);
    photos::Library::resetShared();
    auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    if (static_cast<int>(library->fetchAssets().count()) == kCount) return library;
    library.reset();
    photos::Library::resetShared();
    fs::remove_all(data);
    library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    const fs::path others[] = {fullSizeFile(imaging::type::jpeg, "jpg"), fullSizeFile(imaging::type::png, "png"),
                               fullSizeFile(imaging::type::tiff, "tiff"), fullSizeFile(imaging::type::dng, "dng")};
    const auto thumbnail = photos::AssetThumbnail::make(bench::fullSizePixels(), imaging::Orientation::up);
    const auto outcome = library->performChangesAndWait([&] {
        // Where the other formats stand among the HEIF photos, in turn.
        const std::vector<int> otherAt = {1, 4, 7, 10, 13, 16, 19, 21};
        for (int i = 0; i < kCount; ++i) {
            const auto other = std::find(otherAt.begin(), otherAt.end(), i);
            const fs::path& file = other == otherAt.end() ? fullSizeHeif() : others[(other - otherAt.begin()) % 4];
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, foundation::URL::fileURL(file));
            if (thumbnail) request->setThumbnail(*thumbnail);
            request->setCreationDate(foundation::Date(1.7e9 + i));
        }
    });
    if (!outcome) throw std::runtime_error(outcome.error());
    return library;
}

// The default phone with a settings store of the benchmark's own.
void setUpDevice() {
    static const bool done = [] {
        const auto settings = benchFolder() / "settings";
        fs::create_directories(settings);
        defaults::UserDefaults::setStorageFolder(settings);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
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

// The roll as the camera opens it: the grid of all photos in a navigation controller, on screen,
// drawn a frame at a time as the window draws it (the areas that changed since the last frame, at
// the screen's scale), each frame after the answers that came meanwhile, until every visible cell
// shows its picture. Times in milliseconds from the opening: the first frame drawn, every cell
// shown, and the longest frame (the answers it let in, its layout and its drawing).
struct OpenGrid {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    std::shared_ptr<CameraRollGC> grid = std::make_shared<CameraRollGC>();
    std::shared_ptr<ui::NavigationController> navigation = std::make_shared<ui::NavigationController>(grid);
    std::shared_ptr<ui::Window> window = ui::Window::make(ui::Screen::main()->bounds());
    layers::DamageTracker tracker;
    double firstFrameMs = 0, cellsShownMs = 0, longestFrameMs = 0;
    int frames = 0;

    OpenGrid() {
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        drawFrame();
        firstFrameMs = msSince(start);
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!thumbnailsShown(*grid)) {
            if (Clock::now() > deadline) throw std::runtime_error("the grid's thumbnails did not come");
            // A display's pace: the next frame a sixtieth of a second after the last one, the
            // answers let in meanwhile.
            dispatch::RunLoop::main().runUntil([] { return false; }, 1.0 / 60);
            const auto frameStart = Clock::now();
            drawFrame();
            longestFrameMs = std::max(longestFrameMs, msSince(frameStart));
        }
        cellsShownMs = msSince(start);
    }
    ~OpenGrid() { window->setHidden(true); }

    static double msSince(Clock::time_point from) {
        return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
    }
    void drawFrame() {
        dispatch::RunLoop::main().runDue();
        window->layoutIfNeededForDisplay();
        const double scale = ui::Screen::main()->scale();
        for (const auto& area : tracker.collect(*window->layer(), scale))
            benchmark::DoNotOptimize(tracker.draw(*window->layer(), area, scale).data());
        ++frames;
    }
};

// Adds an opening's times to the benchmark's counters (means over the iterations, the longest
// frame the longest of all).
struct OpeningTimes {
    double firstFrameMs = 0, cellsShownMs = 0, longestFrameMs = 0;
    int openings = 0;
    void add(const OpenGrid& open) {
        firstFrameMs += open.firstFrameMs;
        cellsShownMs += open.cellsShownMs;
        longestFrameMs = std::max(longestFrameMs, open.longestFrameMs);
        ++openings;
    }
    void report(benchmark::State& state) const {
        if (openings == 0) return;
        state.counters["first_frame_ms"] = firstFrameMs / openings;
        state.counters["cells_ms"] = cellsShownMs / openings;
        state.counters["longest_frame_ms"] = longestFrameMs;
    }
};

// Answers still on their way are let in before the next opening (untimed).
void letAnswersIn(benchmark::State& state) {
    state.PauseTiming();
    dispatch::RunLoop::main().runUntil([] { return false; }, 0.05);
    state.ResumeTiming();
}

void BM_OpenGridFirstFrame(benchmark::State& state) {
    setUpDevice();
    const auto library = libraryOf(static_cast<int>(state.range(0)));
    OpeningTimes times;
    for (auto _ : bench::counted(state)) {
        OpenGrid open;
        times.add(open);
        letAnswersIn(state);
    }
    times.report(state);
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

// Whether the full-size library keeps its grid pictures, or loses them before each opening as
// a library whose photos were saved without them.
enum class GridPictures { kept, removedBeforeEachOpening };

// The grid opened on the full-size photos once an iteration, counting the originals each opening
// decodes.
void openFullSizeGrid(benchmark::State& state, GridPictures pictures) {
    setUpDevice();
    const auto library = fullSizeLibrary();
    std::uint64_t decodes = 0;
    OpeningTimes times;
    for (auto _ : bench::counted(state)) {
        if (pictures == GridPictures::removedBeforeEachOpening) {
            state.PauseTiming();
            fs::remove_all(library->folder() / "thumbnails");
            state.ResumeTiming();
        }
        const auto before = imaging::DecodeCounter::largeDecodes();
        OpenGrid open;
        times.add(open);
        decodes += imaging::DecodeCounter::largeDecodes() - before;
        letAnswersIn(state);
    }
    times.report(state);
    state.counters["full_decodes"] = static_cast<double>(decodes) / static_cast<double>(state.iterations());
}

// The grid opened on full-size photos of every format: every visible cell shows its picture, and
// no original is decoded for it.
void BM_OpenGridFullSize(benchmark::State& state) { openFullSizeGrid(state, GridPictures::kept); }
BENCHMARK(BM_OpenGridFullSize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same grid as an older library opens it, whose photos were saved without their grid picture:
// each visible cell decodes its original (and keeps the picture made from it), as every opening
// did before the library kept them. The pictures are removed before each opening (untimed).
void BM_OpenGridOlderLibrary(benchmark::State& state) {
    openFullSizeGrid(state, GridPictures::removedBeforeEachOpening);
}
BENCHMARK(BM_OpenGridOlderLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The reference of the full-size grid: one full decode of one of its 12 MP HEIF photos.
void BM_DecodeFullSizeHeifAlone(benchmark::State& state) {
    const auto path = fullSizeHeif();
    for (auto _ : bench::counted(state)) {
        auto bytes = foundation::FileSystem::readBytes(path);
        auto source = imaging::ImageSource::create(std::move(*bytes)).valueOr(nullptr);
        auto picture = source ? source->image(0).valueOr(nullptr) : nullptr;
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_DecodeFullSizeHeifAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: the photo's file read and decoded at the size a thumbnail of the grid needs
// (a 387 px square filled by a 4:3 photo: 516 px on its longer side), one screen's worth (21
// cells) per iteration.
void BM_DecodeThumbnailsAlone(benchmark::State& state) {
    const auto path = photoFile();
    constexpr int kCellsPerScreen = 21;
    for (auto _ : bench::counted(state)) {
        for (int i = 0; i < kCellsPerScreen; ++i) {
            auto bytes = foundation::FileSystem::readBytes(path);
            auto source = imaging::ImageSource::create(std::move(*bytes)).valueOr(nullptr);
            auto picture = source ? source->thumbnail(0, 516).valueOr(nullptr) : nullptr;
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
    {"BM_OpenGridFullSize", "BM_DecodeFullSizeHeifAlone"},
    {"BM_OpenGridOlderLibrary", "BM_DecodeFullSizeHeifAlone"},
    {"BM_OpenGridFullSize", "BM_OpenGridOlderLibrary"},
});

}  // namespace camera_roll_bench
