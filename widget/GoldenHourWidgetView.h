// The view of one golden-hour timeline entry: the widget's content, clipped to its bounds, on a
// clear widget background.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/GoldenHourEntry.h"

namespace widget {

struct GoldenHourWidgetView {
    GoldenHourEntry entry;

    widgets::View body() const;
};

}  // namespace widget
