/*
 * Rebuilds the content from the entry each time the body is evaluated.
 */
#include "widget/GoldenHourWidgetView2.h"

#include "widget/GoldenHourView2.h"

namespace widget {

widgets::View GoldenHourWidgetView2::body() const {
    return widgets::View(GoldenHourView2(entry.location, entry.hasPermissions)).clipped();
}

}  // namespace widget
