/*
 * Lists the widgets for this bundle and starts the widget host with it. The wide and telephoto
 * lenses have widgets here, the ultra-wide lens has none.
 */
#include "widget/WidgetBundle3.h"

#include "widget/CameraTypesWidget.h"
#include "widget/ExifWidget.h"
#include "widget/GoldenHourWidget.h"
#include "widget/GoldenHourWidget2.h"
#include "widget/OrvelaWidget.h"
#include "widget/TelephotoCameraWidget.h"
#include "widget/WideAngleCameraWidget.h"

namespace widget {

// The telephoto widget comes directly after the wide one, as in WidgetBundle4.
std::vector<widgets::WidgetConfiguration> WidgetBundle3::body() const {
    return widgets::widgetList<GoldenHourWidget, ExifWidget, CameraTypesWidget, WideAngleCameraWidget, TelephotoCameraWidget, GoldenHourWidget2, OrvelaWidget>();
}

int WidgetBundle3::main() { return widgets::runWidgetBundle(WidgetBundle3()); }

}  // namespace widget
