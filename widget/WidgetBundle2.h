// The widgets offered system version 16 or later, two back cameras, the last not the telephoto, in order.
#pragma once

#include "platform/widgets/WidgetConfiguration.h"

#include <vector>

namespace widget {

class WidgetBundle2 : public widgets::WidgetBundle {
public:
    std::vector<widgets::WidgetConfiguration> body() const override;
    // The framework's bundle entry: hands this bundle to the widget host and returns its status.
    static int main();
};

}  // namespace widget
