// The app intent that opens the camera on the next back camera of the lens picker.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class SwitchCameraIntent : public URLOpeningIntent {
public:
    // "Switch Camera".
    std::string title() const override;
    std::string url() const override { return "orvela://selectNextBackCamera"; }
};

}  // namespace app
