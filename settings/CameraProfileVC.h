#pragma once
// A page of the camera information: what the current camera can do. Its RAW and ProRAW badges
// show whether the camera takes those photos.

#include "platform/ui/ViewController.h"

#include <memory>

class CameraProfileVC : public ui::ViewController {
public:
    CameraProfileVC();

    bool isRAWAvailable = false;
    bool isProRAWAvailable = false;

    // Stores both and fades the RAW and ProRAW badges in or out to match. Main queue.
    void setRAWAvailability(bool rawAvailable, bool proRAWAvailable);
};
