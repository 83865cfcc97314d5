// The app intent that opens the camera on Live Photo mode.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class LivePhotoModeIntent : public URLOpeningIntent {
public:
    // "Live Photo Mode".
    std::string title() const override;
    std::string url() const override { return "orvela://livePhoto"; }
};

}  // namespace app
