#pragma once
// The orientation a capture connection gives its frames and photos.

#include <optional>

namespace capture {

enum class VideoOrientation : int {
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeRight = 3,
    landscapeLeft = 4,
};

namespace video_orientation {
std::optional<VideoOrientation> fromRaw(int raw);
}  // namespace video_orientation

}  // namespace capture
