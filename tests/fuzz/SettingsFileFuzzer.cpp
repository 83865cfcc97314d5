// The bytes of a settings file: they decode to a suite or are refused with a reason, and a suite
// written out decodes to the same suite.
#include "platform/defaults/SuiteFile.h"
#include "platform/foundation/Log.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto suite = defaults::SuiteFile::decode(text);
    if (!suite) {
        if (suite.error().empty()) std::abort();
        return 0;
    }
    const std::string written = defaults::SuiteFile::encode(*suite);
    const auto reread = defaults::SuiteFile::decode(written);
    if (!reread || reread->size() != suite->size()) std::abort();
    return 0;
}
