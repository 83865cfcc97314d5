#pragma once
// The focus screen over the preview.

#include "platform/ui/ViewController.h"

#include <memory>

class FocusScreenVC : public ui::ViewController {
public:
    FocusScreenVC();

    bool canTakeStatusUpdates = true;
    bool isMagnifierPresent = false;
};
