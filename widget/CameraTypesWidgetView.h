// The camera-types widget's view of an entry: the catalogue's tiles, clipped to their bounds.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/CameraTypesEntry.h"

namespace widget {

class CameraTypesWidgetView {
public:
    CameraTypesEntry entry;

    widgets::View body() const;
};

}  // namespace widget
