// The launcher widget's content: the mark's image filling the widget at its own aspect ratio, in
// its own white tones, accentable, opening the application when tapped.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/widgets/View.h"

#include <memory>

namespace widget {

struct OrvelaView {
    std::shared_ptr<const gfx::Bitmap> iconImage;

    widgets::View body(const widgets::Environment& environment) const;
};

}  // namespace widget
