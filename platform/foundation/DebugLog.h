// The application's own lifecycle and tracing lines go to the log at debug level. On stderr only
// the messages at the threshold's level or above appear (warnings and errors by default), so that a
// run is quiet unless something is wrong; a log sink receives every message.
#pragma once

#include "platform/foundation/Log.h"

#include <sstream>

namespace foundation {

// Writes the parts, streamed one after another, as one debug line.
template <typename... Parts>
void logDebug(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    logMessage(LogLevel::Debug, text.str());
}

// The least level that reaches stderr: Warning, or Debug when the environment variable
// ORVELA_VERBOSE is set to anything but "" or "0" (read on the first message). Sinks are not
// filtered.
LogLevel logThreshold();
void setLogThreshold(LogLevel level);

}  // namespace foundation
