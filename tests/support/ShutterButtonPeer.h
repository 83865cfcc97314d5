#pragma once
// The tests' way to a shutter state no caller can reach: a mode number that names no mode (as a
// damaged store would give), which setShootingMode() turns into the single shot. Production code
// never includes this.

#include "camera_screen/ShutterButton.h"

class ShutterButtonPeer {
public:
    static void forceShootingModeNumber(ShutterButton& button, ShootingMode mode) { button.shootingModeNumber_ = mode; }
};
