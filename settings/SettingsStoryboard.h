#pragma once
// The "Settings" storyboard's scenes and prototype cells, made in code: the controllers by their
// identifiers and the settings table's cells by their reuse identifiers. An identifier that names
// nothing is logged and gives none.

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace settings_storyboard {

// "Settings Navigation Controller" (the sheet with the settings table at its root),
// "About Orvela TC", "Device Info VC", "SiriShotcutsVC".
std::shared_ptr<ui::ViewController> instantiateViewController(const std::string& identifier);

// Registers the prototype cells "SwitchCell", "NormalCell" and "TextFieldCell".
void registerSettingsCells(ui::TableView& table);

}  // namespace settings_storyboard
