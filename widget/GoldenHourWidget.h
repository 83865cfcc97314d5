// The home-screen golden-hour widget: sunrise, sunset and golden-hour times for the device's
// location, with the sun's position on its arc.
#pragma once

#include <string>

#include "platform/widgets/Shape.h"
#include "platform/widgets/WidgetConfiguration.h"

namespace widget {

class GoldenHourWidget {
public:
    std::string kind = "Golden_Hour_Widget";

    // A static configuration with a new location manager each time it is evaluated; the small
    // family from system 15 on, content margins disabled from 17 on.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
