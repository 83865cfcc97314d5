#pragma once
// How a capture device exposes. autoExpose exposes once and then becomes locked; custom holds
// the duration and ISO last set.

#include <optional>

namespace capture {

enum class ExposureMode : int { locked = 0, autoExpose = 1, continuousAutoExposure = 2, custom = 3 };

namespace exposure_mode {
std::optional<ExposureMode> fromRaw(int raw);
}  // namespace exposure_mode

}  // namespace capture
