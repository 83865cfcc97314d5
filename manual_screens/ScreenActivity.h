#pragma once
// A manual screen's voice-shortcut donation: the activity of the application's prefix and the
// action, with a localised title, eligible for search and prediction, set on the screen's view and
// made current.

#include <string>
#include <string_view>
#include <vector>

namespace ui {
class View;
}

namespace manual_screens {

void donateActivity(ui::View& view, std::string_view action, const std::string& title,
                    std::vector<std::string> keywords = {});

}  // namespace manual_screens
