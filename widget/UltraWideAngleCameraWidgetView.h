// The ultra-wide lens widget's view of an entry: the lens content, clipped to its bounds.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/UltraWideAngleCameraEntry.h"

namespace widget {

class UltraWideAngleCameraWidgetView {
public:
    UltraWideAngleCameraEntry entry;

    widgets::View body() const;
};

}  // namespace widget
