#pragma once
// A failure reported by the capture service: a lock that could not be taken, a session that hit
// a runtime error, an input that could not be made. Errors travel in notifications' user
// information as dictionaries (toValue / fromValue); a step of a capture ends with an `Outcome`,
// whose failure carries the same code and message.

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <optional>
#include <string>

namespace capture {

enum class ErrorCode : int {
    unknown = -11800,
    deviceNotConnected = -11814,
    deviceLockedForConfigurationByAnotherProcess = -11817,
    mediaServicesWereReset = -11819,
    sessionNotRunning = -11803,
    applicationIsNotAuthorizedToUseDevice = -11852,
};

// What a step of a capture ends with: success, or the failure with its code (any code, named here
// or not) and its message.
using Outcome = foundation::Result<void, ErrorCode>;

class Error {
public:
    explicit Error(ErrorCode code, std::string message = {});
    // Any code, including ones this enumeration does not name.
    Error(int code, std::string message);
    // The error of a failed outcome.
    explicit Error(const foundation::Failure<ErrorCode>& failure);

    int code() const { return code_; }
    // A sentence for logs, never empty.
    const std::string& message() const { return message_; }
    // "<message> (code <code>)".
    std::string description() const;
    // As the failure of an outcome.
    foundation::Failure<ErrorCode> failure() const;

    // A dictionary {"code": int, "message": string}.
    foundation::Value toValue() const;
    // Nothing unless the value is such a dictionary with an integer code.
    static std::optional<Error> fromValue(const foundation::Value& value);

private:
    int code_;
    std::string message_;
};

}  // namespace capture
