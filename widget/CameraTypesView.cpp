/*
 * Lays out one tappable tile per camera. The constructor fixes the fonts and padding and takes
 * over the catalogue's arrays; body then measures the space and calls tile once for each entry of
 * specificationsArray. Each tile stacks the icon, two name lines, a divider and the data lines,
 * and wraps them in a link. Which text stands at which position depends on isMulticameraDevice, so
 * tile's two branches must stay in step with CameraTypesCatalogue::read.
 */
#include "widget/CameraTypesView.h"

#include "widget/CameraIconView.h"
#include "widget/CameraTypesCatalogue.h"
#include "widget/LensTexts.h"
#include "widget/LensViewLayout.h"
#include "widget/WidgetBackground.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace widget {

namespace camera_types_view {

using widgets::Color;
using widgets::EdgeInsets;
using widgets::View;

// The root locale keeps the result independent of the user's language: under Turkish rules "i"
// would become a dotted capital. ICU also maps letters outside ASCII, and the text may grow, as
// "ß" becomes "SS".
std::string uppercased(const std::string& text) {
    std::string result;
    icu::UnicodeString::fromUTF8(text).toUpper(icu::Locale::getRoot()).toUTF8String(result);
    return result;
}

// A zero minimum and an unlimited maximum let the tiles share the row's width and fill its height,
// whatever their texts need; the alignment keeps short content at the top.
widgets::FrameLimits flexible() {
    widgets::FrameLimits limits;
    limits.minWidth = 0;
    limits.maxWidth = widgets::infinity;
    limits.minHeight = 0;
    limits.maxHeight = widgets::infinity;
    limits.alignment = widgets::Alignment::top;
    return limits;
}

// A name line: fitted, on one line, shrinking down to a fifth.
View nameLine(const std::string& text, const widgets::Font& font, const EdgeInsets& insets) {
    return widgets::Text(uppercased(text))
        .font(font)
        .scaledToFit()
        .lineLimit(1)
        .minimumScaleFactor(0.2)
        .padding(insets);
}

// One of the camera's data lines, through the table so that a translation may frame the text.
View specificationLine(const std::string& text, const widgets::Font& font, const EdgeInsets& insets) {
    return widgets::Text(widgets::localizedFormat("%@", {text}))
        .font(font)
        .padding(insets)
        .frame(LensViewLayout::tall())
        .opacity(0.8);
}

// Returns a reference, so the empty text has to be static to outlive the call. A result taken from
// the list is valid only as long as that list is.
const std::string& textAt(const std::vector<std::string>& texts, std::size_t index) {
    static const std::string empty;
    return index < texts.size() ? texts[index] : empty;
}

}  // namespace camera_types_view

// The cameras are read here, once per view built; body and tile work from the stored arrays.
CameraTypesView::CameraTypesView(gfx::Size displaySize) : numberFormatter(decimalNumberFormatter()) {
    verticalPadding = CameraTypesCatalogue::verticalPaddingForHeight(displaySize.height);
    titleFont = widgets::Font::scaled(kSemiCondensedExtraBold, 13, widgets::TextStyle::headline);
    subtitleFont = widgets::Font::scaled(kSemiCondensedBold, 11, widgets::TextStyle::subheadline);
    mainFont = widgets::Font::scaled(kSemiCondensedSemiBold, 14, widgets::TextStyle::body);
    auto catalogue = CameraTypesCatalogue::read(displaySize.height, numberFormatter);
    // The arrays are moved out, so after these lines nothing but the plain flag is read from the
    // catalogue.
    specificationsArray = std::move(catalogue.specificationsArray);
    cameraTypeArray = std::move(catalogue.cameraTypeArray);
    cameraShortcutArray = std::move(catalogue.cameraShortcutArray);
    isMulticameraDevice = catalogue.isMulticameraDevice;
}

// The index must be below the size of specificationsArray, which is read unchecked; body's loop
// ensures it. The other two arrays are checked and have fallbacks.
widgets::View CameraTypesView::tile(std::size_t index, double width, widgets::ColorScheme scheme) const {
    const double vp = verticalPadding;
    const auto& texts = specificationsArray[index];
    const widgets::Font title = titleFont.value_or(widgets::Font());
    const widgets::Font subtitle = subtitleFont.value_or(widgets::Font());
    const widgets::Font main = mainFont.value_or(widgets::Font());
    const int code = index < cameraTypeArray.size() ? cameraTypeArray[index] : -1;

    std::vector<widgets::View> lines;
    // The frame holds the icon's 30 points even when the code yields an empty view, so the lines
    // below do not move up. With a padding of 4 the icon has 12 points above it, and 4 below on a
    // multi-camera device or 8 otherwise.
    lines.push_back(widgets::View(CameraIconView(code))
                        .frame(30, 30)
                        .padding(widgets::EdgeInsets{vp + 8, 0, isMulticameraDevice ? vp : 2 * vp, 0}));
    if (isMulticameraDevice) {
        lines.push_back(camera_types_view::nameLine(camera_types_view::textAt(texts, 0), title, {0, 4, 0, 4}));
        lines.push_back(
            camera_types_view::nameLine(camera_types_view::textAt(texts, 1), subtitle, {0, 4, vp, 4}).opacity(0.5));
        // The width is the whole widget's, as body passes it, so beside other tiles the divider is
        // wider than its own tile; the clip shape below cuts off what overhangs.
        lines.push_back(widgets::Rectangle()
                            .fill(widgets::Color::white().opacity(0.1))
                            .frame(width, 1)
                            .padding(widgets::EdgeInsets{vp, 0, vp, 0}));
        lines.push_back(camera_types_view::specificationLine(camera_types_view::textAt(texts, 2), main, {0, 2, 0, 2}));
        lines.push_back(camera_types_view::specificationLine(camera_types_view::textAt(texts, 3), main, {0, 2, 0, 2}));
        // Small capitals for lowercase letters affect the "mp" after the number and leave the
        // digits alone.
        lines.push_back(camera_types_view::specificationLine(camera_types_view::textAt(texts, 4),
                                                             main.lowercaseSmallCaps(), {0, 2, 0, 2}));
    } else {
        // The height is held at 13 points, while the missing width leaves the line free to fit its
        // tile.
        lines.push_back(camera_types_view::nameLine(camera_types_view::textAt(texts, 0), title, {0, 4, 0, 4})
                            .frame(std::nullopt, 13));
        lines.push_back(
            camera_types_view::nameLine(camera_types_view::textAt(texts, 1), subtitle, {0, 4, vp, 4}).opacity(0.5));
        lines.push_back(widgets::Rectangle()
                            .fill(widgets::Color::white().opacity(0.1))
                            .frame(width - 4, 1)
                            .padding(widgets::EdgeInsets{vp, 0, 2 * vp, 0}));
        lines.push_back(camera_types_view::specificationLine(camera_types_view::textAt(texts, 2), main, {0, 2, 0, 2}));
        lines.push_back(camera_types_view::specificationLine(camera_types_view::textAt(texts, 3), main, {0, 2, 12, 2}));
    }

    const bool light = scheme == widgets::ColorScheme::light;
    // The order of these calls matters: the frame and bottom padding come before the background,
    // so the colour fills the whole tile and not just the text, and the clip comes last, so it
    // shapes the background too.
    const widgets::View label =
        widgets::VStack(widgets::HorizontalAlignment::center, 0, std::move(lines))
            .foregroundColor(widgets::Color::white())
            .multilineTextAlignment(widgets::TextAlignment::center)
            .frame(camera_types_view::flexible())
            .padding(widgets::edgeBottom, 8)
            .background(light ? widgets::Color::black().opacity(0.5) : widgets::Color::gray().opacity(0.14))
            .clipShape(widgets::ContainerRelativeShape());
    const std::string url = index < cameraShortcutArray.size() ? cameraShortcutArray[index] : "";
    return widgets::Link(url, label);
}

widgets::View CameraTypesView::body(const widgets::Environment& environment) const {
    // The closure holds its own copy of the arrays and fonts, so it does not rely on this object
    // still existing at layout time.
    const CameraTypesView view = *this;
    const auto scheme = environment.colorScheme;
    return widgets::GeometryReader([view, scheme](const widgets::GeometryProxy& proxy) {
        const double width = proxy.size.width;
        const double height = proxy.size.height;
        std::vector<widgets::View> tiles;
        for (std::size_t i = 0; i < view.specificationsArray.size(); ++i) tiles.push_back(view.tile(i, width, scheme));
        // The padding is applied before the frame, so the margin lies inside the widget's size. At
        // a width of 338, three tiles share 338 less 16 of margin and 16 of gaps, which is 102
        // points each. With no cameras the row is empty and the background still fills the widget.
        return widgetBackground(
            widgets::HStack(widgets::VerticalAlignment::top, 8, std::move(tiles))
                .padding(8)
                .frame(width, height)
                .background(widgets::Color::white(scheme == widgets::ColorScheme::light ? 0.5 : 0.12)),
            widgets::Color::clear());
    });
}

}  // namespace widget
