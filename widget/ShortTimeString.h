// The short time string of the widget extension: a point in time as hours and minutes in the
// user's locale and 12- or 24-hour setting ("6:12 AM", "06:12"), in the current time zone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"

namespace widget {

// A formatter with the current locale and time zone, the short time style and no date style.
foundation::DateFormatter shortTimeFormatter();

// The moment as a short time string.
std::string shortTimeString(foundation::Date date);

// Reads a short time string back: a moment on the formatter's reference day, seconds dropped;
// nullopt when the text does not parse with the current settings.
std::optional<foundation::Date> parseShortTimeString(std::string_view text);

}  // namespace widget
