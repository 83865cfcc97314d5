/*
 * Starts the model at single shot and maps a value without a mode there.
 */
#include "camera_screen/ShootingModeModel.h"

ShootingModeModel::ShootingModeModel() : ObservedChoice(ShootingMode::singleShot) {}

ShootingMode ShootingModeModel::normalise(ShootingMode mode) const {
    return shooting_mode::fromNumber(shooting_mode::rawValue(mode)).value_or(ShootingMode::singleShot);
}
