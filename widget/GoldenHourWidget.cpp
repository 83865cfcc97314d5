/*
 * Ties the home-screen widget together: a provider fed by a location manager produces entries, and
 * each entry is turned into a GoldenHourWidgetView. The system version read at the start decides
 * which families and margins are declared.
 */
#include "widget/GoldenHourWidget.h"

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/GoldenHourTimelineProvider.h"
#include "widget/GoldenHourWidgetView.h"
#include "widget/WidgetLocationManager.h"

namespace widget {

widgets::WidgetConfiguration GoldenHourWidget::body() const {
    const device::SystemVersion system = device::DeviceProfile::current()->systemVersion;
    auto provider = std::make_shared<GoldenHourTimelineProvider>(WidgetLocationManager::make());
    // The closure copies the entry into its view, so the view does not rely on the provider
    // keeping it.
    auto configuration =
        widgets::StaticConfiguration(kind, provider,
                                     [](const GoldenHourEntry& entry) { return GoldenHourWidgetView{entry}; })
            .configurationDisplayName(resources::localizedString("Golden Hour"))
            .description(resources::localizedString("View sun event times and sun position for the current location."));
    // Each branch sets the families, so a family added for all systems must go into both lists.
    if (system.isAtLeast(15)) {
        configuration =
            configuration.supportedFamilies({widgets::WidgetFamily::systemMedium, widgets::WidgetFamily::systemSmall});
    } else {
        configuration = configuration.supportedFamilies({widgets::WidgetFamily::systemMedium});
    }
    if (system.isAtLeast(17)) configuration = configuration.contentMarginsDisabled();
    return configuration;
}

}  // namespace widget
