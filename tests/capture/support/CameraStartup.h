#pragma once
// Starting the camera controller as the application does, with the session queue drained by
// barriers: a window with the controller as its root, then the session queue and the main queue
// run until both have nothing left from the start.

#include "capture/MainViewController.h"

#include <memory>

namespace ui {
class Window;
}

namespace testing_support {

// Runs the session queue's work queued so far, then the main queue's, twice over (the session
// queue hands work to the main queue and back).
void drainCameraQueues(MainViewController& controller);

// Puts the controller on screen in a full-screen window of the current screen (its view loads
// and appears), then drains the queues. The window is returned to be kept.
std::shared_ptr<ui::Window> startCamera(const std::shared_ptr<MainViewController>& controller);

}  // namespace testing_support
