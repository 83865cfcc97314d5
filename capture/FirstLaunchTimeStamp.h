#pragma once
// The moment of the first launch, kept in the settings as a full date and time (ISO 8601 with the
// offset, in the POSIX locale) so that the tips that wait days after it can tell how long ago it
// was. Earlier versions stored a time of day alone, which says nothing of the day: such a value
// reads as now and is written again in the full form.

#include "platform/foundation/Date.h"

#include <optional>
#include <string>

namespace defaults {
class UserDefaults;
}

namespace first_launch_time_stamp {

std::string text(foundation::Date date);
// Writes the moment unless a moment is already stored.
void recordIfAbsent(defaults::UserDefaults& settings, foundation::Date now);
// The stored moment; an unreadable value is replaced by now. Nothing when the key is absent.
std::optional<foundation::Date> read(defaults::UserDefaults& settings, foundation::Date now);

}  // namespace first_launch_time_stamp
