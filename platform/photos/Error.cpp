#include "platform/photos/Error.h"

namespace photos {

Error::Error(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}

}  // namespace photos
