#pragma once
// The strip of manual-control buttons above the control centre.

#include "platform/ui/ViewController.h"

#include <memory>

class ControlStripView : public ui::ViewController {
public:
    ControlStripView();
};
