// A tiny process-wide logger: messages go to stderr unless a sink is installed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace foundation {

enum class LogLevel { Debug, Info, Warning, Error };

// The name of a level as it appears in a log line ("debug", "info", "warning", "error").
const char* logLevelName(LogLevel level);

// Writes one line "[orvela <level>] <text>" to the current sink. Thread-safe.
void logMessage(LogLevel level, std::string_view text);

// Logs text as a warning the first time a given key is seen in this process; later calls with the
// same key are silent. Returns true when the message was logged.
bool logOnce(std::string_view key, std::string_view text, LogLevel level = LogLevel::Warning);

// Receives every message in place of stderr (called under the logger's lock, so a sink must not
// log itself). Passing an empty function restores stderr.
// Returns the previous sink (empty when stderr was in use), so a test can restore it.
using LogSink = std::function<void(LogLevel level, const std::string& text)>;
LogSink setLogSink(LogSink sink);

// Forgets the keys logOnce has seen, so tests can start fresh.
void resetLogOnceKeys();

}  // namespace foundation
