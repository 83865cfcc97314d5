#pragma once
// The first-launch permissions screen.

#include "platform/ui/ViewController.h"

#include <memory>

namespace location {
class LocationManager;
}

class PermissionsVC : public ui::ViewController {
public:
    PermissionsVC();

    // The manager whose authorisation the location step asks for.
    std::shared_ptr<location::LocationManager> locationManager;
    // Stops what the screen runs before it is dismissed.
    void tearDown();
};
