// Collects the application's debug lines (its lifecycle and tracing lines), or the lines of another
// level, while a test runs a step: begin() starts, end() stops and returns them, each ending in
// "\n". Messages of the other levels go on to the sink that was in place (warnings and errors to
// stderr when there was none).
#pragma once

#include "platform/foundation/Log.h"

#include <string>

namespace testsupport {

class LogCapture {
public:
    static void begin(foundation::LogLevel collected = foundation::LogLevel::Debug);
    static std::string end();
};

}  // namespace testsupport
