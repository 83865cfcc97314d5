#pragma once
// What one saved change did to the library.

#include "platform/photos/FetchResult.h"
#include "platform/photos/FetchResultChangeDetails.h"

#include <optional>
#include <string>
#include <vector>

namespace photos {

struct LibraryChange {
    std::vector<std::string> insertedLocalIdentifiers;
    std::vector<std::string> removedLocalIdentifiers;
    // Assets changed in place (favourite flag, album membership).
    std::vector<std::string> changedLocalIdentifiers;

    // How `fetch` changed: its query run again and compared with it. Nothing when the fetch has
    // no query or the change did not touch it.
    std::optional<FetchResultChangeDetails> changeDetails(const FetchResult& fetch) const;
};

}  // namespace photos
