#pragma once
// How far a watch session has come: not activated, inactive (switching watches), activated.

#include <optional>

namespace watch {

enum class ActivationState : int { notActivated = 0, inactive = 1, activated = 2 };

namespace activation_state {
// The state with that raw value, or nothing.
std::optional<ActivationState> fromRaw(int raw);
}  // namespace activation_state

}  // namespace watch
