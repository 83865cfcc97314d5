#include "camera_screen/ShootingModeVC.h"

#include "platform/ui/View.h"

ShootingModeVC::ShootingModeVC() : picker3(std::make_shared<ui::View>()) {}
