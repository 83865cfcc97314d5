/*
 * Builds a fresh formatter for each conversion, written or read, so both directions share one
 * style and each call uses the time zone current at that moment.
 */
#include "widget/ShortTimeString.h"

namespace widget {

foundation::DateFormatter shortTimeFormatter() {
    foundation::DateFormatter formatter;
    formatter.setTimeZone(foundation::TimeZone::current());
    formatter.setDateStyle(foundation::DateFormatter::Style::None);
    formatter.setTimeStyle(foundation::DateFormatter::Style::Short);
    return formatter;
}

std::string shortTimeString(foundation::Date date) {
    return shortTimeFormatter().string(date);
}

std::optional<foundation::Date> parseShortTimeString(std::string_view text) {
    return shortTimeFormatter().date(text);
}

}  // namespace widget
