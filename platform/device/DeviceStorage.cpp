#include "platform/device/DeviceStorage.h"

#include "platform/foundation/FileSystem.h"

#include <mutex>

namespace device {

namespace device_storage {

struct State {
    std::mutex mutex;
    std::filesystem::path folder;
};

State& state() {
    // Never destroyed: a worker thread may still ask for the data folder while the process exits.
    static auto* instance = new State;
    return *instance;
}

}  // namespace device_storage

std::filesystem::path DeviceStorage::dataFolder() {
    auto& s = device_storage::state();
    std::lock_guard lock(s.mutex);
    if (s.folder.empty()) return foundation::FileSystem::temporaryDirectory() / "data";
    return s.folder;
}

void DeviceStorage::setDataFolder(std::filesystem::path folder) {
    auto& s = device_storage::state();
    std::lock_guard lock(s.mutex);
    s.folder = std::move(folder);
}

}  // namespace device
