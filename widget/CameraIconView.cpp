/*
 * Builds the icon from the camera-type code. The constructor prepares the telephoto text and its
 * font, and body picks the mark: the back cameras share lensMark and differ in their label, while
 * the front camera gets selfieMark.
 */
#include "widget/CameraIconView.h"

#include "platform/foundation/Graphemes.h"
#include "platform/resources/Localization.h"
#include "widget/CameraTypesCatalogue.h"
#include "widget/LensTexts.h"
#include "widget/LensViewLayout.h"
#include "widget/TelephotoZoomFactor.h"

namespace widget {

namespace camera_icon_view {

using widgets::Color;
using widgets::View;

// A fixed path in the icon's 30 × 30 space.
widgets::Shape oval(double x, double y, double size) {
    return widgets::Shape::path(gfx::Path::oval({x, y, size, size}));
}

// The ring's path runs from 2 to 28 and the disk from 3.5 to 26.5, both centred on 15, which
// leaves 1.5 points between them.
View lensMark(View label) {
    return widgets::ZStack({
        oval(2, 2, 26).stroke(Color::gray(), widgets::StrokeStyle{}),
        oval(3.5, 3.5, 23).fill(Color::named("Orange")),
        std::move(label),
    });
}

View selfieMark() {
    const Color orange = Color::named("Orange");
    using widgets::RoundedCornerStyle;
    // In the 30-point icon the shoulders run from 22 to 38 vertically and the centred mask ends at
    // 27.5, so 5.5 points of them show.
    return widgets::ZStack({
        widgets::RoundedRectangle(6, RoundedCornerStyle::continuous)
            .stroke(Color::gray(), widgets::StrokeStyle{})
            .frame(28, 28),
        widgets::Circle().fill(orange).frame(12, 12).position(15, 12),
        // Only the top of the shoulders shows, down to the mask's lower edge.
        widgets::RoundedRectangle(3, RoundedCornerStyle::continuous)
            .fill(orange)
            .frame(20, 16)
            .position(15, 30)
            .mask(widgets::RoundedRectangle(4.5, RoundedCornerStyle::continuous).fill().frame(25, 25)),
    });
}

}  // namespace camera_icon_view

CameraIconView::CameraIconView(int type) : cameraType(type), numberFormatter(decimalNumberFormatter()) {
    if (cameraType == CameraTypesCatalogue::kBackTelephoto) {
        telephotoString = numberFormatter.string(telephotoZoomFactor());
        // Counts characters as a reader sees them, before body passes the text through zoomText:
        // "2" gets 12 points, "2.5" gets 10.
        const double size = foundation::Graphemes::count(*telephotoString) == 1 ? 12 : 10;
        telephotoStringFont = widgets::Font::custom(kSemiCondensedBold, size);
    }
}

widgets::View CameraIconView::body() const {
    const auto label = [](const std::string& text, const widgets::Font& font, double kerning) {
        return widgets::Text(text).font(font).kerning(kerning).foregroundColor(widgets::Color::black());
    };
    switch (cameraType) {
    case CameraTypesCatalogue::kBackWideAngle:
        return camera_icon_view::lensMark(
            label(resources::localizedString("1\u00D7"), widgets::Font::custom(kSemiCondensedBold, 12), -1));
    case CameraTypesCatalogue::kBackTelephoto:
        // The constructor sets both values for this code; the fallbacks matter if the public
        // cameraType is changed afterwards.
        return camera_icon_view::lensMark(
            label(zoomText(telephotoString.value_or("")),
                  telephotoStringFont.value_or(widgets::Font::custom(kSemiCondensedBold, 10)), -0.8));
    case CameraTypesCatalogue::kBackUltraWide:
        return camera_icon_view::lensMark(
            label(zoomText(numberFormatter.string(0.5)), widgets::Font::custom(kSemiCondensedBold, 10), -0.5));
    case CameraTypesCatalogue::kFrontWideAngle: return camera_icon_view::selfieMark();
    // Also reached for -1, which a tile passes when it has no code.
    default:
        return widgets::EmptyView();
    }
}

}  // namespace widget
