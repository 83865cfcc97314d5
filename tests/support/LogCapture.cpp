#include "tests/support/LogCapture.h"

#include "platform/foundation/Log.h"

#include <cstdio>
#include <utility>

namespace testsupport {

namespace {

// Written by the sink, which the logger calls under its lock; read once the sink is gone.
std::string& captured() {
    static std::string text;
    return text;
}

foundation::LogSink& previousSink() {
    static foundation::LogSink sink;
    return sink;
}

}  // namespace

void LogCapture::begin() {
    captured().clear();
    previousSink() = foundation::setLogSink([](foundation::LogLevel level, const std::string& text) {
        if (level == foundation::LogLevel::Debug) {
            captured() += text + "\n";
        } else if (previousSink()) {
            previousSink()(level, text);
        } else if (level >= foundation::LogLevel::Warning) {
            std::fprintf(stderr, "[orvela %s] %s\n", foundation::logLevelName(level), text.c_str());
        }
    });
}

std::string LogCapture::end() {
    foundation::setLogSink(std::exchange(previousSink(), {}));
    return std::exchange(captured(), {});
}

}  // namespace testsupport
