/*
 * Turns the device layer's camera and depth format records into one immutable format type, a video
 * format building its depth formats through the second constructor.
 */
#include "platform/capture/DeviceFormat.h"

namespace capture {

DeviceFormat::DeviceFormat(::device::CameraFormat format)
    : format_(std::move(format)), isDepth_(false), mediaSubType_(kVideoMediaSubType) {
    // Reads format_, because the parameter has already been moved from.
    for (const auto& depth : format_.supportedDepthDataFormats)
        depthFormats_.push_back(std::make_shared<const DeviceFormat>(depth));
    for (const auto& range : format_.videoSupportedFrameRateRanges) frameRateRanges_.emplace_back(range);
}

DeviceFormat::DeviceFormat(::device::DepthDataFormat format) : isDepth_(true), mediaSubType_(format.mediaSubType) {
    // Only the size is copied; depthFormats_ stays empty, so supportsDepthData() is false here.
    format_.dimensions = format.dimensions;
    for (const auto& range : format.videoSupportedFrameRateRanges) frameRateRanges_.emplace_back(range);
}

}  // namespace capture
