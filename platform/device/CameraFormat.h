#pragma once
// One capture format of a simulated camera, as a device profile describes it.

#include <cstdint>
#include <string>
#include <vector>

namespace device {

// Pixel dimensions of a frame or a still.
struct PixelDimensions {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PixelDimensions&, const PixelDimensions&) = default;
};

// Frames per second, inclusive.
struct FrameRateRange {
    double minFrameRate = 0;
    double maxFrameRate = 0;
    friend bool operator==(const FrameRateRange&, const FrameRateRange&) = default;
};

// A depth-map format that a capture format can deliver alongside its video frames.
struct DepthDataFormat {
    // The pixel format as a four-character code: "hdis" (16-bit float disparity), "fdis" (32-bit
    // float disparity), "hdep" (16-bit float depth), "fdep" (32-bit float depth).
    std::string mediaSubType;
    PixelDimensions dimensions;
    std::vector<FrameRateRange> videoSupportedFrameRateRanges;
    friend bool operator==(const DepthDataFormat&, const DepthDataFormat&) = default;
};

struct CameraFormat {
    // The video frame size of the format.
    PixelDimensions dimensions;
    // Horizontal field of view, in degrees.
    double videoFieldOfView = 0;
    double minISO = 0;
    double maxISO = 0;
    // Exposure durations, in seconds.
    double minExposureDuration = 0;
    double maxExposureDuration = 0;
    double videoMaxZoomFactor = 1;
    // The still sizes the format can deliver, smallest first; the last is the largest.
    std::vector<PixelDimensions> supportedMaxPhotoDimensions;
    // Zoom factors at which the sensor delivers full resolution besides 1.0 (e.g. 2.0).
    std::vector<double> secondaryNativeResolutionZoomFactors;
    // The depth formats the format offers, in the profile's order; empty without depth.
    std::vector<DepthDataFormat> supportedDepthDataFormats;
    // Whether supportedDepthDataFormats has any entry (the loader keeps the two in step).
    bool supportsDepthData = false;
    std::vector<FrameRateRange> videoSupportedFrameRateRanges;
    // The largest still of the format in high-resolution capture.
    PixelDimensions highResolutionStillImageDimensions;
};

}  // namespace device
