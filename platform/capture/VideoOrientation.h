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
// The way a device is held, from where gravity points in its own axes (x to the right of the
// screen, y to its top): the orientation whose frames show the world upright. A device lying
// flat (gravity mostly through the screen) counts as upright in portrait.
VideoOrientation heldFromGravity(double x, double y);
}  // namespace video_orientation

}  // namespace capture
