/*
 * Converts raw integers to run states, refusing anything outside 0 to 2, and gives each state a
 * fixed name.
 */
#include "platform/ui/ApplicationState.h"

namespace ui {

std::optional<ApplicationState> applicationStateFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<ApplicationState>(raw);
}

const char* applicationStateName(ApplicationState state) {
    switch (state) {
        case ApplicationState::active: return "active";
        case ApplicationState::inactive: return "inactive";
        case ApplicationState::background: return "background";
    }
    // Reached only by a value that matches no enumerator.
    return "inactive";
}

}  // namespace ui
