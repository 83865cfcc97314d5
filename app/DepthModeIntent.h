// The app intent that opens the camera on depth mode.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class DepthModeIntent : public URLOpeningIntent {
public:
    // "Depth Mode".
    std::string title() const override;
    std::string url() const override { return "orvela://depth"; }
};

}  // namespace app
