#include "onboarding/FirstLaunchTimeStamp.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/DateFormatter.h"

namespace {

foundation::DateFormatter formatter() {
    foundation::DateFormatter f;
    // A fixed form, whatever the user's language and calendar.
    f.setLocale(foundation::Locale("en_US_POSIX"));
    f.setTimeZone(foundation::TimeZone::current());
    f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssxxx");
    return f;
}

}  // namespace

std::string FirstLaunchTimeStamp::text(foundation::Date moment) { return formatter().string(moment); }

std::optional<foundation::Date> FirstLaunchTimeStamp::parse(std::string_view value) {
    return formatter().date(value);
}

void FirstLaunchTimeStamp::store(defaults::UserDefaults& settings, foundation::Date moment) {
    settings.set(text(moment), key);
}

bool FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(const defaults::UserDefaults& settings, foundation::Date now) {
    const auto stored = settings.stringValue(key);
    if (!stored) return false;
    const auto moment = parse(*stored);
    return moment && now.timeIntervalSince(*moment) > tipDelay;
}
