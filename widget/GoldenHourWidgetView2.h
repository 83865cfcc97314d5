// The lock-screen golden-hour widget's entry view: the content for the entry's place and
// permission, clipped to its bounds.
#pragma once

#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"
#include "widget/GoldenHourEntry2.h"

namespace widget {

class GoldenHourWidgetView2 {
public:
    GoldenHourEntry2 entry;

    widgets::View body() const;
};

}  // namespace widget
