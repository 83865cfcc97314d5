/*
 * Turns a range of frame rates into frame durations, the highest rate giving the shortest
 * duration.
 */
#include "platform/capture/FrameRateRange.h"

#include <cmath>

namespace capture {

namespace frame_rate_range {

MediaTime durationOf(double rate) {
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(rate > 0)) return MediaTime::invalid();
    // A rate of 30 gives exactly 1/30, while 29.97 falls through and is rounded to 33367/1000000.
    if (std::floor(rate) == rate && rate <= 1e6) return MediaTime(1, static_cast<std::int32_t>(rate));
    return MediaTime::fromSeconds(1.0 / rate, 1000000);
}

}  // namespace frame_rate_range

MediaTime FrameRateRange::minFrameDuration() const { return frame_rate_range::durationOf(range_.maxFrameRate); }
MediaTime FrameRateRange::maxFrameDuration() const { return frame_rate_range::durationOf(range_.minFrameRate); }

}  // namespace capture
