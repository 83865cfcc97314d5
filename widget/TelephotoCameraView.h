// The content of the telephoto lens widget: the telephoto zoom factor, the focal length judged from
// the lens's field of view ("52 mm" to "120 mm") and the lens's aperture. The lens is read when the
// view is made; the zoom factor each time the body is evaluated.
#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Geometry.h"
#include "platform/widgets/Views.h"
#include "widget/LensViewFonts.h"

#include <optional>
#include <string>

namespace widget {

class TelephotoCameraView : public LensViewFonts {
public:
    // The display size is not used: the layouts take their sizes from the space they are given.
    explicit TelephotoCameraView(gfx::Size displaySize);

    // The focal-length text; absent when the device has no back telephoto lens.
    std::optional<std::string> string1;
    // The aperture text; absent when the device has no back telephoto lens.
    std::optional<std::string> string2;
    foundation::NumberFormatter numberFormatter;

    widgets::View body() const;
};

}  // namespace widget
