// A photo library folder whose index file holds whatever bytes: opening it gives a library (empty,
// recovered or as the index says) that can be counted and closed, and never crashes or hangs.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/Log.h"
#include "platform/photos/Library.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace library_open_fuzzer {

// The process's threads as the kernel counts them, read from its status file kept open: one call
// a look, where listing the threads' folders cost a dozen calls and allocations each time, a
// thirteenth of the target's time at several looks an input.
std::size_t threadCount() {
    static const int status = ::open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    char text[1024];
    const ssize_t length = status < 0 ? -1 : ::pread(status, text, sizeof text - 1, 0);
    if (length <= 0) return 0;
    text[length] = '\0';
    // The count is the eighteenth field after the parenthesis that closes the program's name.
    const char* field = std::strrchr(text, ')');
    for (int skipped = 0; field && skipped < 18; ++skipped) field = std::strchr(field + 1, ' ');
    return field ? std::strtoul(field + 1, nullptr, 10) : 0;
}

// A library's queue lets its thread end on its own once the library is gone, and the queue's state
// is freed only when the thread has let it go and the next queue made prunes it from the list of
// queues. Waited for after each library, so that each input frees as many states as it makes
// (the previous input's reader's and its own library's): were the thread slower than the next
// queue, the fuzzer would see more allocations than frees, run the input again and look for a
// leak that is not there.
void awaitThreads(std::size_t count) {
    for (int tries = 0; tries < 1'000'000 && threadCount() > count; ++tries) std::this_thread::yield();
}

// This process's library folder, in memory where the system offers it, removed when the fuzzer
// ends (it is never freed, so that it outlives the other statics for the removal).
const std::filesystem::path& libraryHome() {
    static const std::filesystem::path& home = []() -> const std::filesystem::path& {
        const std::filesystem::path shared = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        const auto* made = new std::filesystem::path(folder / ("library-open-fuzz-" + std::to_string(::getpid())));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(libraryHome(), ignored);
        });
        return *made;
    }();
    return home;
}

}  // namespace library_open_fuzzer

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t threads = library_open_fuzzer::threadCount();
    static const bool quiet = [] {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const auto& home = library_open_fuzzer::libraryHome();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home / "photos");
    {
        std::ofstream out(home / "photos" / "library.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    device::DeviceStorage::setDataFolder(home);
    {
        const auto library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        const auto assets = library->fetchAssets();
        for (std::size_t i = 0; i < assets.count(); ++i) (void)assets.at(i).resources();
    }
    photos::Library::resetShared();
    library_open_fuzzer::awaitThreads(threads);
    // The same folder as another process reads it.
    {
        const auto reader = photos::Library::openForReading();
        reader->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        (void)reader->fetchAssets().count();
    }
    library_open_fuzzer::awaitThreads(threads);
    return 0;
}
