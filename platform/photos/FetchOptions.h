#pragma once
// Which assets a fetch returns, and in which order.

#include "platform/foundation/Date.h"
#include "platform/photos/MediaType.h"
#include "platform/photos/SortDescriptor.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace photos {

struct FetchOptions {
    // Without any, oldest first. Assets created at the same instant keep the order in which they
    // were saved (reversed in a descending sort), so the newest asset is always the last one saved.
    std::vector<SortDescriptor> sortDescriptors;
    // At most this many assets, taken from the start of the sorted list; 0 for all.
    std::size_t fetchLimit = 0;
    // Only assets created at or after, and before, these dates.
    std::optional<foundation::Date> createdOnOrAfter;
    std::optional<foundation::Date> createdBefore;
    // Only assets of this media type ("mediaType = %d").
    std::optional<MediaType> mediaType;
};

}  // namespace photos
