/*
 * Joins the telephoto timeline provider and its view under one kind. The provider makes the
 * entries, and the lambda wraps each one in a TelephotoCameraWidgetView, which builds the lens
 * content.
 */
#include "widget/TelephotoCameraWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/TelephotoCameraTimelineProvider.h"
#include "widget/TelephotoCameraWidgetView.h"

#include <memory>

namespace widget {

widgets::WidgetConfiguration TelephotoCameraWidget::body() const {
    // The accessory families below exist from system version 16 on, so an older system gets an
    // empty configuration.
    if (!device::DeviceProfile::current()->systemVersion.isAtLeast(16)) return {};
    return widgets::StaticConfiguration(
               kind, std::make_shared<TelephotoCameraTimelineProvider>(),
               [](const TelephotoCameraEntry& entry) { return TelephotoCameraWidgetView{entry}; })
        .configurationDisplayName(resources::localizedString("Telephoto Camera"))
        .description(resources::localizedString("View primary hardware specifications for Telephoto Camera."))
        .supportedFamilies({widgets::WidgetFamily::accessoryCircular, widgets::WidgetFamily::accessoryRectangular});
}

}  // namespace widget
