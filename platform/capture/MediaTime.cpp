/*
 * Converts between seconds and value/timescale pairs, and orders such pairs exactly by
 * cross-multiplying instead of dividing.
 */
#include "platform/capture/MediaTime.h"

#include <cmath>

namespace capture {

MediaTime MediaTime::fromSeconds(double seconds, std::int32_t timescale) {
    if (!std::isfinite(seconds) || timescale <= 0) return invalid();
    const double value = std::round(seconds * timescale);
    // Keeps the cast below in range: an int64 ends near 9.22e18, and converting a larger double is
    // undefined.
    if (std::fabs(value) > 9.0e18) return invalid();
    return MediaTime(static_cast<std::int64_t>(value), timescale);
}

double MediaTime::seconds() const {
    if (!isValid()) return 0;
    return static_cast<double>(value_) / timescale_;
}

int MediaTime::compare(const MediaTime& other) const {
    // A valid time against an invalid one gives 1, the reverse -1, and two invalid ones 0.
    if (!isValid() || !other.isValid()) return int(isValid()) - int(other.isValid());
    // value/timescale against other.value/other.timescale, without overflow for ordinary times.
    __extension__ typedef __int128 Wide;
    // For 1/30 against 2/60 both products are 60, hence equal. Both timescales are positive here,
    // so multiplying keeps the order.
    const Wide left = static_cast<Wide>(value_) * other.timescale_;
    const Wide right = static_cast<Wide>(other.value_) * timescale_;
    return left < right ? -1 : (left > right ? 1 : 0);
}

}  // namespace capture
