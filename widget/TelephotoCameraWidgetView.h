// The telephoto lens widget's view of an entry: the lens content, clipped to its bounds.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/TelephotoCameraEntry.h"

namespace widget {

class TelephotoCameraWidgetView {
public:
    TelephotoCameraEntry entry;

    widgets::View body() const;
};

}  // namespace widget
