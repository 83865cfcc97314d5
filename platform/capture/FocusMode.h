#pragma once
// How a capture device focuses. autoFocus focuses once and then becomes locked.

#include <optional>

namespace capture {

enum class FocusMode : int { locked = 0, autoFocus = 1, continuousAutoFocus = 2 };

namespace focus_mode {
std::optional<FocusMode> fromRaw(int raw);
}  // namespace focus_mode

}  // namespace capture
