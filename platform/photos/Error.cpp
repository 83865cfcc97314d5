/*
 * Builds exceptions that carry a failure's code beside its message for code that throws.
 */
#include "platform/photos/Error.h"

namespace photos {

Error::Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

Error::Error(const foundation::Failure<ErrorCode>& failure) : Error(failure.code, failure.message) {}

}  // namespace photos
