// The platform's application main loop, which the application's process entry calls.
//
// It reads the host's options from the arguments (the device profile, the settings and library
// folders, a window or none, a script of commands, requests to launch with), configures the
// screen and device, makes the shared application with the delegate that `makeDelegate` creates,
// launches it and runs the main run loop and the command channel until `quit`, or until the
// script or standard input ends. Returns the process's exit status: 0 after a normal end, 2 for
// bad arguments, 1 when the host cannot start (an unreadable device profile, no window).
//
// The device host defines it; the platform layer only declares it.
#pragma once

#include "platform/ui/ApplicationDelegate.h"

#include <functional>
#include <memory>

namespace ui {

int ApplicationMain(int argc, char** argv, std::function<std::shared_ptr<ApplicationDelegate>()> makeDelegate);

}  // namespace ui
