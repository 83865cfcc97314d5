// What saving a photo to the library costs: a 4 MB photo given as data, and as a file moved or
// copied into the library, beside the plain work underneath: writing the same bytes to a new file
// and copying a file of them, each flushed to disk as the library flushes its files.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace photo_library_bench {

namespace fs = std::filesystem;
constexpr std::size_t kPhotoSize = 4 * 1024 * 1024;

// A JPEG header (4032 × 3024) followed by noise, so nothing along the way can shortcut the bytes.
const foundation::Bytes& photoBytes() {
    static const foundation::Bytes bytes = [] {
        foundation::Bytes b{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x0B, 0xD0, 0x0F, 0xC0};
        std::mt19937 random(7);
        while (b.size() < kPhotoSize) b.push_back(static_cast<std::uint8_t>(random()));
        return b;
    }();
    return bytes;
}

// A data folder of the benchmark's own with an authorised library, removed afterwards.
class Scratch {
public:
    Scratch()
        : folder_(foundation::FileSystem::temporaryDirectory() /
                  ("bench-" + foundation::UUID::random().string())) {
        fs::create_directories(folder_ / "outside");
        device::DeviceStorage::setDataFolder(folder_ / "data");
        photos::Library::resetShared();
        library_ = photos::Library::shared();
        library_->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    }
    ~Scratch() {
        library_.reset();
        photos::Library::resetShared();
        device::DeviceStorage::setDataFolder({});
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    photos::Library& library() { return *library_; }
    fs::path outside(const std::string& name) const { return folder_ / "outside" / name; }

private:
    fs::path folder_;
    std::shared_ptr<photos::Library> library_;
};

void save(photos::Library& library, const std::function<void(photos::AssetCreationRequest&)>& add) {
    const auto outcome =
        library.performChangesAndWait([&] { add(*photos::AssetCreationRequest::creationRequestForAsset()); });
    if (!outcome) throw std::runtime_error(outcome.error());
}

void writeFlushed(const fs::path& path, const foundation::Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0) {
        throw std::runtime_error("cannot write " + path.string());
    }
    ::close(fd);
}

void BM_SavePhotoData(benchmark::State& state) {
    Scratch scratch;
    for (auto _ : bench::counted(state)) {
        save(scratch.library(), [](photos::AssetCreationRequest& request) {
            request.addResource(photos::ResourceType::photo, photoBytes());
        });
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoSize));
}
BENCHMARK(BM_SavePhotoData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavePhotoFile(benchmark::State& state) {
    const bool move = state.range(0) != 0;
    Scratch scratch;
    const fs::path file = scratch.outside("photo.jpg");
    for (auto _ : bench::counted(state)) {
        state.PauseTiming();
        writeFlushed(file, photoBytes());
        state.ResumeTiming();
        save(scratch.library(), [&](photos::AssetCreationRequest& request) {
            photos::ResourceCreationOptions options;
            options.shouldMoveFile = move;
            request.addResource(photos::ResourceType::photo, foundation::URL::fileURL(file), options);
        });
    }
    state.SetLabel(move ? "moved" : "copied");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoSize));
}
BENCHMARK(BM_SavePhotoFile)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under saving data: the bytes into a new file, flushed.
void BM_PlainWrite(benchmark::State& state) {
    Scratch scratch;
    int n = 0;
    for (auto _ : bench::counted(state)) writeFlushed(scratch.outside("plain-" + std::to_string(n++)), photoBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoSize));
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor under saving a copied file: a plain copy, flushed.
void BM_PlainFileCopy(benchmark::State& state) {
    Scratch scratch;
    const fs::path source = scratch.outside("source.jpg");
    writeFlushed(source, photoBytes());
    int n = 0;
    for (auto _ : bench::counted(state)) {
        const fs::path copy = scratch.outside("copy-" + std::to_string(n++));
        fs::copy_file(source, copy);
        const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPhotoSize));
}
BENCHMARK(BM_PlainFileCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_SavePhotoData", "BM_PlainWrite"},
    {"BM_SavePhotoFile", "BM_PlainFileCopy"},
});

}  // namespace photo_library_bench
