/*
 * Builds the content anew from four fields of the entry. Clipping comes before the background
 * wrapper, so it affects the content alone, with hard edges.
 */
#include "widget/GoldenHourWidgetView.h"

#include "platform/widgets/Shape.h"
#include "widget/GoldenHourView.h"
#include "widget/WidgetBackground.h"

namespace widget {

widgets::View GoldenHourWidgetView::body() const {
    using namespace widgets;
    const GoldenHourView content(entry.location, entry.locationString, entry.hasPermissions, entry.displaySize);
    const View clipped = View(content).clipShape(Rectangle(), FillStyle{.eoFill = false, .antialiased = false});
    return widgetBackground(clipped, Color::clear());
}

}  // namespace widget
