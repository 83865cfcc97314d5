// The launcher widget of the lock screen (circular family, from system version 16): the
// application's mark, opening the application when tapped.
#pragma once

#include "platform/widgets/WidgetConfiguration.h"

#include <string>

namespace widget {

class OrvelaWidget {
public:
    std::string kind = "Orvela_Widget";

    // Configures nothing below system version 16.
    widgets::WidgetConfiguration body() const;
};

}  // namespace widget
