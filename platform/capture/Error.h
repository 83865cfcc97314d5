#pragma once
// A failure reported by the capture service: a lock that could not be taken, a session that hit
// a runtime error, an input that could not be made. Errors travel in notifications' user
// information as dictionaries (toValue / fromValue).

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

class Error {
public:
    explicit Error(ErrorCode code, std::string message = {});
    // Any code, including ones this enumeration does not name.
    Error(int code, std::string message);

    int code() const { return code_; }
    // A sentence for logs, never empty.
    const std::string& message() const { return message_; }
    // "<message> (code <code>)".
    std::string description() const;

    // A dictionary {"code": int, "message": string}.
    foundation::Value toValue() const;
    // Nothing unless the value is such a dictionary with an integer code.
    static std::optional<Error> fromValue(const foundation::Value& value);

private:
    int code_;
    std::string message_;
};

}  // namespace capture
