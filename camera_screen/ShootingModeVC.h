#pragma once
// The quick-settings panel: shooting modes, file formats and the quick settings.

#include "platform/ui/ViewController.h"

#include <memory>

namespace ui {
class View;
}

class ShootingModeVC : public ui::ViewController {
public:
    ShootingModeVC();

    // The shooting-mode picker; dimmed while the camera is being switched.
    std::shared_ptr<ui::View> picker3;
};
