#pragma once
// One sort key of a fetch.

#include <string>

namespace photos {

struct SortDescriptor {
    // "creationDate" (the only key fetches sort by so far).
    std::string key;
    bool ascending = true;
};

}  // namespace photos
