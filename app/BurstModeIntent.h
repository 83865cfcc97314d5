// The app intent that opens the camera on burst mode.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class BurstModeIntent : public URLOpeningIntent {
public:
    // "Burst Mode".
    std::string title() const override;
    std::string url() const override { return "orvela://burst"; }
};

}  // namespace app
