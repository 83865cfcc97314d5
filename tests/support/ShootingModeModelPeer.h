#pragma once
// The tests' way to a shooting mode no caller can reach: a mode number that names no mode (as a
// damaged store would give), which the model's setter turns into the single shot. Production code
// never includes this.

#include "camera_screen/ShootingModeModel.h"

class ShootingModeModelPeer {
public:
    static void forceShootingModeNumber(ShootingModeModel& model, ShootingMode mode) { model.store(mode); }
};
