#pragma once
// The quick-guide overlay.

#include "platform/ui/ViewController.h"

#include <memory>

class OnboardingViewController : public ui::ViewController {
public:
    // Takes the page shown away.
    void removeCurrentPage();
    OnboardingViewController();
};
