/*
 * Lists three widgets and starts the widget host; the lens widgets are left out, as they configure
 * nothing below system version 16.
 */
#include "widget/WidgetBundle5.h"

#include "widget/CameraTypesWidget.h"
#include "widget/ExifWidget.h"
#include "widget/GoldenHourWidget.h"

namespace widget {

std::vector<widgets::WidgetConfiguration> WidgetBundle5::body() const {
    return widgets::widgetList<GoldenHourWidget, ExifWidget, CameraTypesWidget>();
}

int WidgetBundle5::main() { return widgets::runWidgetBundle(WidgetBundle5()); }

}  // namespace widget
