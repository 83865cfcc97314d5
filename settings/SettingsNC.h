#pragma once
// The settings sheet.

#include "platform/ui/ViewController.h"

#include <memory>

class SettingsNC : public ui::ViewController {
public:
    SettingsNC();
};
