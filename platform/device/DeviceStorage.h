#pragma once
// Where the device keeps the application's data (the photo library and other files). The host
// sets it from its options ($XDG_DATA_HOME/orvela, or DIR/data under --home DIR) before the
// application starts; until then it is a folder inside the process's temporary directory, so
// that code run without a host (tests) never writes into the user's own folders. Thread-safe.

#include <filesystem>

namespace device {

class DeviceStorage {
public:
    static std::filesystem::path dataFolder();
    // An empty path goes back to the temporary folder.
    static void setDataFolder(std::filesystem::path folder);
};

}  // namespace device
