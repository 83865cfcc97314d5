#pragma once
// A time or duration as a rational number of seconds: value / timescale (e.g. 1/30 s is 1 over 30,
// 1 ms at nanosecond resolution is 1000000 over 1000000000). An invalid time (timescale 0) stands
// for "no time". Comparisons are by the seconds they stand for.

#include <cstdint>

namespace capture {

class MediaTime {
public:
    static constexpr std::int32_t kNanosecondTimescale = 1000000000;

    constexpr MediaTime() = default;
    constexpr MediaTime(std::int64_t value, std::int32_t timescale) : value_(value), timescale_(timescale) {}

    // The nearest time of the timescale to `seconds`; invalid for a non-finite value or a
    // timescale of 0 or less.
    static MediaTime fromSeconds(double seconds, std::int32_t timescale = kNanosecondTimescale);
    static constexpr MediaTime invalid() { return {}; }

    std::int64_t value() const { return value_; }
    std::int32_t timescale() const { return timescale_; }
    bool isValid() const { return timescale_ > 0; }
    // 0 for an invalid time.
    double seconds() const;

    friend bool operator==(const MediaTime& a, const MediaTime& b) { return a.compare(b) == 0; }
    friend bool operator<(const MediaTime& a, const MediaTime& b) { return a.compare(b) < 0; }
    friend bool operator>(const MediaTime& a, const MediaTime& b) { return b < a; }
    friend bool operator<=(const MediaTime& a, const MediaTime& b) { return !(b < a); }
    friend bool operator>=(const MediaTime& a, const MediaTime& b) { return !(a < b); }

private:
    // Exact for valid times; invalid times are equal to each other and less than any valid one.
    int compare(const MediaTime& other) const;

    std::int64_t value_ = 0;
    std::int32_t timescale_ = 0;
};

}  // namespace capture
