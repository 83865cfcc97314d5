// A point in time: seconds since 1970-01-01 00:00:00 UTC, as a double.
#pragma once

#include <compare>
#include <functional>
#include <string>

namespace foundation {

class Date {
public:
    // Reads the current time in seconds since 1970.
    using ClockSource = std::function<double()>;

    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    // The current time from the clock source: the system clock unless one was installed.
    static Date now();

    // The span of dates the system clock is read within: a clock set beyond it (a device at the
    // year 10000) reads as the nearer end, so that every date keeps its four-digit year in any
    // time zone (Exif, file names, the library's index) rather than wrapping to another century.
    static constexpr double kEarliestSeconds = -30610137600.0;  // 1000-01-02 00:00:00 UTC
    static constexpr double kLatestSeconds = 253402214399.0;    // 9999-12-30 23:59:59 UTC
    // The system clock in seconds since 1970, read without the nanosecond count that overflows
    // past the year 2262, and bounded as above.
    static double systemSeconds();
    // A reading of whole seconds and nanoseconds, bounded as above.
    static double boundedSeconds(long long seconds, long nanoseconds);
    // Seconds since 1970 bounded as above: a clock that ran on from a bounded start (the queues'
    // clock adds the time elapsed since it read the system clock) reads as its end too.
    static constexpr double bounded(double seconds) {
        return seconds < kEarliestSeconds ? kEarliestSeconds : seconds > kLatestSeconds ? kLatestSeconds : seconds;
    }

    // Installs the clock that now() reads (a virtual clock in tests); an empty function restores
    // the system clock. Thread-safe; the source is called without any lock held, so it may take
    // locks of its own.
    static void setClockSource(ClockSource source);

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    constexpr bool operator==(const Date&) const = default;
    constexpr auto operator<=>(const Date&) const = default;

    // "2024-03-05 14:07:09 +0000" (UTC, whole seconds), for logs and debugging.
    std::string description() const;

private:
    double seconds_ = 0;
};

}  // namespace foundation
