/*
 * Collects what a new asset will be made of while its change block runs. Creation registers the
 * request with the current ChangeSet and hands the same object to the caller, whose later calls
 * fill it in. Sealing the set closes the request: each method that changes it checks this first
 * and throws.
 */
#include "platform/photos/AssetCreationRequest.h"

#include "platform/foundation/UUID.h"
#include "platform/photos/ChangeSet.h"

#include <stdexcept>
#include <utility>

namespace photos {

std::shared_ptr<AssetCreationRequest> AssetCreationRequest::creationRequestForAsset() {
    ChangeSet& changes = ChangeSet::current();
    // make_shared needs a public constructor; the private Key type marks it as meant for this
    // class.
    auto request = std::make_shared<AssetCreationRequest>(Key{});
    changes.addCreation(request);
    return request;
}

AssetCreationRequest::AssetCreationRequest(Key)
    : localIdentifier_(foundation::UUID::random().string() + "/L0/001"),
      creationDate_(foundation::Date::now()) {}

void AssetCreationRequest::requireOpen() const {
    if (sealed_) {
        throw std::logic_error("an asset creation request can only be changed inside its change block");
    }
}

void AssetCreationRequest::addResource(ResourceType type, foundation::Bytes data,
                                       const ResourceCreationOptions& options) {
    requireOpen();
    resources_.push_back(PendingResource{type, std::move(data), std::nullopt, options, false});
}

void AssetCreationRequest::addResource(ResourceType type, const foundation::URL& fileURL,
                                       const ResourceCreationOptions& options) {
    requireOpen();
    if (!fileURL.isFileURL() || fileURL.path().empty()) {
        // Only the first refusal is kept. The block carries on, and the resource is not added.
        if (!refusal_) refusal_ = "a resource file needs a file URL, not " + fileURL.string();
        return;
    }
    resources_.push_back(PendingResource{type, std::nullopt, std::filesystem::path(fileURL.path()), options, false});
}

void AssetCreationRequest::addStagedResource(ResourceType type, const foundation::URL& fileURL) {
    ResourceCreationOptions options;
    options.shouldMoveFile = true;
    // A refused URL adds nothing, so the size tells whether back() is the new resource. Without
    // the check an earlier resource would be marked staged, or back() called on an empty vector.
    const std::size_t before = resources_.size();
    addResource(type, fileURL, options);
    if (resources_.size() > before) resources_.back().staged = true;
}

void AssetCreationRequest::setCreationDate(foundation::Date date) {
    requireOpen();
    creationDate_ = date;
}

void AssetCreationRequest::setLocation(std::optional<location::Location> location) {
    requireOpen();
    location_ = std::move(location);
}

void AssetCreationRequest::setFavorite(bool favorite) {
    requireOpen();
    favorite_ = favorite;
}

void AssetCreationRequest::setBurstIdentifier(std::string identifier) {
    requireOpen();
    burstIdentifier_ = std::move(identifier);
}

void AssetCreationRequest::setThumbnail(foundation::Bytes jpeg) {
    requireOpen();
    // Empty bytes leave any earlier thumbnail in place.
    if (jpeg.empty()) return;
    thumbnail_ = std::move(jpeg);
}

}  // namespace photos
