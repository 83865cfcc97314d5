/*
 * Prepares the fonts once so that a lens view can fill a layout from them. The constructor varies
 * only the zoom font's size; layout() copies the fonts over and adds the values that differ by
 * lens.
 */
#include "widget/LensViewFonts.h"

#include <utility>

namespace widget {

LensViewFonts::LensViewFonts(double titleSize)
    : titleFont(widgets::Font::scaled(kSemiCondensedExtraBold, titleSize, widgets::TextStyle::title1)),
      title3Font(widgets::Font::scaled(kSemiCondensedBold, 11, widgets::TextStyle::title3)),
      title4Font(widgets::Font::scaled(kSemiCondensedBold, 16, widgets::TextStyle::title1)),
      title6Font(widgets::Font::scaled(kSemiCondensedSemiBold, 13, widgets::TextStyle::title3)) {}

// The caller sets the texts afterwards; until then no absent font can reach the layout, as each
// falls back to the default.
LensViewLayout LensViewFonts::layout(double zoomTopInset, double badgeFontSize, std::string url) const {
    LensViewLayout layout;
    layout.titleFont = titleFont.value_or(widgets::Font());
    layout.title3Font = title3Font.value_or(widgets::Font());
    layout.title4Font = title4Font.value_or(widgets::Font());
    layout.title6Font = title6Font.value_or(widgets::Font());
    layout.zoomTopInset = zoomTopInset;
    layout.badgeFontSize = badgeFontSize;
    layout.url = std::move(url);
    return layout;
}

}  // namespace widget
