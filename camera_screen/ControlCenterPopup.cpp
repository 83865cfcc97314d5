#include "camera_screen/ControlCenterPopup.h"

ControlCenterPopup::ControlCenterPopup() {}
