/*
 * Reads the back wide lens once, at construction, and keeps its aperture and focal length as texts
 * for body to lay out. The aperture text decides whether anything is filled in.
 */
#include "widget/WideAngleCameraView.h"

#include "platform/resources/Localization.h"
#include "widget/LensTexts.h"
#include "widget/LensViewLayout.h"

namespace widget {

WideAngleCameraView::WideAngleCameraView(gfx::Size) : LensViewFonts(20) {
    // A local formatter is enough here, since body shows a fixed zoom text and formats no number.
    const auto numberFormatter = decimalNumberFormatter();
    if (const auto lens = backLens(capture::DeviceType::builtInWideAngleCamera())) {
        string2 = apertureText(lens->lensAperture(), numberFormatter);
        // Without a field of view the focal length stays unset, while zoom and aperture are still
        // shown.
        if (const auto fieldOfView = firstFormatFieldOfView(*lens))
            string3 = wideFocalLengthText(*fieldOfView, kNoBreakSpace);
    }
}

widgets::View WideAngleCameraView::body() const {
    LensViewLayout layout = this->layout(8, 16, "orvela://switchToBackCamera");
    // Without the lens there is nothing to tell.
    if (string2) {
        layout.zoomText = resources::localizedString("1\u00D7");
        layout.focalLengthText = string3;
        layout.apertureText = string2;
    }
    return layout.body();
}

}  // namespace widget
