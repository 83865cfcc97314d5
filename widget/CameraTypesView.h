// The content of the camera-types widget: one tile per camera of the catalogue, side by side, each
// with the camera's icon, its name and its specifications, and each opening the application on
// that camera. The catalogue is read from the devices when the view is made.
#pragma once

#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Geometry.h"
#include "platform/widgets/Views.h"

#include <optional>
#include <string>
#include <vector>

namespace widget {

class CameraTypesView {
public:
    // Only the display height is read (it chooses the vertical padding).
    explicit CameraTypesView(gfx::Size displaySize);

    std::vector<std::vector<std::string>> specificationsArray;
    std::vector<int> cameraTypeArray;
    std::vector<std::string> cameraShortcutArray;
    bool isMulticameraDevice = false;
    double verticalPadding = 0;
    foundation::NumberFormatter numberFormatter;
    std::optional<widgets::Font> mainFont;
    std::optional<widgets::Font> titleFont;
    std::optional<widgets::Font> subtitleFont;

    // Reads the colour scheme of the environment it is shown in.
    widgets::View body(const widgets::Environment& environment) const;

private:
    widgets::View tile(std::size_t index, double width, widgets::ColorScheme scheme) const;
};

}  // namespace widget
