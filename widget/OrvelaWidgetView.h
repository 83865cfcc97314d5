// The launcher widget's entry view: draws the mark into a 320 × 320 image at each evaluation and
// shows it through OrvelaView, clipped to its bounds. The entry itself is not read.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/widgets/View.h"
#include "widget/OrvelaEntry.h"

namespace widget {

struct OrvelaWidgetView {
    OrvelaEntry entry;

    widgets::View body() const;
};

// The mark drawn into a 320 × 320 point image at the screen's scale.
gfx::Bitmap renderLauncherIconImage();

}  // namespace widget
