#pragma once
// The moment of the first launch, stored when the first-launch permissions are finished: a full
// date and time with its offset from UTC ("2026-12-12T17:45:00+01:00", in the POSIX locale), so
// that the tips that wait two days after the first launch can tell how long ago it was. Earlier
// versions stored a time of day alone, which says nothing of the day: such a value reads as now
// and is written again in the full form, so the wait starts over rather than never ending.

#include "platform/foundation/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace defaults {
class UserDefaults;
}

class FirstLaunchTimeStamp {
public:
    // Two days, in seconds.
    static constexpr double tipDelay = 172800;

    static std::string text(foundation::Date moment);
    // Nothing for text of any other form.
    static std::optional<foundation::Date> parse(std::string_view text);

    // Stores the moment, replacing any stored before.
    static void record(defaults::UserDefaults& settings, foundation::Date moment);
    // Stores the moment unless one is already stored.
    static void recordIfAbsent(defaults::UserDefaults& settings, foundation::Date moment);
    // The stored moment; an unreadable value is replaced by now. Nothing when none is stored.
    static std::optional<foundation::Date> read(defaults::UserDefaults& settings, foundation::Date now);
    // Whether a first launch is stored and more than two days lie between it and now.
    static bool isMoreThanTwoDaysAgo(defaults::UserDefaults& settings, foundation::Date now);
};
