/*
 * Builds the settings screens and table cells in code, so callers can ask for them by string as
 * they would from a storyboard. The scene lookup compares the identifier with each known name in
 * turn and hands back a fresh controller on each match, with nothing cached between calls. Cell
 * registration stores small factories that the table runs when it needs a cell.
 */
#include "settings/SettingsStoryboard.h"

#include "platform/foundation/Log.h"
#include "settings/AboutOrvelaTC.h"
#include "settings/DeviceInfoVC.h"
#include "settings/SettingsNC.h"
#include "settings/SettingsNormalCell.h"
#include "settings/SettingsSwitchCell.h"
#include "settings/SettingsTC.h"
#include "settings/SettingsTextFieldCell.h"
#include "settings/SiriShortcutsVC.h"

namespace settings_storyboard {

std::shared_ptr<ui::ViewController> instantiateViewController(const std::string& identifier) {
    if (identifier == "Settings Navigation Controller") {
        return std::make_shared<SettingsNC>(std::make_shared<SettingsTC>());
    }
    if (identifier == "Device Info VC") return std::make_shared<DeviceInfoVC>();
    if (identifier == "SiriShotcutsVC") {
        auto shortcuts = std::make_shared<SiriShortcutsVC>();
        // Making the controller in code loads no nib, so the wake-up step is called by hand before
        // the controller is handed out.
        shortcuts->awakeFromNib();
        return shortcuts;
    }
    if (identifier == "About Orvela TC") {
        auto about = std::make_shared<AboutOrvelaTC>();
        about->awakeFromNib();
        return about;
    }
    foundation::logMessage(foundation::LogLevel::Warning, "the Settings storyboard has no scene " + identifier);
    return nullptr;
}

void registerSettingsCells(ui::TableView& table) {
    table.registerCell("SwitchCell", [] { return SettingsSwitchCell::make(); });
    table.registerCell("NormalCell", [] { return SettingsNormalCell::make(); });
    table.registerCell("TextFieldCell", [] { return SettingsTextFieldCell::make(); });
}

}  // namespace settings_storyboard
