#pragma once
// How a capture device exposes.

#include <optional>

namespace capture {

enum class ExposureMode : int { locked = 0, autoExpose = 1, continuousAutoExposure = 2, custom = 3 };

namespace exposure_mode {
std::optional<ExposureMode> fromRaw(int raw);
}  // namespace exposure_mode

}  // namespace capture
