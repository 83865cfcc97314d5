// The texts the lens widgets and the camera-types widget make from a lens: aperture, focal length
// (as a 35 mm equivalent, chosen by the field of view) and zoom label, and the lookup of a back
// lens by type. Numbers are formatted by the caller's formatter (current locale, decimal style).
#pragma once

#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/foundation/NumberFormatter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace widget {

// The blank between number and unit: a no-break space in the lens widgets, an ordinary space in
// the camera-types widget.
inline constexpr std::string_view kNoBreakSpace = "\u00A0";
inline constexpr std::string_view kSpace = " ";

// A formatter with the current locale and the decimal style.
foundation::NumberFormatter decimalNumberFormatter();

// The first back camera of the type that discovery finds, or null.
std::shared_ptr<capture::Device> backLens(const capture::DeviceType& type);

// The horizontal field of view of the lens's first format in single precision, or nothing when
// the lens lists no format.
std::optional<float> firstFormatFieldOfView(const capture::Device& lens);

// "f/" and the formatted f-number, with ".0" appended (a full stop in every locale) when the
// number formats as a single character: f/2.4, f/2.0, f/1,8.
std::string apertureText(double lensAperture, const foundation::NumberFormatter& formatter);

// Focal lengths by field of view (degrees, strict comparisons), the blank given by the caller.
// Wide: above 68 "24 mm", else "26 mm".
std::string wideFocalLengthText(float fieldOfView, std::string_view blank);
// Telephoto: below 17 "120 mm", below 25 "77 mm", below 35 "65 mm", else "52 mm"; a lens without
// formats reads as "52 mm".
std::string telephotoFocalLengthText(std::optional<float> fieldOfView, std::string_view blank);
// Ultra-wide: always "13 mm".
std::string ultraWideFocalLengthText(std::string_view blank);

// A zoom label: the localised key "%@×" with the formatted number in place of the placeholder
// ("0.5×", "0,5×", "2.5×").
std::string zoomText(const std::string& formattedNumber);

}  // namespace widget
