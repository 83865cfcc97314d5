/*
 * Records new albums, new folders and additions to albums in the calling thread's current
 * ChangeSet, both kinds of creation going through one helper.
 */
#include "platform/photos/AssetCollectionChangeRequest.h"

#include "platform/foundation/UUID.h"
#include "platform/photos/ChangeSet.h"

namespace photos {

namespace asset_collection_change_request {

std::string create(const std::string& title, const std::string& parent, int kind) {
    ChangeSet& changes = ChangeSet::current();
    // The identifier is made here, so later calls in the block can already name the collection.
    // Kind 2 ends in "/L0/040", any other kind in "/L0/010".
    std::string identifier = foundation::UUID::random().string() + (kind == 2 ? "/L0/040" : "/L0/010");
    changes.addCollectionCreation({identifier, title, kind, parent});
    return identifier;
}

}  // namespace asset_collection_change_request

std::string AssetCollectionChangeRequest::creationRequestForAssetCollection(const std::string& title,
                                                                           const std::string& parentFolder) {
    return asset_collection_change_request::create(title, parentFolder, 1);
}

std::string AssetCollectionChangeRequest::creationRequestForCollectionList(const std::string& title,
                                                                          const std::string& parentFolder) {
    return asset_collection_change_request::create(title, parentFolder, 2);
}

void AssetCollectionChangeRequest::addAssets(const std::string& album, const std::vector<std::string>& assets) {
    // Looked up before the loop, so that even an empty list throws outside a change block.
    ChangeSet& changes = ChangeSet::current();
    for (const auto& asset : assets) changes.addToAlbum(album, asset);
}

}  // namespace photos
