#pragma once
// A new asset, made inside a change block (Library::performChanges) from its resources. The asset
// is created when the block has run and the whole change is saved, or not at all.
//
// An asset needs at least one resource, and one of them must be a photo, photo proxy or video:
// it gives the asset its media type. Its creation date is the moment the request was made unless
// set; it has no location unless set.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/URL.h"
#include "platform/location/Location.h"
#include "platform/photos/ResourceCreationOptions.h"
#include "platform/photos/ResourceType.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace photos {

class AssetCreationRequest {
    struct Key {};

public:
    struct PendingResource {
        ResourceType type;
        // Exactly one of the two.
        std::optional<foundation::Bytes> data;
        std::optional<std::filesystem::path> file;
        ResourceCreationOptions options;
        // A file written for this resource alone (see addStagedResource).
        bool staged = false;
    };

    // Only inside a change block; throws std::logic_error elsewhere.
    static std::shared_ptr<AssetCreationRequest> creationRequestForAsset();

    explicit AssetCreationRequest(Key);

    // The resource's bytes. The options' move flag does not apply to data.
    void addResource(ResourceType type, foundation::Bytes data, const ResourceCreationOptions& options = {});
    // A file, read (or moved) when the change is saved. A URL that is not a file URL is refused:
    // the change then fails (changeBlockFailed) and saves nothing.
    void addResource(ResourceType type, const foundation::URL& fileURL,
                     const ResourceCreationOptions& options = {});
    // A file written for this resource alone and already flushed to the disk, such as a photo
    // encoded straight to its file, taken as its bytes would be: named by the library as data is
    // (its type read from the file) and moved in rather than copied, without a second flush. The
    // file is removed only once the asset is saved; after a failed save it is still where it was.
    // Refuses a URL as addResource does.
    void addStagedResource(ResourceType type, const foundation::URL& fileURL);

    void setCreationDate(foundation::Date date);
    void setLocation(std::optional<location::Location> location);
    void setFavorite(bool favorite);
    // The burst the photo was taken in: the photos of one burst share it. Empty for a photo taken
    // on its own.
    void setBurstIdentifier(std::string identifier);

    // The small picture the grid shows, made by AssetThumbnail from pixels the caller has at hand
    // (a capture's, an import's), kept with the asset when it is saved. Without it the library
    // makes it the first time the grid needs it.
    void setThumbnail(foundation::Bytes jpeg);
    const std::optional<foundation::Bytes>& thumbnail() const { return thumbnail_; }

    // The identifier the asset will have once saved.
    const std::string& placeholderLocalIdentifier() const { return localIdentifier_; }

    // What the library saves.
    const std::vector<PendingResource>& resources() const { return resources_; }
    foundation::Date creationDate() const { return creationDate_; }
    const std::optional<location::Location>& location() const { return location_; }
    bool isFavorite() const { return favorite_; }
    const std::string& burstIdentifier() const { return burstIdentifier_; }
    // Why the request cannot be saved (the first resource it refused), if it cannot.
    const std::optional<std::string>& refusal() const { return refusal_; }

private:
    friend class ChangeSet;
    // Requests are changed only while their block runs.
    void requireOpen() const;

    std::string localIdentifier_;
    std::vector<PendingResource> resources_;
    foundation::Date creationDate_;
    std::optional<location::Location> location_;
    bool favorite_ = false;
    std::string burstIdentifier_;
    std::optional<foundation::Bytes> thumbnail_;
    std::optional<std::string> refusal_;
    std::atomic<bool> sealed_{false};
};

}  // namespace photos
