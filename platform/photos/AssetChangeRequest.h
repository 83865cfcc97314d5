#pragma once
// Changes to assets already in the library, made inside a change block (Library::performChanges).

#include "platform/photos/Asset.h"

#include <vector>

namespace photos {

class AssetChangeRequest {
public:
    // Removes the assets with their files when the change is saved. An asset that is no longer in
    // the library fails the change. Only inside a change block; throws std::logic_error elsewhere.
    static void deleteAssets(const std::vector<Asset>& assets);
    // Sets or clears the asset's favourite flag when the change is saved; an asset no longer in
    // the library fails the change. Only inside a change block.
    static void setFavorite(const Asset& asset, bool favorite);
};

}  // namespace photos
