/*
 * Turns raw 0, 1 and 2 into states by explicit cases; other numbers, such as 3, give nothing.
 */
#include "platform/watch/ActivationState.h"

namespace watch::activation_state {

std::optional<ActivationState> fromRaw(int raw) {
    switch (raw) {
        case 0: return ActivationState::notActivated;
        case 1: return ActivationState::inactive;
        case 2: return ActivationState::activated;
        default: return std::nullopt;
    }
}

}  // namespace watch::activation_state
