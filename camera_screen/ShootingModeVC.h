#pragma once
// The quick-settings panel: shooting modes, file formats and the quick settings.

#include "platform/ui/ViewController.h"

#include <memory>

class ShootingModeVC : public ui::ViewController {
public:
    ShootingModeVC();
};
