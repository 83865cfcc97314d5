#pragma once
// The first-launch permissions screen.

#include "platform/ui/ViewController.h"

#include <memory>

class PermissionsVC : public ui::ViewController {
public:
    PermissionsVC();
};
