// The camera screen's hardware-keyboard commands. Each one sends an external request string to
// the controller's own dispatcher, so a key behaves like the same request arriving from outside
// while the application is active (what covers the camera is closed first).
#include "capture/MainViewController.h"

#include "platform/resources/Localization.h"
#include "platform/ui/KeyCommand.h"

#include <optional>
#include <string>
#include <string_view>

namespace main_view_controller_key_commands {

struct Command {
    const char* input;
    unsigned modifierFlags;
    const char* title;
    // Empty for the reset, whose request follows the screen shown.
    const char* request;
};

constexpr Command kCommands[] = {
    {"f", ui::keyModifierCommand, "Focus Screen", "FocusScreen"},
    {"e", ui::keyModifierCommand, "Exposure Screen", "ExposureScreen"},
    {"i", ui::keyModifierCommand, "ISO and Duration Screen", "IsoDurationScreen"},
    {"w", ui::keyModifierCommand, "White Balance Screen", "WhiteBalanceScreen"},
    {"r", ui::keyModifierCommand, "Reset Current Screen", ""},
    {"l", ui::keyModifierCommand, "Show Last Photo", "orvela://showLastPhoto"},
    {" ", ui::keyModifierNone, "Capture Photo", "orvela://capturePhoto"},
};

constexpr std::string_view kResetInput = "r";

// The reset of the manual screen shown; nothing without one.
std::optional<std::string> resetRequest(ActivePreviewViewController screen) {
    switch (screen) {
        case ActivePreviewViewController::focusVC: return "com.zulk.orvela.resetFocus";
        case ActivePreviewViewController::defaultVC:
        case ActivePreviewViewController::exposureVC: return "com.zulk.orvela.resetExposure";
        case ActivePreviewViewController::whiteBalanceVC: return "com.zulk.orvela.resetWhiteBalance";
        default: return std::nullopt;
    }
}

}  // namespace main_view_controller_key_commands

bool MainViewController::canBecomeFirstResponder() const { return true; }

std::vector<std::shared_ptr<ui::KeyCommand>> MainViewController::keyCommands() const {
    std::weak_ptr<const MainViewController> weak = std::static_pointer_cast<const MainViewController>(sharedThis());
    std::vector<std::shared_ptr<ui::KeyCommand>> commands;
    commands.reserve(std::size(main_view_controller_key_commands::kCommands));
    for (const auto& command : main_view_controller_key_commands::kCommands) {
        const auto title = resources::localizedString(command.title, "Siri Shortcut title.");
        auto keyCommand = ui::KeyCommand::make(title, command.input, command.modifierFlags, [weak](const ui::KeyCommand& sender) {
            if (const auto self = weak.lock()) std::const_pointer_cast<MainViewController>(self)->performCommand(sender);
        });
        keyCommand->setDiscoverabilityTitle(title);
        commands.push_back(std::move(keyCommand));
    }
    return commands;
}

void MainViewController::performCommand(const ui::KeyCommand& sender) {
    const std::string& input = sender.input();
    for (const auto& command : main_view_controller_key_commands::kCommands) {
        if (input != command.input) continue;
        if (input == main_view_controller_key_commands::kResetInput) {
            if (const auto request = main_view_controller_key_commands::resetRequest(activePreviewVC)) handleExternalRequest(*request);
        } else {
            handleExternalRequest(command.request);
        }
        return;
    }
}
