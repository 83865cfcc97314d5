#include "widget/GoldenHourEntry.h"

#include <cmath>

#include "widget/ExtensionDefaults.h"
#include "widget/ShortTimeString.h"

namespace widget {

namespace golden_hour_entry {

constexpr double kMinutesPerDay = 24 * 60;

// The minutes from `event` to `now`, both times of day, taken the short way round the clock so
// that 00:10 lies 20 minutes after 23:50.
double minutesSince(foundation::Date event, foundation::Date now) {
    return std::remainder(now.timeIntervalSince(event) / 60, kMinutesPerDay);
}

}  // namespace golden_hour_entry

std::optional<widgets::TimelineEntryRelevance> GoldenHourEntry::relevance() const {
    const widgets::TimelineEntryRelevance none{0, 0};
    const auto sunriseText = ExtensionDefaults::sunriseTime();
    const auto sunsetText = ExtensionDefaults::sunsetTime();
    if (!sunriseText || !sunsetText) return none;

    // The stored times and the present, all read back by one formatter, lie on its reference day,
    // so only the times of day are compared.
    const foundation::DateFormatter formatter = shortTimeFormatter();
    const std::string nowText = formatter.string(foundation::Date::now());
    const auto sunrise = formatter.date(*sunriseText);
    const auto sunset = formatter.date(*sunsetText);
    const auto now = formatter.date(nowText);
    if (!sunrise || !sunset || !now) return none;

    const double sinceSunrise = golden_hour_entry::minutesSince(*sunrise, *now);
    if (sinceSunrise >= -30 && sinceSunrise <= 60) return widgets::TimelineEntryRelevance{100, 0};
    const double sinceSunset = golden_hour_entry::minutesSince(*sunset, *now);
    if (sinceSunset >= -60 && sinceSunset <= 30) return widgets::TimelineEntryRelevance{100, 0};
    return std::nullopt;
}

}  // namespace widget
