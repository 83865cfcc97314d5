/*
 * Lays out the launcher image in the space the widget is given, measured by a geometry reader, and
 * wraps the result in a clear widget background.
 */
#include "widget/OrvelaView.h"

#include "platform/widgets/Views.h"
#include "widget/WidgetBackground.h"

namespace widget {

widgets::View OrvelaView::body(const widgets::Environment& environment) const {
    const bool available = environment.systemVersion.isAtLeast(16);
    // The closure captures copies rather than this, so it does not depend on the OrvelaView still
    // existing when it runs.
    const auto image = iconImage;
    widgets::View reader = widgets::GeometryReader([available, image](const widgets::GeometryProxy& geometry) {
        // A missing image or an older system gives an empty view inside the same background.
        if (!available || !image) return widgets::EmptyView();
        const double w = geometry.size.width;
        const double h = geometry.size.height;
        return widgets::Image(image)
            .renderingMode(widgets::ImageRenderingMode::original)
            .resizable()
            .aspectRatio(std::nullopt, widgets::ContentMode::fit)
            .frame(w, h, widgets::Alignment::center)
            .position(w / 2, h / 2)
            .background(widgets::Color::clear())
            .widgetURL("orvela://")
            .widgetAccentable(true);
    });
    return widgetBackground(reader.background(widgets::Color::clear(), widgets::Alignment::center),
                            widgets::Color::clear());
}

}  // namespace widget
