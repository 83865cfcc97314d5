// The one helper with which every widget view sets its widget background: from system version 17
// on the colour becomes the widget's container background (drawn by the host, full bleed); before
// that it is an ordinary background behind the view, filling the view's frame.
#pragma once

#include "platform/widgets/View.h"

namespace widget {

widgets::View widgetBackground(const widgets::View& view, const widgets::Color& color);

}  // namespace widget
