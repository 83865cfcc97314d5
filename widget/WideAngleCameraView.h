// The content of the wide lens widget: zoom "1×", the focal length judged from the lens's field
// of view ("24 mm" or "26 mm") and the lens's aperture. The lens is read when the view is made.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/widgets/Views.h"
#include "widget/LensViewFonts.h"

#include <optional>
#include <string>

namespace widget {

class WideAngleCameraView : public LensViewFonts {
public:
    // The display size is not used: the layouts take their sizes from the space they are given.
    explicit WideAngleCameraView(gfx::Size displaySize);

    // The aperture text; absent when the device has no back wide lens.
    std::optional<std::string> string2;
    // The focal-length text; absent without the lens or when it lists no format.
    std::optional<std::string> string3;

    widgets::View body() const;
};

}  // namespace widget
