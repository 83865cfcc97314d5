// Raw-value conversions of the capture service's small enumerations.
#include "platform/capture/DevicePosition.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/VideoOrientation.h"

namespace capture {

std::optional<DevicePosition> device_position::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<DevicePosition>(raw);
}

std::optional<ExposureMode> exposure_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<ExposureMode>(raw);
}

std::optional<FlashMode> flash_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<FlashMode>(raw);
}

std::optional<VideoOrientation> video_orientation::fromRaw(int raw) {
    if (raw < 1 || raw > 4) return std::nullopt;
    return static_cast<VideoOrientation>(raw);
}

}  // namespace capture
