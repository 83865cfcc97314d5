// The one design of the three lens widgets' content: the circular layout (zoom text over the
// aperture inside a ring) and the rectangular layout (a badge with the zoom text, then the focal
// length over the aperture). Each lens view fills a LensViewLayout with its texts, fonts and the
// few sizes that differ between lenses, and returns its body.
#pragma once

#include "platform/widgets/Views.h"

#include <optional>
#include <string>
#include <string_view>

namespace widget {

class LensViewLayout {
public:
    // The texts as shown; an absent text is not drawn. A view whose lens was not found leaves all
    // three absent, so the widget shows its backdrop and ring only.
    std::optional<std::string> zoomText;
    std::optional<std::string> focalLengthText;
    std::optional<std::string> apertureText;

    // Zoom text in the circular layout, aperture in the circular layout, focal length and aperture
    // in the rectangular layout.
    widgets::Font titleFont;
    widgets::Font title3Font;
    widgets::Font title4Font;
    widgets::Font title6Font;

    // The top inset of the zoom text in the circular layout and the badge's font size.
    double zoomTopInset = 8;
    double badgeFontSize = 16;
    // Opened by a tap anywhere on the widget.
    std::string url;

    // The content for the environment's widget family: the circular layout for the circular
    // family, the rectangular layout for any other; nothing below system version 16.
    widgets::View body() const;

    widgets::View circularLayout(double width, double height) const;
    widgets::View rectangularLayout(double width, double height) const;

    // A frame that lets its content grow to any height, centred: the lens and camera-types
    // widgets' text lines take it.
    static widgets::FrameLimits tall();
};

// The fonts of the lens and camera-types widgets, shipped with the extension.
inline constexpr std::string_view kSemiCondensedExtraBold = "SofiaSansSemiCondensed-Regular_ExtraBold";
inline constexpr std::string_view kSemiCondensedBold = "SofiaSansSemiCondensed-Regular_Bold";
inline constexpr std::string_view kSemiCondensedSemiBold = "SofiaSansSemiCondensed-Regular_SemiBold";

}  // namespace widget
