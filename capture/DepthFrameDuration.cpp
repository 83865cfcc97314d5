#include "capture/DepthFrameDuration.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/foundation/DebugLog.h"

#include <string>

void adoptDepthFrameDuration(capture::Device& device, const capture::DeviceFormat& depthFormat) {
    const auto& ranges = depthFormat.videoSupportedFrameRateRanges();
    if (ranges.empty()) return;
    std::string error;
    if (device.lockForConfiguration(&error)) {
        device.setActiveVideoMinFrameDuration(ranges.front().minFrameDuration());
        device.unlockForConfiguration();
    } else {
        foundation::logDebug("Could not lock device for configuration: ", error, ".");
    }
}
