#pragma once
// How a capture device balances white. autoWhiteBalance balances once and then becomes locked.

#include <optional>

namespace capture {

enum class WhiteBalanceMode : int { locked = 0, autoWhiteBalance = 1, continuousAutoWhiteBalance = 2 };

namespace white_balance_mode {
std::optional<WhiteBalanceMode> fromRaw(int raw);
}  // namespace white_balance_mode

}  // namespace capture
