// The widgets offered below system version 16, in order.
#pragma once

#include "platform/widgets/WidgetConfiguration.h"

#include <vector>

namespace widget {

class WidgetBundle5 : public widgets::WidgetBundle {
public:
    std::vector<widgets::WidgetConfiguration> body() const override;
    // The framework's bundle entry: hands this bundle to the widget host and returns its status.
    static int main();
};

}  // namespace widget
