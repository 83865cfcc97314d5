// The small picture at the top of a camera-types tile, 30 × 30 points: for a back camera a grey
// ring round an orange disk with the lens's zoom factor ("1×", the telephoto factor, "0.5×"); for
// the front camera a head and shoulders in a rounded frame.
#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/widgets/Views.h"

#include <optional>
#include <string>

namespace widget {

class CameraIconView {
public:
    // A camera-type code of the catalogue (0 to 3).
    explicit CameraIconView(int cameraType);

    int cameraType = 0;
    foundation::NumberFormatter numberFormatter;
    // The telephoto zoom factor as text and its font; for the telephoto code only.
    std::optional<std::string> telephotoString;
    std::optional<widgets::Font> telephotoStringFont;

    widgets::View body() const;
};

}  // namespace widget
