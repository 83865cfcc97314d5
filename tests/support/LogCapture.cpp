/*
 * Swaps in a sink that gathers one level's lines in a static string and passes other levels to the
 * sink it replaced, then puts that sink back and returns the text. Both statics are shared, so one
 * capture runs at a time.
 */
#include "tests/support/LogCapture.h"

#include "platform/foundation/Log.h"

#include <cstdio>
#include <utility>

namespace testsupport {

namespace log_capture {

// Written by the sink, which the logger calls under its lock; read once the sink is gone.
std::string& captured() {
    static std::string text;
    return text;
}

foundation::LogSink& previousSink() {
    static foundation::LogSink sink;
    return sink;
}

}  // namespace log_capture

void LogCapture::begin(foundation::LogLevel collected) {
    log_capture::captured().clear();
    log_capture::previousSink() = foundation::setLogSink([collected](foundation::LogLevel level, const std::string& text) {
        if (level == collected) {
            log_capture::captured() += text + "\n";
        } else if (log_capture::previousSink()) {
            log_capture::previousSink()(level, text);
        } else if (level >= foundation::LogLevel::Warning) {
            std::fprintf(stderr, "[orvela %s] %s\n", foundation::logLevelName(level), text.c_str());
        }
    });
}

std::string LogCapture::end() {
    // The old sink goes back first, so that no line is appended while the text is moved out.
    foundation::setLogSink(std::exchange(log_capture::previousSink(), {}));
    return std::exchange(log_capture::captured(), {});
}

}  // namespace testsupport
