// The text of a device profile file: it becomes a profile or a failure naming what is wrong,
// never an exception or a crash.
#include "platform/device/DeviceProfile.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto profile = device::DeviceProfile::parse(text, "fuzz.json")) {
        (void)profile->camera(std::string_view("none"));
    }
    return 0;
}
