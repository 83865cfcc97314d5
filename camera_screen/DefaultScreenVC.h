#pragma once
// A screen type no part of the application creates.

#include "platform/ui/ViewController.h"

#include <memory>

class DefaultScreenVC : public ui::ViewController {
public:
    DefaultScreenVC();
};
