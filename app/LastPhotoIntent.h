// The app intent that opens the camera on the newest photo in the camera roll.
#pragma once

#include "app/URLOpeningIntent.h"

#include <string>

namespace app {

class LastPhotoIntent : public URLOpeningIntent {
public:
    // "Show Last Photo".
    std::string title() const override;
    std::string url() const override { return "orvela://showLastPhoto"; }
};

}  // namespace app
