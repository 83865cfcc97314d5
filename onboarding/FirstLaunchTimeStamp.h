#pragma once
// The moment of the first launch, stored under "FistAppLaunchTimeStamp" when the first-launch
// permissions are finished: a full date and time with its offset from UTC
// ("2026-12-12T17:45:00+01:00"), so that the tips that wait two days after the first launch can
// tell how long ago it was. A value stored as a time of day alone (without a date) cannot say
// that and reads as unknown.

#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace defaults {
class UserDefaults;
}

class FirstLaunchTimeStamp {
public:
    static constexpr const char* key = "FistAppLaunchTimeStamp";
    // Two days, in seconds.
    static constexpr double tipDelay = 172800;

    static std::string text(foundation::Date moment);
    // Nothing for text of any other form.
    static std::optional<foundation::Date> parse(std::string_view text);
    // Stores the moment under the key.
    static void store(defaults::UserDefaults& settings, foundation::Date moment);
    // Whether a first launch is stored and more than two days lie between it and now.
    static bool isMoreThanTwoDaysAgo(const defaults::UserDefaults& settings, foundation::Date now);
};
