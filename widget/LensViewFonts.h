// The fonts the three lens views share, and the layout they fill with them. Only the circular
// layout's zoom text differs in size between lenses.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/LensViewLayout.h"

#include <optional>
#include <string>

namespace widget {

class LensViewFonts {
public:
    // `titleSize`: the point size of the zoom text in the circular layout.
    explicit LensViewFonts(double titleSize);

    std::optional<widgets::Font> titleFont;
    std::optional<widgets::Font> title3Font;
    std::optional<widgets::Font> title4Font;
    std::optional<widgets::Font> title6Font;

    // A layout with these fonts (an absent one as the default font), the circular layout's zoom
    // inset, the badge's font size and the URL a tap opens; no texts yet.
    LensViewLayout layout(double zoomTopInset, double badgeFontSize, std::string url) const;
};

}  // namespace widget
