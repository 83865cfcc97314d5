// The metadata widget of the home screen (medium and large families): the newest item of the photo
// library with its capture date, place, exposure values and file type; a tap opens the application
// on its newest photo. Offered in every bundle.
#pragma once

#include "platform/widgets/WidgetConfiguration.h"

#include <string>

namespace widget {

class ExifWidget {
public:
    std::string kind = "Exif_Widget";

    // From system version 17 on the picture reaches the widget's edges.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
