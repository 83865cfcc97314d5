/*
 * Takes the minimum frame duration from the first of the depth format's frame rate ranges; without
 * ranges, or without the lock, the device is left unchanged.
 */
#include "capture/DepthFrameDuration.h"
#include "capture/DeviceConfigurationLock.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/foundation/DebugLog.h"

#include <string>

void adoptDepthFrameDuration(capture::Device& device, const capture::DeviceFormat& depthFormat) {
    const auto& ranges = depthFormat.videoSupportedFrameRateRanges();
    if (ranges.empty()) return;
    const DeviceConfigurationLock lock(device, DeviceConfigurationLock::FailureLog::debug);
    if (lock) device.setActiveVideoMinFrameDuration(ranges.front().minFrameDuration());
}
