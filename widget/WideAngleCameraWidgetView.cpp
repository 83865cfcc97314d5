/*
 * Builds the wide lens content from the entry's size, reading the lens anew, and clips it to a
 * rectangle with hard, unsmoothed edges.
 */
#include "widget/WideAngleCameraWidgetView.h"

#include "platform/widgets/Shape.h"
#include "widget/WideAngleCameraView.h"

namespace widget {

widgets::View WideAngleCameraWidgetView::body() const {
    widgets::FillStyle aliased;
    aliased.antialiased = false;
    return widgets::View(WideAngleCameraView(entry.displaySize)).clipShape(widgets::Rectangle(), aliased);
}

}  // namespace widget
