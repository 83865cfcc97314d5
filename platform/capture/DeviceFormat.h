#pragma once
// One capture format of a device: frame size, field of view, ISO and duration ranges and the still
// sizes it can deliver. Immutable.

#include "platform/device/CameraFormat.h"

#include <vector>

namespace capture {

// Pixel dimensions of a frame or a still.
using VideoDimensions = device::PixelDimensions;

class DeviceFormat {
public:
    explicit DeviceFormat(device::CameraFormat format) : format_(std::move(format)) {}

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
    bool supportsDepthData() const { return format_.supportsDepthData; }

private:
    device::CameraFormat format_;
};

}  // namespace capture
