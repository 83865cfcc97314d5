#pragma once
// A capture session's input from one device.

#include "platform/capture/Device.h"
#include "platform/capture/Input.h"

#include <memory>
#include <stdexcept>

namespace capture {

class DeviceInput : public Input {
public:
    // Throws std::invalid_argument for a null device.
    explicit DeviceInput(std::shared_ptr<Device> device);

    const std::shared_ptr<Device>& device() const { return device_; }

private:
    std::shared_ptr<Device> device_;
};

}  // namespace capture
