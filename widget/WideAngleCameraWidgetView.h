// The wide lens widget's view of an entry: the lens content, clipped to its bounds.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/WideAngleCameraEntry.h"

namespace widget {

class WideAngleCameraWidgetView {
public:
    WideAngleCameraEntry entry;

    widgets::View body() const;
};

}  // namespace widget
