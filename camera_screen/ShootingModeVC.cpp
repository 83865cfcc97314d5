#include "camera_screen/ShootingModeVC.h"

ShootingModeVC::ShootingModeVC() {}
