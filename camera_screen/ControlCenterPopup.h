#pragma once
// The popup over the control centre: flash, torch, lenses and camera information.

#include "platform/ui/ViewController.h"

#include <memory>

class ControlCenterPopup : public ui::ViewController {
public:
    ControlCenterPopup();

    // The camera-information page is open.
    bool isCameraInfoVisible = false;
    // The camera-information pages while that page is open: its first child is the current
    // camera's profile page.
    std::shared_ptr<ui::ViewController> cameraInfoPC;
};
