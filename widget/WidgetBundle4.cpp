/*
 * Lists the widgets for this bundle and starts the widget host with it. Ultra-wide, wide and
 * telephoto lenses each have their own widget here.
 */
#include "widget/WidgetBundle4.h"

#include "widget/CameraTypesWidget.h"
#include "widget/ExifWidget.h"
#include "widget/GoldenHourWidget.h"
#include "widget/GoldenHourWidget2.h"
#include "widget/OrvelaWidget.h"
#include "widget/TelephotoCameraWidget.h"
#include "widget/UltraWideAngleCameraWidget.h"
#include "widget/WideAngleCameraWidget.h"

namespace widget {

// The lens widgets stand together between the camera-types widget and the second golden-hour
// widget, from ultra-wide to telephoto.
std::vector<widgets::WidgetConfiguration> WidgetBundle4::body() const {
    return widgets::widgetList<GoldenHourWidget, ExifWidget, CameraTypesWidget, UltraWideAngleCameraWidget, WideAngleCameraWidget, TelephotoCameraWidget, GoldenHourWidget2, OrvelaWidget>();
}

int WidgetBundle4::main() { return widgets::runWidgetBundle(WidgetBundle4()); }

}  // namespace widget
