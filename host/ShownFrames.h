#pragma once
// Counts the camera frames the screen has shown, for the waits on the camera. The preview layer
// counts its own while its connection is on. While it is off, the preview keeps its last frame and
// a picture laid over it at its size shows the frames instead (the depth preview's blur): each new
// picture it is seen to take counts as a frame. Main thread; the count only grows.

#include "platform/layers/AnimationValue.h"

#include <cstdint>

namespace capture {
class PreviewLayer;
}

namespace host {

class ShownFrames {
public:
    // The frames shown so far through `preview` and what stands in for it. Looks at the picture
    // over it each time: a caller that looks once a frame misses none it needs.
    std::uint64_t count(const capture::PreviewLayer& preview);

private:
    // The picture last seen over a stopped preview (held, so that a new one is never taken for
    // it), and how many new ones have been seen.
    layers::Contents lastPicture_;
    std::uint64_t pictures_ = 0;
};

}  // namespace host
