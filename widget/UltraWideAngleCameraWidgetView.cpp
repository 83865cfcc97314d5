/*
 * Builds the ultra-wide content from the entry's size, reading the lens anew, and clips it to a
 * rectangle with hard, unsmoothed edges.
 */
#include "widget/UltraWideAngleCameraWidgetView.h"

#include "platform/widgets/Shape.h"
#include "widget/UltraWideAngleCameraView.h"

namespace widget {

widgets::View UltraWideAngleCameraWidgetView::body() const {
    widgets::FillStyle aliased;
    aliased.antialiased = false;
    return widgets::View(UltraWideAngleCameraView(entry.displaySize)).clipShape(widgets::Rectangle(), aliased);
}

}  // namespace widget
