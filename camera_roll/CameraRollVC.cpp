#include "camera_roll/CameraRollVC.h"

CameraRollVC::CameraRollVC() {}
