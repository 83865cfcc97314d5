#pragma once
// Starting the camera controller as the application does, with the session queue drained by
// barriers: a window with the controller as its root, then the session queue and the main queue
// run until both have nothing left from the start.

#include "capture/MainViewController.h"

#include <memory>

namespace imaging {
class Image;
}
namespace ui {
class Window;
}

namespace testing_support {

// Runs the session queue's work queued so far, then the main queue's, twice over (the session
// queue hands work to the main queue and back).
void drainCameraQueues(MainViewController& controller);

// Runs the started camera a frame at a time until the delivery queue has kept a half-scale still
// (what the preview blur is made of), each frame's delivery and the session queue's work finished
// before the clock moves on; when the frames so far already made one, the clock does not move.
// The frames are delivered on a queue of their own, in real time: moving the clock alone does not
// mean that one has arrived. Returns the still, or null when none came within two seconds of the
// camera's time.
std::shared_ptr<imaging::Image> runUntilAStillIsKept(MainViewController& controller);

// Puts the controller on screen in a full-screen window of the current screen (its view loads
// and appears), then drains the queues. The window is returned to be kept.
std::shared_ptr<ui::Window> startCamera(const std::shared_ptr<MainViewController>& controller);

}  // namespace testing_support
