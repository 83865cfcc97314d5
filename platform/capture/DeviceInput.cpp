#include "platform/capture/DeviceInput.h"

namespace capture {

DeviceInput::DeviceInput(std::shared_ptr<Device> device) : device_(std::move(device)) {
    if (!device_) throw std::invalid_argument("a device input needs a device");
}

}  // namespace capture
