#pragma once
// The photo library's failures: what can fail returns a foundation::Result whose failure carries
// one of these codes (`Outcome` where nothing is made: a change, a resource request), and a
// completion handler is handed the same.

#include "platform/foundation/Result.h"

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

// What a change or a resource request ends with: success, or the failure with its code.
using Outcome = foundation::Result<void, ErrorCode>;

}  // namespace photos
