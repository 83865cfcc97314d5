/*
 * Describes a reload policy as short text, with the date of an `after` policy written in UTC to
 * the second.
 */
#include "platform/widgets/Timeline.h"

#include <cmath>
#include <ctime>

namespace widgets {

namespace timeline {

std::string iso8601(foundation::Date date) {
    // Floor, not truncation, keeps times before 1970 in their own second: -0.5 becomes -1.
    const std::time_t t = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buffer;
}

}  // namespace timeline

std::string TimelineReloadPolicy::description() const {
    switch (kind_) {
        case Kind::atEnd: return "atEnd";
        case Kind::never: return "never";
        case Kind::after: return "after " + timeline::iso8601(date_.value_or(foundation::Date()));
    }
    return "atEnd";
}

}  // namespace widgets
