// What a library's index says against the files it keeps: for runs that must leave the two in
// agreement.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace e2e {

struct LibraryCheck {
    std::size_t assets = 0;
    // Each asset's identifier up to its first "/", which names its folder.
    std::set<std::string> assetIdentifiers;
    // The folders under the originals.
    std::set<std::string> folders;
    // The resources whose bytes cannot be read back or, for a picture, do not decode.
    std::vector<std::string> unreadable;
};

// Reads the library of the data folder `data` (the process's shared library is reset around it).
LibraryCheck checkLibrary(const std::filesystem::path& data);

}  // namespace e2e
