// The application's run state.
#pragma once

#include <optional>

namespace ui {

enum class ApplicationState { active = 0, inactive = 1, background = 2 };

std::optional<ApplicationState> applicationStateFromRaw(int raw);
const char* applicationStateName(ApplicationState state);  // "active", "inactive", "background"

}  // namespace ui
