/*
 * Combines a fixed zoom and focal length with the aperture read from the back ultra-wide lens at
 * construction. A missing aperture text leaves all three layout texts unset.
 */
#include "widget/UltraWideAngleCameraView.h"

#include "platform/resources/Localization.h"
#include "widget/LensTexts.h"
#include "widget/LensViewLayout.h"

namespace widget {

UltraWideAngleCameraView::UltraWideAngleCameraView(gfx::Size)
    : LensViewFonts(17), numberFormatter(decimalNumberFormatter()) {
    if (const auto lens = backLens(capture::DeviceType::builtInUltraWideCamera()))
        string2 = apertureText(lens->lensAperture(), numberFormatter);
}

widgets::View UltraWideAngleCameraView::body() const {
    LensViewLayout layout = this->layout(9, 15, "orvela://switchToUltraWideCamera");
    // Without the lens there is nothing to tell.
    if (string2) {
        // The number goes through the formatter so that a locale with a decimal comma shows 0,5.
        layout.zoomText = zoomText(numberFormatter.string(0.5));
        // The finished text is itself the lookup key, so changing its wording or its space looks
        // up a different string.
        layout.focalLengthText = resources::localizedString(ultraWideFocalLengthText(kNoBreakSpace));
        layout.apertureText = string2;
    }
    return layout.body();
}

}  // namespace widget
