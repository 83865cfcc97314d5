/*
 * Joins the ultra-wide timeline provider and its view under one kind. The provider supplies dated
 * entries, and the lambda turns each one into an UltraWideAngleCameraWidgetView, which builds the
 * lens content.
 */
#include "widget/UltraWideAngleCameraWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/UltraWideAngleCameraTimelineProvider.h"
#include "widget/UltraWideAngleCameraWidgetView.h"

#include <memory>

namespace widget {

widgets::WidgetConfiguration UltraWideAngleCameraWidget::body() const {
    // An empty configuration is returned below system version 16, because the accessory families
    // named below do not exist there.
    if (!device::DeviceProfile::current()->systemVersion.isAtLeast(16)) return {};
    return widgets::StaticConfiguration(
               kind, std::make_shared<UltraWideAngleCameraTimelineProvider>(),
               [](const UltraWideAngleCameraEntry& entry) { return UltraWideAngleCameraWidgetView{entry}; })
        .configurationDisplayName(resources::localizedString("Ultra Wide Angle Camera"))
        .description(resources::localizedString("View primary hardware specifications for Ultra Wide Angle Camera."))
        .supportedFamilies({widgets::WidgetFamily::accessoryCircular, widgets::WidgetFamily::accessoryRectangular});
}

}  // namespace widget
