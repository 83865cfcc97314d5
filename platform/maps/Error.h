#pragma once
// Why a map could not be drawn: the failure of a snapshot's result.

#include "platform/foundation/Result.h"


namespace maps {

enum class ErrorCode : int {
    invalidRegion = 1,  // no valid centre, or a span that is not positive or too wide
    invalidSize = 2,    // a picture without area, or one too large
    dataUnavailable = 3,  // the geographic data cannot be read
    cancelled = 4,
};

// The failure: its code and a message for logs.
using Error = foundation::Failure<ErrorCode>;

}  // namespace maps
