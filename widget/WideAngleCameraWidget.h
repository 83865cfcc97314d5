// The wide lens widget of the lock screen: the lens's zoom factor, focal length and aperture, in the
// circular and rectangular families; a tap opens the application on that camera. Offered from
// system version 16 on.
#pragma once

#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetConfiguration.h"

#include <string>

namespace widget {

class WideAngleCameraWidget {
public:
    std::string kind = "Wide_Angle_Camera_Widget";

    // Configures nothing below system version 16.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
