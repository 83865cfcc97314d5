/*
 * Joins the wide lens timeline provider and its view under one kind. Entries come from the
 * provider, and the lambda makes a WideAngleCameraWidgetView of each, which builds the lens
 * content.
 */
#include "widget/WideAngleCameraWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/WideAngleCameraTimelineProvider.h"
#include "widget/WideAngleCameraWidgetView.h"

#include <memory>

namespace widget {

widgets::WidgetConfiguration WideAngleCameraWidget::body() const {
    // Older systems lack the accessory families requested below, so they get an empty
    // configuration instead of a widget.
    if (!device::DeviceProfile::current()->systemVersion.isAtLeast(16)) return {};
    return widgets::StaticConfiguration(
               kind, std::make_shared<WideAngleCameraTimelineProvider>(),
               [](const WideAngleCameraEntry& entry) { return WideAngleCameraWidgetView{entry}; })
        .configurationDisplayName(resources::localizedString("Wide Angle Camera"))
        .description(resources::localizedString("View primary hardware specifications for Wide Angle Camera."))
        .supportedFamilies({widgets::WidgetFamily::accessoryCircular, widgets::WidgetFamily::accessoryRectangular});
}

}  // namespace widget
