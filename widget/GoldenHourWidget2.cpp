/*
 * Declares the lock-screen widget, whose provider takes no location manager from here, unlike the
 * home-screen one. Entries from that provider become GoldenHourWidgetView2 values, and the three
 * accessory families share this one view type.
 */
#include "widget/GoldenHourWidget2.h"

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/GoldenHourTimelineProvider2.h"
#include "widget/GoldenHourWidgetView2.h"

namespace widget {

// The version check comes first, so on earlier systems neither the provider nor the configuration
// with its accessory families is created.
widgets::WidgetConfiguration GoldenHourWidget2::body() const {
    // The lock screen takes widgets from 16 on; before that the body configures nothing.
    if (!device::DeviceProfile::current()->systemVersion.isAtLeast(16)) return {};
    return widgets::StaticConfiguration(kind, std::make_shared<GoldenHourTimelineProvider2>(),
                                        [](const GoldenHourEntry2& entry) { return GoldenHourWidgetView2{entry}; })
        .configurationDisplayName(resources::localizedString("Golden Hour"))
        .description(resources::localizedString("View sun event times and sun position for the current location."))
        .supportedFamilies({widgets::WidgetFamily::accessoryCircular, widgets::WidgetFamily::accessoryRectangular,
                            widgets::WidgetFamily::accessoryInline});
}

}  // namespace widget
