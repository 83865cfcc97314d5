/*
 * Describes the metadata widget to the widget framework, joining ExifTimelineProvider, which makes
 * the entries, to ExifWidgetView, which draws them, under the identifier in kind.
 */
#include "widget/ExifWidget.h"

#include "platform/device/DeviceProfile.h"
#include "platform/resources/Localization.h"
#include "widget/ExifTimelineProvider.h"
#include "widget/ExifWidgetView.h"

#include <memory>

namespace widget {

widgets::WidgetConfiguration ExifWidget::body() const {
    auto configuration =
        widgets::StaticConfiguration(kind, std::make_shared<ExifTimelineProvider>(),
                                     [](const ExifEntry& entry) { return ExifWidgetView{entry}; })
            .configurationDisplayName(resources::localizedString("EXIF"))
            .description(resources::localizedString("View EXIF metadata for the last image."))
            .supportedFamilies({widgets::WidgetFamily::systemMedium, widgets::WidgetFamily::systemLarge});
    // ExifView keeps its own distances from the edges, such as 16 points beside the bottom row, so
    // the system's margins would come on top of them.
    if (device::DeviceProfile::current()->systemVersion.isAtLeast(17)) {
        configuration = configuration.contentMarginsDisabled();
    }
    return configuration;
}

}  // namespace widget
