#pragma once
// Finds the devices of some types for a media type at a position (unspecified: any position).
// The devices are those of the current device profile, in the order of the requested types and,
// within a type, in the order of the profile.

#include "platform/capture/Device.h"

#include <memory>
#include <vector>

namespace capture {

class DiscoverySession {
public:
    DiscoverySession(std::vector<DeviceType> deviceTypes, MediaType mediaType, DevicePosition position);

    const std::vector<std::shared_ptr<Device>>& devices() const { return devices_; }

private:
    std::vector<std::shared_ptr<Device>> devices_;
};

}  // namespace capture
