#pragma once
// A failure of the photo library, as completion handlers are told it; reads return it as a
// failed foundation::Result with its code.

#include "platform/foundation/Result.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace photos {

enum class ErrorCode {
    // The application has no access to the library.
    accessDenied,
    // A change asked for something impossible: an asset without resources, an unknown asset.
    invalidRequest,
    // A resource file is missing or cannot be read.
    missingResource,
    // The library could not write its files.
    writeFailed,
    // The library's index could not be opened, read or written.
    databaseFailed,
    // The change block threw.
    changeBlockFailed,
    // The user refused to let the change delete assets.
    userDeclined,
    // Not saved yet, and not lost: another program holds the index, so the new assets' files are
    // in the library's folders and their rows are added once it lets go (or, should the
    // application end first, at the next open). Observers hear of them then.
    waitingForIndex,
};

class Error : public std::runtime_error {
public:
    Error(ErrorCode code, const std::string& message);
    explicit Error(const foundation::Failure<ErrorCode>& failure);

    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

}  // namespace photos
