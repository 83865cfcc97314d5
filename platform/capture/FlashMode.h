#pragma once
// Whether the flash fires for a photo.

#include <optional>

namespace capture {

enum class FlashMode : int { off = 0, on = 1, automatic = 2 };

namespace flash_mode {
std::optional<FlashMode> fromRaw(int raw);
}  // namespace flash_mode

}  // namespace capture
