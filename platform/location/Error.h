#pragma once
// A failure of the location service, as its delegate is told of it; a look-up answered later (the
// geocoder's) hands a foundation::Result whose failure carries the same code and message.

#include "platform/foundation/Result.h"

#include <optional>
#include <string>

namespace location {

enum class ErrorCode : int {
    // No fix could be obtained for now; updates go on.
    locationUnknown = 0,
    // The user refused or withdrew location access; updates stop.
    denied = 1,
    network = 2,
    headingFailure = 3,
    // A reverse geocoder knows no place near the position (or the position is invalid).
    geocodeFoundNoResult = 8,
};

namespace error_code {
std::optional<ErrorCode> fromRaw(int raw);
}  // namespace error_code

class Error {
public:
    explicit Error(ErrorCode code, std::string message = {});

    ErrorCode code() const { return code_; }
    // A sentence for logs, never empty.
    const std::string& message() const { return message_; }
    // As the failure of a result.
    foundation::Failure<ErrorCode> failure() const { return foundation::fail(code_, message_); }

private:
    ErrorCode code_;
    std::string message_;
};

}  // namespace location
