/*
 * Lists the widgets for this bundle and starts the widget host with it. The ultra-wide and wide
 * lenses have widgets here, the telephoto lens has none.
 */
#include "widget/WidgetBundle2.h"

#include "widget/CameraTypesWidget.h"
#include "widget/ExifWidget.h"
#include "widget/GoldenHourWidget.h"
#include "widget/GoldenHourWidget2.h"
#include "widget/OrvelaWidget.h"
#include "widget/UltraWideAngleCameraWidget.h"
#include "widget/WideAngleCameraWidget.h"

namespace widget {

// The ultra-wide widget comes directly before the wide one, as in WidgetBundle4.
std::vector<widgets::WidgetConfiguration> WidgetBundle2::body() const {
    return widgets::widgetList<GoldenHourWidget, ExifWidget, CameraTypesWidget, UltraWideAngleCameraWidget, WideAngleCameraWidget, GoldenHourWidget2, OrvelaWidget>();
}

int WidgetBundle2::main() { return widgets::runWidgetBundle(WidgetBundle2()); }

}  // namespace widget
