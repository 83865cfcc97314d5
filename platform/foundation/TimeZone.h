// A time zone by its identifier ("UTC", "Europe/Berlin"), and the user's current zone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class TimeZone {
public:
    // The zone with the identifier, or nullopt when no such zone is known.
    static std::optional<TimeZone> named(std::string_view identifier);
    static TimeZone utc();

    // The zone set with setCurrent, otherwise the system's (TZ, /etc/localtime). Thread-safe.
    static TimeZone current();
    // Overrides the current zone; nullopt returns to the system's.
    static void setCurrent(std::optional<TimeZone> zone);

    const std::string& identifier() const { return identifier_; }
    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier_;
};

}  // namespace foundation
