/*
 * Moves a date by calendar days with an ICU calendar, falling back to days of 86400 seconds if ICU
 * fails.
 */
#include "widget/TwoDayTimeline.h"

#include "platform/foundation/TimeZone.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace widget {

foundation::Date addingCalendarDays(foundation::Date date, int days) {
    if (days == 0) return date;
    const auto identifier = foundation::TimeZone::current().identifier();
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone created here.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)), status));
    if (U_FAILURE(status) || !calendar) return date.addingTimeInterval(days * 86400.0);
    // ICU counts in milliseconds and Date in seconds, hence the factor of 1000 both ways.
    calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
    // ICU calls do nothing once the status holds a failure, so one check after getTime covers all
    // three.
    calendar->add(UCAL_DATE, days, status);
    const UDate result = calendar->getTime(status);
    if (U_FAILURE(status)) return date.addingTimeInterval(days * 86400.0);
    return foundation::Date(result / 1000.0);
}

}  // namespace widget
