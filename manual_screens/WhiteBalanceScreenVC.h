#pragma once
// The white-balance screen over the preview.

#include "platform/ui/ViewController.h"

#include <memory>

class WhiteBalanceScreenVC : public ui::ViewController {
public:
    WhiteBalanceScreenVC();

    bool canTakeStatusUpdates = true;
    bool listenToScroll = false;
    // Temperature in kelvin and tint.
    float wb = 0;
    float tint = 0;
};
