#pragma once
// Where a capture device faces.

#include <optional>

namespace capture {

enum class DevicePosition : int { unspecified = 0, back = 1, front = 2 };

namespace device_position {
// The position with that raw value, or nothing.
std::optional<DevicePosition> fromRaw(int raw);
}  // namespace device_position

}  // namespace capture
