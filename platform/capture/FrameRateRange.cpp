#include "platform/capture/FrameRateRange.h"

#include <cmath>

namespace capture {

namespace {

MediaTime durationOf(double rate) {
    if (!(rate > 0)) return MediaTime::invalid();
    if (std::floor(rate) == rate && rate <= 1e6) return MediaTime(1, static_cast<std::int32_t>(rate));
    return MediaTime::fromSeconds(1.0 / rate, 1000000);
}

}  // namespace

MediaTime FrameRateRange::minFrameDuration() const { return durationOf(range_.maxFrameRate); }
MediaTime FrameRateRange::maxFrameDuration() const { return durationOf(range_.minFrameRate); }

}  // namespace capture
