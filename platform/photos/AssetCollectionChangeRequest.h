#pragma once
// Albums and folders made, and assets added to albums, inside a change block
// (Library::performChanges). Outside one, each throws std::logic_error.

#include <string>
#include <vector>

namespace photos {

class AssetCollectionChangeRequest {
public:
    // A new album titled `title`, at the top level or in the folder `parentFolder`; answers the
    // identifier the album will have, usable in the same block.
    static std::string creationRequestForAssetCollection(const std::string& title,
                                                         const std::string& parentFolder = {});
    // A new folder, likewise.
    static std::string creationRequestForCollectionList(const std::string& title,
                                                        const std::string& parentFolder = {});
    // Adds assets (by identifier; assets made in the same block count) at the end of the album.
    // An unknown album or asset fails the change.
    static void addAssets(const std::string& album, const std::vector<std::string>& assets);
};

}  // namespace photos
