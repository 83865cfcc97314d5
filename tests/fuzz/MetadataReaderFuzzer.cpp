// The bytes of a picture file from the library: the metadata reader gives a table, a partial
// table or a message, and never crashes, hangs or allocates without bound on the way.
#include "platform/foundation/Log.h"
#include "platform/imaging/MetadataReader.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const foundation::Bytes bytes(data, data + size);
    const auto result = imaging::MetadataReader::read(bytes);
    // Nothing read is always explained; so is a partial table.
    if (!result.properties && result.error.empty()) std::abort();
    if (result.partial && result.error.empty()) std::abort();
    return 0;
}
