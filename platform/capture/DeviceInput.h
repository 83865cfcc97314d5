#pragma once
// A capture session's input from one device (a camera or the microphone).

#include "platform/capture/Device.h"
#include "platform/capture/Input.h"

#include <memory>
#include <stdexcept>

namespace capture {

class DeviceInput : public Input {
public:
    // Throws std::invalid_argument for a null device.
    explicit DeviceInput(std::shared_ptr<Device> device);

    // Null with `error` set when the application may not use the device (camera or microphone
    // access not authorised) or there is no device.
    static std::shared_ptr<DeviceInput> make(std::shared_ptr<Device> device, Error* error = nullptr);

    const std::shared_ptr<Device>& device() const { return device_; }
    MediaType mediaType() const override;

private:
    std::shared_ptr<Device> device_;
};

}  // namespace capture
