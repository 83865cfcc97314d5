// The widgets offered system version 16 or later, with a back-camera count other than 2 or 3, in order.
#pragma once

#include "platform/widgets/WidgetConfiguration.h"

#include <vector>

namespace widget {

class WidgetBundle1 : public widgets::WidgetBundle {
public:
    std::vector<widgets::WidgetConfiguration> body() const override;
    // The framework's bundle entry: hands this bundle to the widget host and returns its status.
    static int main();
};

}  // namespace widget
