/*
 * Turns a moment into text and back with one formatter setup, keeps that text in the settings, and
 * answers whether the tips' waiting time has passed; reading may also write, as it replaces a
 * value that does not parse.
 */
#include "onboarding/FirstLaunchTimeStamp.h"

#include "common/SettingsKey.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"

namespace first_launch_time_stamp {

foundation::DateFormatter formatter() {
    foundation::DateFormatter f;
    // A fixed form, whatever the user's language and calendar.
    f.setLocale(foundation::Locale("en_US_POSIX"));
    // The zone only shapes the text: its offset is written too, so a stored value still reads as
    // the same moment after the user changes zone.
    f.setTimeZone(foundation::TimeZone::current());
    f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssxxx");
    return f;
}

}  // namespace first_launch_time_stamp

std::string FirstLaunchTimeStamp::text(foundation::Date moment) { return first_launch_time_stamp::formatter().string(moment); }

std::optional<foundation::Date> FirstLaunchTimeStamp::parse(std::string_view value) {
    return first_launch_time_stamp::formatter().date(value);
}

void FirstLaunchTimeStamp::record(defaults::UserDefaults& settings, foundation::Date moment) {
    settings_key::firstAppLaunchTimeStamp.write(settings, text(moment));
}

void FirstLaunchTimeStamp::recordIfAbsent(defaults::UserDefaults& settings, foundation::Date moment) {
    if (settings_key::firstAppLaunchTimeStamp.isSet(settings)) return;
    record(settings, moment);
}

std::optional<foundation::Date> FirstLaunchTimeStamp::read(defaults::UserDefaults& settings, foundation::Date now) {
    const auto stored = settings_key::firstAppLaunchTimeStamp.stored(settings);
    if (!stored) return std::nullopt;
    if (const auto moment = parse(*stored)) return moment;
    record(settings, now);
    return now;
}

bool FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(defaults::UserDefaults& settings, foundation::Date now) {
    const auto moment = read(settings, now);
    // With nothing stored the answer is false, and so it is at exactly 172800 seconds; a value
    // that read has just replaced gives a difference of 0.
    return moment && now.timeIntervalSince(*moment) > tipDelay;
}
