/*
 * Turns the back telephoto lens into two optional texts at construction, which body later copies
 * into a LensViewLayout if the aperture text is set.
 */
#include "widget/TelephotoCameraView.h"

#include "widget/LensTexts.h"
#include "widget/LensViewLayout.h"
#include "widget/TelephotoZoomFactor.h"

namespace widget {

TelephotoCameraView::TelephotoCameraView(gfx::Size)
    : LensViewFonts(20), numberFormatter(decimalNumberFormatter()) {
    if (const auto lens = backLens(capture::DeviceType::builtInTelephotoCamera())) {
        string2 = apertureText(lens->lensAperture(), numberFormatter);
        // The field of view is passed on even when it has no value: a lens that lists no format
        // still gets a focal length, matching the fallback in telephotoZoomFactor.
        string1 = telephotoFocalLengthText(firstFormatFieldOfView(*lens), kNoBreakSpace);
    }
}

widgets::View TelephotoCameraView::body() const {
    LensViewLayout layout = this->layout(8, 16, "orvela://switchToTelephotoCamera");
    // Without the lens there is nothing to tell.
    if (string2) {
        layout.zoomText = zoomText(numberFormatter.string(telephotoZoomFactor()));
        layout.focalLengthText = string1;
        layout.apertureText = string2;
    }
    return layout.body();
}

}  // namespace widget
