// The sun on its daily circle for the lock-screen golden-hour widget's circular family: the
// picture of SunPicture without the round backdrop (the widget draws its own) and with a bolder
// path.
#pragma once

#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"
#include "widget/SunPicture.h"

namespace widget {

class SunView2 : public SunPicture {
public:
    widgets::View body(const widgets::Environment& environment) const;
};

}  // namespace widget
