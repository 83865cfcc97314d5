#pragma once
// Whether a capture device's torch (the flash as a steady light) is lit.

#include <optional>

namespace capture {

enum class TorchMode : int { off = 0, on = 1, automatic = 2 };

namespace torch_mode {
std::optional<TorchMode> fromRaw(int raw);
}  // namespace torch_mode

}  // namespace capture
