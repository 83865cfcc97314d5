// The content of the ultra-wide lens widget: zoom 0.5× (in the locale's decimal style), the fixed
// focal length "13 mm" and the lens's aperture. The lens is read when the view is made.
#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Geometry.h"
#include "platform/widgets/Views.h"
#include "widget/LensViewFonts.h"

#include <optional>
#include <string>

namespace widget {

class UltraWideAngleCameraView : public LensViewFonts {
public:
    // The display size is not used: the layouts take their sizes from the space they are given.
    explicit UltraWideAngleCameraView(gfx::Size displaySize);

    // The aperture text; absent when the device has no back ultra-wide lens.
    std::optional<std::string> string2;
    foundation::NumberFormatter numberFormatter;

    widgets::View body() const;
};

}  // namespace widget
