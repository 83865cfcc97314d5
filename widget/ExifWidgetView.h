// The metadata widget's entry view: the content view on an opaque dark grey, clipped to the widget.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/ExifEntry.h"

namespace widget {

struct ExifWidgetView {
    ExifEntry entry;

    widgets::View body() const;
};

}  // namespace widget
