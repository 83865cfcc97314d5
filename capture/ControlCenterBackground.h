#pragma once
// The control centre's background cycle on notched phones (a cross-fade to the latest frame every
// five seconds): the frame it last faded to, and whether a camera pause has stopped it. The
// controller owns one; the preview blur's part and the camera's pause and resume reach it. Main
// queue.

#include <cstdint>
#include <memory>

namespace imaging {
class Image;
}

class ControlCenterBackground {
public:
    ControlCenterBackground();
    ~ControlCenterBackground();
    ControlCenterBackground(const ControlCenterBackground&) = delete;
    ControlCenterBackground& operator=(const ControlCenterBackground&) = delete;

    // The frame the background last faded to, not kept alive for it.
    std::weak_ptr<imaging::Image> lastFrame;
    // While the camera is paused under another screen the cycle stands still; the resume starts
    // it again.
    bool stoppedByPause = false;
    // Moves at each pause and at each refresh, so that one cycle runs at a time: a look or a
    // picture that an earlier refresh queued is dropped, and so is the end of a fade of an earlier
    // cycle (a return to the foreground refreshes while the cycle may be running).
    std::uint64_t generation = 0;
};
