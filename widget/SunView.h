// The sun on its daily circle for the lock-screen golden-hour widget's rectangular family: the
// picture of SunPicture on a round backdrop.
#pragma once

#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"
#include "widget/SunPicture.h"

namespace widget {

class SunView : public SunPicture {
public:
    widgets::View body(const widgets::Environment& environment) const;
};

}  // namespace widget
