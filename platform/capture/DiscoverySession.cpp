/*
 * Filters the current devices once, at construction, by type, position and depth support; later
 * changes to the device list don't alter the result.
 */
#include "platform/capture/DiscoverySession.h"

#include <algorithm>

namespace capture {

DiscoverySession::DiscoverySession(std::vector<DeviceType> deviceTypes, MediaType mediaType,
                                   DevicePosition position) {
    // Other media types, audio included, leave the list empty.
    if (mediaType != MediaType::video && mediaType != MediaType::depthData) return;
    const auto all = Device::allDevices();
    for (const auto& type : deviceTypes) {
        for (const auto& candidate : all) {
            if (candidate->deviceType() != type) continue;
            if (position != DevicePosition::unspecified && candidate->position() != position) continue;
            // One format with depth is enough for the device to qualify.
            if (mediaType == MediaType::depthData &&
                std::none_of(candidate->formats().begin(), candidate->formats().end(),
                             [](const auto& format) { return format->supportsDepthData(); }))
                continue;
            // A type requested twice still lists its devices once, at the first request's place.
            if (std::find(devices_.begin(), devices_.end(), candidate) == devices_.end())
                devices_.push_back(candidate);
        }
    }
}

}  // namespace capture
