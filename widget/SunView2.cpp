/*
 * Passes 3 and false to the inherited picture, against SunView's 2 and true.
 */
#include "widget/SunView2.h"

namespace widget {

widgets::View SunView2::body(const widgets::Environment& environment) const { return picture(environment, 3, false); }

}  // namespace widget
