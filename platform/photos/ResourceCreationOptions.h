#pragma once
// How a resource is added to a new asset.

#include <optional>
#include <string>

namespace photos {

struct ResourceCreationOptions {
    // For a file: move it into the library rather than copy it. The file is removed only once
    // the asset is saved; after a failed save it is still where it was.
    bool shouldMoveFile = false;
    // The name the resource is known by; without one, the file's name or one the library makes.
    std::optional<std::string> originalFilename;
    // The resource's type identifier (e.g. `imaging::type::jpeg`); without one, it is read from the data.
    std::optional<std::string> uniformTypeIdentifier;
};

}  // namespace photos
