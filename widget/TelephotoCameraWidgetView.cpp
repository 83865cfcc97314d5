/*
 * Builds the lens content from the entry's size, reading the lens anew, and clips it to a
 * rectangle with hard, unsmoothed edges.
 */
#include "widget/TelephotoCameraWidgetView.h"

#include "platform/widgets/Shape.h"
#include "widget/TelephotoCameraView.h"

namespace widget {

widgets::View TelephotoCameraWidgetView::body() const {
    widgets::FillStyle aliased;
    aliased.antialiased = false;
    return widgets::View(TelephotoCameraView(entry.displaySize)).clipShape(widgets::Rectangle(), aliased);
}

}  // namespace widget
