#pragma once
// Runs the camera at the fastest frame rate of its depth format, so depth maps keep pace with the
// video frames. A camera that cannot be locked is left as it was and the failure is logged.

namespace capture {
class Device;
class DeviceFormat;
}  // namespace capture

void adoptDepthFrameDuration(capture::Device& device, const capture::DeviceFormat& depthFormat);
