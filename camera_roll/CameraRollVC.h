#pragma once
// The in-app camera roll, presented over the camera.

#include "platform/ui/ViewController.h"

#include <memory>

class CameraRollVC : public ui::ViewController {
public:
    CameraRollVC();
};
