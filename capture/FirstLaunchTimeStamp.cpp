/*
 * Keeps one moment as text in the settings; writing and parsing share one formatter, so read()
 * understands what text() wrote.
 */
#include "capture/FirstLaunchTimeStamp.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "common/SettingsKey.h"

namespace first_launch_time_stamp {

namespace {
foundation::DateFormatter& formatter() {
    static foundation::DateFormatter shared = [] {
        foundation::DateFormatter f;
        // The POSIX locale keeps the fixed pattern independent of the user's 12-hour or 24-hour
        // setting.
        f.setLocale(foundation::Locale("en_US_POSIX"));
        // The form the tips read the moment back in.
        f.setTimeZone(foundation::TimeZone::current());
        f.setDateFormat("yyyy-MM-dd'T'HH:mm:ssxxx");
        return f;
    }();
    return shared;
}
}  // namespace

std::string text(foundation::Date date) { return formatter().string(date); }

void recordIfAbsent(defaults::UserDefaults& settings, foundation::Date now) {
    // Anything stored counts, even text that does not parse; replacing that is left to read().
    if (settings.object(settings_key::firstAppLaunchTimeStamp)) return;
    settings.set(foundation::Value(text(now)), settings_key::firstAppLaunchTimeStamp);
}

std::optional<foundation::Date> read(defaults::UserDefaults& settings, foundation::Date now) {
    const auto stored = settings.stringValue(settings_key::firstAppLaunchTimeStamp);
    if (!stored) return std::nullopt;
    if (const auto date = formatter().date(*stored)) return date;
    settings.set(foundation::Value(text(now)), settings_key::firstAppLaunchTimeStamp);
    // The returned moment keeps its fraction of a second, which the stored text drops.
    return now;
}

}  // namespace first_launch_time_stamp
