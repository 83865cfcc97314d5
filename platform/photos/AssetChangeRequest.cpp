/*
 * Records removals and favourite flags in the current change set, by the asset's local identifier
 * alone; nothing is applied to the library here.
 */
#include "platform/photos/AssetChangeRequest.h"

#include "platform/photos/ChangeSet.h"

namespace photos {

void AssetChangeRequest::deleteAssets(const std::vector<Asset>& assets) {
    ChangeSet& changes = ChangeSet::current();
    for (const auto& asset : assets) changes.addRemoval(asset.localIdentifier());
}

void AssetChangeRequest::setFavorite(const Asset& asset, bool favorite) {
    ChangeSet::current().addFavorite(asset.localIdentifier(), favorite);
}

}  // namespace photos
