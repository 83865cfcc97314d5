// The process entry of the camera application: hands the application delegate to the platform's
// application main loop.
#pragma once

namespace app {

// Runs the application with the process's arguments: the main loop makes an AppDelegate for the
// shared application and runs until the application ends. Returns the main loop's exit status,
// which is 0 when the application ran and ended normally.
int appMain(int argc, char** argv);

}  // namespace app
