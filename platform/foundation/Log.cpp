/*
 * Filters and delivers log messages for the whole process. Settings, sink and seen keys live in
 * one shared state built on first use, and functions that touch it hold its mutex. The logging
 * functions keep that lock while a common delivery step hands the text to the installed sink or,
 * without one, writes it to stderr.
 */
#include "platform/foundation/Log.h"

#include "platform/foundation/DebugLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

namespace foundation {

namespace log {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::set<std::string, std::less<>> seenKeys;
    LogLevel threshold = initialThreshold();

    static LogLevel initialThreshold() {
        // Read once, when the state is built. Unset, empty or exactly "0" gives Warning; other
        // text, even "false", gives Debug.
        const char* verbose = std::getenv("ORVELA_VERBOSE");
        const bool on = verbose && *verbose && std::strcmp(verbose, "0") != 0;
        return on ? LogLevel::Debug : LogLevel::Warning;
    }
};

LogState& state() {
    // Never destroyed: a worker thread may still log while the process exits.
    static auto* instance = new LogState;
    return *instance;
}

void deliver(LogState& s, LogLevel level, std::string_view text) {
    // Called with s.mutex held, so lines from different threads never interleave and a sink is
    // never replaced while it runs.
    if (s.sink) {
        s.sink(level, std::string(text));
        return;
    }
    // The threshold filters stderr alone; a sink has already received the message above, whatever
    // its level.
    if (level < s.threshold) return;
    std::fprintf(stderr, "[orvela %s] %.*s\n", logLevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(stderr);
}

}  // namespace log

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "unknown";
}

void logMessage(LogLevel level, std::string_view text) {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    log::deliver(s, level, text);
}

bool logOnce(std::string_view key, std::string_view text, LogLevel level) {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    // The key is recorded before delivery, so a message that the threshold then drops still uses
    // it up and returns true.
    if (!s.seenKeys.emplace(key).second) return false;
    log::deliver(s, level, text);
    return true;
}

LogLevel logThreshold() {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    return s.threshold;
}

void setLogThreshold(LogLevel level) {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    s.threshold = level;
}

LogSink setLogSink(LogSink sink) {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    LogSink previous = std::move(s.sink);
    s.sink = std::move(sink);
    return previous;
}

void resetLogOnceKeys() {
    log::LogState& s = log::state();
    std::lock_guard lock(s.mutex);
    s.seenKeys.clear();
}

}  // namespace foundation
