#pragma once
// What one saved change did to the library.

#include <string>
#include <vector>

namespace photos {

struct LibraryChange {
    std::vector<std::string> insertedLocalIdentifiers;
    std::vector<std::string> removedLocalIdentifiers;
};

}  // namespace photos
