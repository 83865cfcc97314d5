/*
 * Declares the launcher widget by tying its kind, timeline provider and entry view together.
 */
#include "widget/OrvelaWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/OrvelaTimelineProvider.h"
#include "widget/OrvelaWidgetView.h"

namespace widget {

widgets::WidgetConfiguration OrvelaWidget::body() const {
    // Checked first, because the accessory family used below exists only from system version 16;
    // older systems get an empty configuration.
    if (!device::DeviceProfile::current()->systemVersion.isAtLeast(16)) return {};
    // Each entry is wrapped in an OrvelaWidgetView, which draws the content.
    return widgets::StaticConfiguration(kind, std::make_shared<OrvelaTimelineProvider>(),
                                        [](const OrvelaEntry& entry) { return widgets::View(OrvelaWidgetView{entry}); })
        .configurationDisplayName(resources::localizedString("Orvela", "Launcher widget name."))
        .description(resources::localizedString("Open Orvela from your Lock Screen.", "Launcher widget description."))
        .supportedFamilies({widgets::WidgetFamily::accessoryCircular});
}

}  // namespace widget
