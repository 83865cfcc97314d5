/*
 * Scans the session's devices up to the first match, passing over a null entry before its type is
 * read.
 */
#include "common/DiscoverySession+ContainsDevice.h"

#include <algorithm>

bool containsDevice(const capture::DiscoverySession& session, const capture::DeviceType& type) {
    const auto& devices = session.devices();
    return std::any_of(devices.begin(), devices.end(), [&](const auto& device) {
        return device && device->deviceType().rawValue() == type.rawValue();
    });
}
