#pragma once
// One capture format of a device: frame size, field of view, ISO and duration ranges, frame-rate
// ranges, the still sizes it can deliver and the depth formats that can run beside it. A depth
// format is a DeviceFormat too (isDepthFormat()), with its subtype, size and frame rates and the
// neutral values for the rest. Immutable.

#include "platform/capture/FrameRateRange.h"
#include "platform/capture/MediaTime.h"
#include "platform/device/CameraFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace capture {

// Pixel dimensions of a frame or a still.
using VideoDimensions = device::PixelDimensions;

class DeviceFormat {
public:
    // The four-character subtype of the video formats (full-range 4:2:0).
    static constexpr const char* kVideoMediaSubType = "420f";

    explicit DeviceFormat(device::CameraFormat format);
    explicit DeviceFormat(device::DepthDataFormat format);

    bool isDepthFormat() const { return isDepth_; }
    // "420f" for video; for depth "hdis", "fdis", "hdep" or "fdep".
    const std::string& mediaSubType() const { return mediaSubType_; }

    VideoDimensions dimensions() const { return format_.dimensions; }
    // Horizontal field of view, in degrees.
    double videoFieldOfView() const { return format_.videoFieldOfView; }
    double minISO() const { return format_.minISO; }
    double maxISO() const { return format_.maxISO; }
    // Seconds.
    double minExposureDuration() const { return format_.minExposureDuration; }
    double maxExposureDuration() const { return format_.maxExposureDuration; }
    double videoMaxZoomFactor() const { return format_.videoMaxZoomFactor; }
    // Smallest first; the last is the largest still of the format.
    const std::vector<VideoDimensions>& supportedMaxPhotoDimensions() const {
        return format_.supportedMaxPhotoDimensions;
    }
    // Zoom factors besides 1.0 at which the sensor delivers full resolution.
    const std::vector<double>& secondaryNativeResolutionZoomFactors() const {
        return format_.secondaryNativeResolutionZoomFactors;
    }
    VideoDimensions highResolutionStillImageDimensions() const {
        return format_.highResolutionStillImageDimensions;
    }
    bool supportsDepthData() const { return !depthFormats_.empty(); }
    // In the profile's order; empty without depth (and for a depth format).
    const std::vector<std::shared_ptr<const DeviceFormat>>& supportedDepthDataFormats() const {
        return depthFormats_;
    }
    const std::vector<FrameRateRange>& videoSupportedFrameRateRanges() const { return frameRateRanges_; }

private:
    device::CameraFormat format_;
    bool isDepth_ = false;
    std::string mediaSubType_;
    std::vector<std::shared_ptr<const DeviceFormat>> depthFormats_;
    std::vector<FrameRateRange> frameRateRanges_;
};

}  // namespace capture
