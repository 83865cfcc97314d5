#pragma once
// The ISO-and-duration screen over the preview.

#include "platform/ui/ViewController.h"

#include <memory>

class IsoDurationScreenVC : public ui::ViewController {
public:
    IsoDurationScreenVC();

    bool canTakeStatusUpdates = true;
    float iso = 0;
    float isoMin = 0;
    float isoMax = 0;
    // Seconds.
    double duration = 0;
    double durationMin = 0;
    double durationMax = 0;
};
