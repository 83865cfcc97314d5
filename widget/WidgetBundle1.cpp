/*
 * Lists the widgets for this bundle and starts the widget host with it. The wide lens widget is
 * the one single-lens widget here.
 */
#include "widget/WidgetBundle1.h"

#include "widget/CameraTypesWidget.h"
#include "widget/ExifWidget.h"
#include "widget/GoldenHourWidget.h"
#include "widget/GoldenHourWidget2.h"
#include "widget/OrvelaWidget.h"
#include "widget/WideAngleCameraWidget.h"

namespace widget {

std::vector<widgets::WidgetConfiguration> WidgetBundle1::body() const {
    // The order of the type arguments is the order of the widgets.
    return widgets::widgetList<GoldenHourWidget, ExifWidget, CameraTypesWidget, WideAngleCameraWidget, GoldenHourWidget2, OrvelaWidget>();
}

int WidgetBundle1::main() { return widgets::runWidgetBundle(WidgetBundle1()); }

}  // namespace widget
