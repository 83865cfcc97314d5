#pragma once
// The kind of media a device or connection carries.

namespace capture {

enum class MediaType { video, audio, depthData };

}  // namespace capture
