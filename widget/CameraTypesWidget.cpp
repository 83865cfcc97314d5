/*
 * Describes the camera-types widget to the widget framework: the provider makes the
 * CameraTypesEntry values, and the lambda wraps each one in the view that draws it.
 */
#include "widget/CameraTypesWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/CameraTypesTimelineProvider.h"
#include "widget/CameraTypesWidgetView.h"

#include <memory>

namespace widget {

widgets::WidgetConfiguration CameraTypesWidget::body() const {
    auto configuration =
        widgets::StaticConfiguration(kind, std::make_shared<CameraTypesTimelineProvider>(),
                                     [](const CameraTypesEntry& entry) { return CameraTypesWidgetView{entry}; })
            .configurationDisplayName(resources::localizedString("Cameras"))
            .description(resources::localizedString("View hardware specifications for available cameras."))
            .supportedFamilies({widgets::WidgetFamily::systemMedium});
    // The call stays behind the version test, so older systems keep the configuration as built
    // above.
    if (device::DeviceProfile::current()->systemVersion.isAtLeast(17))
        configuration = configuration.contentMarginsDisabled();
    return configuration;
}

}  // namespace widget
