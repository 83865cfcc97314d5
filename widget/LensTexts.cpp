/*
 * Turns what a lens reports into short labels. Callers look a lens up with backLens(), read its
 * field of view and pass that on to the focal-length functions, which choose from fixed numbers
 * and calculate nothing.
 */
#include "widget/LensTexts.h"

#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/capture/MediaType.h"
#include "platform/foundation/Graphemes.h"
#include "platform/widgets/Views.h"

namespace widget {

foundation::NumberFormatter decimalNumberFormatter() {
    // A new formatter has the current locale and the decimal style's defaults.
    return foundation::NumberFormatter();
}

std::shared_ptr<capture::Device> backLens(const capture::DeviceType& type) {
    const capture::DiscoverySession discovery({type}, capture::MediaType::video, capture::DevicePosition::back);
    const auto& devices = discovery.devices();
    return devices.empty() ? nullptr : devices.front();
}

std::optional<float> firstFormatFieldOfView(const capture::Device& lens) {
    const auto& formats = lens.formats();
    // The check must precede front(), which is undefined on an empty list.
    if (formats.empty()) return std::nullopt;
    return static_cast<float>(formats.front()->videoFieldOfView());
}

// An aperture of 2 formats as "2", one character, and becomes "f/2.0"; 2.4 is already three
// characters and stays as it is.
std::string apertureText(double lensAperture, const foundation::NumberFormatter& formatter) {
    // The lens reports its f-number in single precision.
    auto number = formatter.string(static_cast<double>(static_cast<float>(lensAperture)));
    // One character, not one byte: digits of other scripts take several bytes each.
    if (foundation::Graphemes::count(number) == 1) number += ".0";
    return "f/" + number;
}

std::string wideFocalLengthText(float fieldOfView, std::string_view blank) {
    return (fieldOfView > 68.0f ? "24" : "26") + std::string(blank) + "mm";
}

std::string telephotoFocalLengthText(std::optional<float> fieldOfView, std::string_view blank) {
    // The limits are tested in ascending order, so the first match wins: 20 fails the 17 test and
    // gives "77", while exactly 25 moves on to "65". The preset "52" covers wide fields and an
    // absent value.
    const char* number = "52";
    if (fieldOfView) {
        if (*fieldOfView < 17.0f)
            number = "120";
        else if (*fieldOfView < 25.0f)
            number = "77";
        else if (*fieldOfView < 35.0f)
            number = "65";
    }
    return number + std::string(blank) + "mm";
}

std::string ultraWideFocalLengthText(std::string_view blank) {
    return "13" + std::string(blank) + "mm";
}

std::string zoomText(const std::string& formattedNumber) {
    return widgets::localizedFormat("%@\u00D7", {formattedNumber});
}

}  // namespace widget
