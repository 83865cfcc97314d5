// A string from outside that asks the camera for something: a URL to open, an activity type or a
// quick action. The URL reader and the request table take any bytes.
#include "common/ExternalRequestTable.h"
#include "platform/foundation/URL.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto request = app::ExternalRequestTable::lookup(text);
    if (request && request->action == app::ExternalRequestAction::shootingMode && !request->shootingMode) {
        std::abort();
    }
    if (const auto url = foundation::URL::parse(text)) {
        (void)url->scheme();
        (void)url->path();
        (void)url->queryItems();
        (void)url->lastPathComponent();
        (void)url->pathExtension();
        (void)url->host();
        (void)url->fragment();
        (void)app::ExternalRequestTable::lookup(url->string());
    }
    return 0;
}
