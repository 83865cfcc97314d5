// The lock-screen golden-hour widget: the golden-hour time (by night the civil dawn), the sunrise
// and sunset times and the sun on its daily circle, for the device's location. Offered on the lock
// screen from system 16 on.
#pragma once

#include <string>

#include "platform/widgets/Shape.h"
#include "platform/widgets/WidgetConfiguration.h"

namespace widget {

class GoldenHourWidget2 {
public:
    // Spelt so: the kind the widgets on users' lock screens are stored under.
    std::string kind = "Golden_Houor_Widget2";

    // A static configuration with a new provider and location manager each time it is evaluated.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
