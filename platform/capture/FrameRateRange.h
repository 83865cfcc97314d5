#pragma once
// The frame rates a format can run at, inclusive, and the matching frame durations.

#include "platform/capture/MediaTime.h"
#include "platform/device/CameraFormat.h"

namespace capture {

class FrameRateRange {
public:
    explicit FrameRateRange(device::FrameRateRange range) : range_(range) {}

    double minFrameRate() const { return range_.minFrameRate; }
    double maxFrameRate() const { return range_.maxFrameRate; }
    // The shortest duration is one over the highest rate (timescale: the rate when whole).
    MediaTime minFrameDuration() const;
    MediaTime maxFrameDuration() const;

    friend bool operator==(const FrameRateRange&, const FrameRateRange&) = default;

private:
    device::FrameRateRange range_;
};

}  // namespace capture
