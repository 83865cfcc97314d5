// The camera-types widget of the home screen (medium family): the device's cameras side by side,
// each with its specifications; a tap on one opens the application on that camera. Offered on
// every system version.
#pragma once

#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetConfiguration.h"

#include <string>

namespace widget {

class CameraTypesWidget {
public:
    std::string kind = "Camera_Type_Widget";

    // From system version 17 on the content reaches the widget's edges.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
