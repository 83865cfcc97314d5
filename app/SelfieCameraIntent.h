// The app intent that opens the camera on the front camera.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class SelfieCameraIntent : public URLOpeningIntent {
public:
    // "Selfie Camera".
    std::string title() const override;
    std::string url() const override { return "orvela://selfieCamera"; }
};

}  // namespace app
