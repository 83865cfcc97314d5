#include "camera_roll/CameraRollVC.h"

CameraRollVC::CameraRollVC() {}

void CameraRollVC::updateExternalEditorButton() {}
