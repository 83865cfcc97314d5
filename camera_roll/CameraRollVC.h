#pragma once
// The in-app camera roll, presented over the camera.

#include "platform/ui/ViewController.h"

#include <memory>

class CameraRollVC : public ui::ViewController {
public:
    CameraRollVC();

    // Shows or hides the button of the outside photo editor.
    void updateExternalEditorButton();
};
