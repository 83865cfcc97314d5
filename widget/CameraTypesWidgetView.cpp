/*
 * Builds the tiles from the entry's display size alone and clips them to a rectangle without
 * antialiasing, which keeps the cut edges hard.
 */
#include "widget/CameraTypesWidgetView.h"

#include "platform/widgets/Shape.h"
#include "widget/CameraTypesView.h"

namespace widget {

widgets::View CameraTypesWidgetView::body() const {
    widgets::FillStyle aliased;
    aliased.antialiased = false;
    return widgets::View(CameraTypesView(entry.displaySize)).clipShape(widgets::Rectangle(), aliased);
}

}  // namespace widget
