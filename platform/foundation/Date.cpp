/*
 * Reads the current time, from an installed source or the bounded system clock, and prints dates
 * as UTC text. The source is a shared pointer guarded by one mutex: now() copies the pointer under
 * the lock and calls it after unlocking, so a source replaced meanwhile lives until that call
 * returns.
 */
#include "platform/foundation/Date.h"

#include <cmath>
#include <ctime>
#include <time.h>
#include <memory>
#include <mutex>

namespace foundation {

namespace date {

std::mutex& clockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const Date::ClockSource>& clockSource() {
    static std::shared_ptr<const Date::ClockSource> source;
    return source;
}

}  // namespace date

double Date::boundedSeconds(long long seconds, long nanoseconds) {
    const double whole = bounded(static_cast<double>(seconds));
    // A reading that was bounded is exactly an end of the span; adding its nanoseconds at the
    // later end would push it past the limit again.
    if (whole != static_cast<double>(seconds)) return whole;
    return whole + static_cast<double>(nanoseconds) / 1e9;
}

double Date::systemSeconds() {
    timespec reading{};
    if (clock_gettime(CLOCK_REALTIME, &reading) != 0) return 0;
    return boundedSeconds(reading.tv_sec, reading.tv_nsec);
}

Date Date::now() {
    std::shared_ptr<const ClockSource> source;
    {
        std::lock_guard lock(date::clockMutex());
        source = date::clockSource();
    }
    return Date(source ? (*source)() : systemSeconds());
}

void Date::setClockSource(ClockSource source) {
    auto shared = source ? std::make_shared<const ClockSource>(std::move(source)) : nullptr;
    std::lock_guard lock(date::clockMutex());
    date::clockSource() = std::move(shared);
}

std::string Date::description() const {
    // Beyond what time_t and the calendar can hold the text would be meaningless.
    if (!std::isfinite(seconds_) || std::fabs(seconds_) > 1e15) return "invalid date";
    // Rounded down, not towards zero: -0.5 becomes -1 and prints as 1969-12-31 23:59:59, not as
    // the first second of 1970.
    const auto whole = static_cast<std::time_t>(std::floor(seconds_));
    std::tm parts{};
    if (!gmtime_r(&whole, &parts)) return "invalid date";
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return length ? std::string(text, length) : std::string("invalid date");
}

}  // namespace foundation
