#pragma once
// Shown instead of the camera when camera access is denied: a title, a message and a button that
// opens the system's permission settings.

#include "platform/ui/ViewController.h"

#include <string>

class CameraPermissionsDeniedVC : public ui::ViewController {
public:
    CameraPermissionsDeniedVC(std::string title, std::string message, std::string buttonTitle);

    std::string title;
    std::string message;
    std::string buttonTitle;
};
