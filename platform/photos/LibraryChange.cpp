/*
 * Answers from a rerun of the fetch alone, not from the change's identifier lists; a rerun without
 * any difference gives nothing, like a missing one.
 */
#include "platform/photos/LibraryChange.h"

namespace photos {

std::optional<FetchResultChangeDetails> LibraryChange::changeDetails(const FetchResult& fetch) const {
    auto now = fetch.refetched();
    if (!now) return std::nullopt;
    auto details = FetchResultChangeDetails::between(fetch, std::move(*now));
    if (details.removedIndexes().empty() && details.insertedIndexes().empty() &&
        details.changedIndexes().empty() && !details.hasMoves()) {
        return std::nullopt;
    }
    return details;
}

}  // namespace photos
