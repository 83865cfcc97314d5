// The text of a device profile file: it becomes a profile or a LoadError naming what is wrong,
// never another exception or a crash.
#include "platform/device/DeviceProfile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto profile = device::DeviceProfile::parse(text, "fuzz.json");
        (void)profile.camera(std::string_view("none"));
    } catch (const device::DeviceProfile::LoadError&) {
    }
    return 0;
}
