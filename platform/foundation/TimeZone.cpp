/*
 * Turns identifiers into zones with ICU's help and picks the current zone. An override, kept in
 * one process-wide slot behind a mutex, wins over the system default; when ICU gives no usable
 * default, the answer is UTC.
 */
#include "platform/foundation/TimeZone.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <mutex>
#include <vector>

namespace foundation {

namespace time_zone {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<TimeZone>& overrideZone() {
    static std::optional<TimeZone> zone;
    return zone;
}

}  // namespace time_zone

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    // The length limit also keeps the narrowing casts to int32_t below in range.
    if (identifier.empty() || identifier.size() > 128) return std::nullopt;
    std::vector<UChar> id(identifier.size() + 1);
    int32_t idLength = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(id.data(), static_cast<int32_t>(id.size()), &idLength, identifier.data(),
                  static_cast<int32_t>(identifier.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    UChar canonical[128];
    UBool isSystemID = false;
    ucal_getCanonicalTimeZoneID(id.data(), idLength, canonical, 128, &isSystemID, &status);
    // ICU also accepts custom offsets such as "GMT+2" but does not flag them as system IDs, so
    // they are refused here.
    if (U_FAILURE(status) || !isSystemID) return std::nullopt;
    // The caller's spelling is kept, not the canonical one, so two aliases of one zone compare
    // unequal.
    return TimeZone(std::string(identifier));
}

TimeZone TimeZone::utc() { return TimeZone("UTC"); }

TimeZone TimeZone::current() {
    {
        std::lock_guard lock(time_zone::overrideMutex());
        if (time_zone::overrideZone()) return *time_zone::overrideZone();
    }
    UChar id[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucal_getDefaultTimeZone(id, 128, &status);
    if (U_FAILURE(status) || length <= 0 || length >= 128) return utc();
    char utf8[512];
    int32_t utf8Length = 0;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, id, length, &status);
    if (U_FAILURE(status) || utf8Length <= 0) return utc();
    const std::string name(utf8, static_cast<std::size_t>(utf8Length));
    // "Etc/Unknown" is ICU's own name for a zone it could not determine.
    return name == "Etc/Unknown" ? utc() : TimeZone(name);
}

void TimeZone::setCurrent(std::optional<TimeZone> zone) {
    std::lock_guard lock(time_zone::overrideMutex());
    time_zone::overrideZone() = std::move(zone);
}

}  // namespace foundation
