/*
 * Passes 2 and true to the inherited picture, against SunView2's 3 and false.
 */
#include "widget/SunView.h"

namespace widget {

widgets::View SunView::body(const widgets::Environment& environment) const { return picture(environment, 2, true); }

}  // namespace widget
