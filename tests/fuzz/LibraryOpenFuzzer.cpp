// A photo library folder whose index file holds whatever bytes: opening it gives a library (empty,
// recovered or as the index says) that can be counted and closed, and never crashes or hangs.
#include "platform/device/DeviceStorage.h"
#include "platform/foundation/Log.h"
#include "platform/photos/Library.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path home = [] {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        const std::filesystem::path shared = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        return folder / ("library-open-fuzz-" + std::to_string(::getpid()));
    }();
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
    // The same folder as another process reads it.
    {
        const auto reader = photos::Library::openForReading();
        reader->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        (void)reader->fetchAssets().count();
    }
    return 0;
}
