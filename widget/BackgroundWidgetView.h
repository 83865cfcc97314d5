// The sky behind the home-screen golden-hour widget: by day a blue sky with an orange glow round
// the sun, by night a dark sky with a pale glow, each with a soft band along the horizon. In the
// host's tinted and vibrant modes only a hairline marks the horizon.
#pragma once

#include "platform/widgets/Environment.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Views.h"

namespace widget {

struct BackgroundWidgetView {
    // The sun relative to the widget (GoldenHourView::sunLocationUnitPoint).
    widgets::UnitPoint sunLocationUnitPoint{0, 0};
    bool isDaytime = true;
    // Carried for the caller; the drawing takes its size from its own layout space.
    double sunWidth = 0;
    double sunMaskWidth = 0;
    double displayHeight = 0;
    double displayWidth = 0;
    bool isSmallSizeWidget = false;

    // Reads the rendering mode from the environment.
    widgets::View body(const widgets::Environment& environment) const;
};

}  // namespace widget
