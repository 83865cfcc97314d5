// Opening the photo library as a launch opens it, over libraries of 0, 1,000 and 10,000 photos: a
// normal open (the note beside the index matches what is there) reads only what it uses, so its
// cost should not grow with the library; the empty library is the reference. Then the thorough
// open that checks the index and looks through the folders, which a launch makes only when
// something may be wrong (here the note beside the index is removed before each open).
//
// The libraries are built once (tiny photos saved through the library, 500 to a change) and kept
// in the temporary folder between runs; their data folders are homes for `orvela --home` too
// (<temporary folder>/orvela-library-open-bench/<count>).
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/device/DeviceStorage.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace library_open_bench {
namespace {

namespace fs = std::filesystem;

// A JPEG's start: its frame header (64 x 48) and a little more, enough for the library to take.
foundation::Bytes tinyPhoto(int n) {
    foundation::Bytes bytes{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x30, 0x00, 0x40};
    for (int i = 0; i < 64; ++i) bytes.push_back(static_cast<std::uint8_t>(n + i));
    return bytes;
}

// The home whose data folder holds `count` photos (made when missing); the shared library is
// left closed.
fs::path homeOf(int count) {
    const fs::path home = fs::temp_directory_path() / "orvela-library-open-bench" / std::to_string(count);
    device::DeviceStorage::setDataFolder(home / "data");
    photos::Library::resetShared();
    auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    if (static_cast<int>(library->fetchAssets().count()) != count) {
        library.reset();
        photos::Library::resetShared();
        fs::remove_all(home / "data");
        library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        for (int made = 0; made < count;) {
            const int batch = std::min(500, count - made);
            const auto outcome = library->performChangesAndWait([&] {
                for (int i = 0; i < batch; ++i) {
                    auto request = photos::AssetCreationRequest::creationRequestForAsset();
                    request->addResource(photos::ResourceType::photo, tinyPhoto(made + i));
                    request->setCreationDate(foundation::Date(1.7e9 + made + i));
                }
            });
            if (!outcome) throw std::runtime_error(outcome.error());
            made += batch;
        }
    }
    library.reset();
    photos::Library::resetShared();
    return home;
}

void BM_OpenLibrary(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    homeOf(count);
    for (auto _ : bench::counted(state)) {
        auto library = photos::Library::shared();
        benchmark::DoNotOptimize(library->authorizationStatus());
        library.reset();
        photos::Library::resetShared();
    }
    state.counters["photos"] = count;
}
BENCHMARK(BM_OpenLibrary)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenLibraryThorough(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path home = homeOf(count);
    for (auto _ : bench::counted(state)) {
        fs::remove(home / "data" / "photos" / "library.sqlite.changes");
        auto library = photos::Library::shared();
        benchmark::DoNotOptimize(library->authorizationStatus());
        library.reset();
        photos::Library::resetShared();
    }
    state.counters["photos"] = count;
}
BENCHMARK(BM_OpenLibraryThorough)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_OpenLibrary/10000", "BM_OpenLibrary/0"},
    {"BM_OpenLibrary/1000", "BM_OpenLibrary/0"},
    {"BM_OpenLibraryThorough/10000", "BM_OpenLibrary/0"},
});

}  // namespace
}  // namespace library_open_bench
