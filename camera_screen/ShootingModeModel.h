#pragma once
// The camera's shooting mode, owned here alone. The quick-settings wheel and the external
// requests choose a mode through it; the controller applies a choice and sets it; the shutter
// button acts on it and shows it, and the wheel follows it.

#include "common/ObservedChoice.h"
#include "common/ShootingMode.h"

class ShootingModeModel : public ObservedChoice<ShootingMode> {
public:
    ShootingModeModel();
    ShootingMode shootingModeNumber() const { return value(); }

protected:
    friend class ShootingModeModelPeer;  // the tests' way to a value that names no mode
    // A value that names no mode (cast from a damaged number) is the single shot: a press in such
    // a mode would switch the shutter off while no capture runs to switch it on again.
    ShootingMode normalise(ShootingMode mode) const override;
};
