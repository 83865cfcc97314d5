/*
 * Builds capture errors from a code and an optional message, and converts them to and from outcome
 * failures and dictionaries. The constructors all end in the one taking an int, so an empty
 * message is replaced in a single place by a fixed sentence for the code. What toValue writes,
 * fromValue reads back under the same two keys.
 */
#include "platform/capture/Error.h"

#include "platform/foundation/NumericConversion.h"

namespace capture {

namespace error {

std::string defaultMessage(int code) {
    switch (code) {
        case static_cast<int>(ErrorCode::deviceNotConnected): return "The device is not connected.";
        case static_cast<int>(ErrorCode::deviceLockedForConfigurationByAnotherProcess):
            return "The device is locked for configuration by another process.";
        case static_cast<int>(ErrorCode::mediaServicesWereReset): return "The media services were reset.";
        case static_cast<int>(ErrorCode::sessionNotRunning): return "The session is not running.";
        case static_cast<int>(ErrorCode::applicationIsNotAuthorizedToUseDevice):
            return "The application is not authorized to use the device.";
        // Reached by ErrorCode::unknown and by any number the enumeration does not name.
        default: return "The operation could not be completed.";
    }
}

}  // namespace error

Error::Error(ErrorCode code, std::string message) : Error(static_cast<int>(code), std::move(message)) {}

Error::Error(int code, std::string message)
    : code_(code), message_(message.empty() ? error::defaultMessage(code) : std::move(message)) {}

Error::Error(const foundation::Failure<ErrorCode>& failure) : Error(static_cast<int>(failure.code), failure.message) {}

foundation::Failure<ErrorCode> Error::failure() const {
    // The code may match no enumerator; the cast is still well defined because the enumeration has
    // int as its fixed underlying type.
    return foundation::fail(static_cast<ErrorCode>(code_), message_);
}

std::string Error::description() const { return message_ + " (code " + std::to_string(code_) + ")"; }

foundation::Value Error::toValue() const {
    foundation::ValueDictionary dictionary;
    dictionary.set("code", foundation::Value(code_));
    dictionary.set("message", foundation::Value(message_));
    return foundation::Value(std::move(dictionary));
}

std::optional<Error> Error::fromValue(const foundation::Value& value) {
    const auto raw = value["code"].intValue();
    const auto code = raw ? foundation::exactCast<int>(*raw) : std::nullopt;
    if (!value.ifDictionary() || !code) return std::nullopt;
    // A missing message is passed on as empty, so the constructor fills it in: a dictionary
    // holding only code -11803 gives "The session is not running."
    return Error(*code, value["message"].stringValue().value_or(""));
}

}  // namespace capture
