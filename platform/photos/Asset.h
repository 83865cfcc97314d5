#pragma once
// A photo or video of the library, as it was when fetched.

#include "platform/foundation/Date.h"
#include "platform/location/Location.h"
#include "platform/photos/AssetResource.h"
#include "platform/photos/MediaSubtype.h"
#include "platform/photos/MediaType.h"

#include <optional>
#include <string>
#include <vector>

namespace photos {

class Asset {
public:
    // Unique within the library and stable: a UUID and a suffix, e.g.
    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F/L0/001".
    const std::string& localIdentifier() const { return localIdentifier_; }
    MediaType mediaType() const { return mediaType_; }
    MediaSubtype mediaSubtypes() const { return mediaSubtypes_; }
    foundation::Date creationDate() const { return creationDate_; }
    const std::optional<location::Location>& location() const { return location_; }
    // The still's size in pixels (a video's frame as shown); 0 when it could not be read from the
    // data.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // A video's length in seconds; 0 for a still (and for a movie that could not be read).
    double duration() const { return duration_; }
    bool isFavorite() const { return favorite_; }
    // The burst the photo was taken in, shared by the photos of that burst; empty for a photo
    // taken on its own.
    const std::string& burstIdentifier() const { return burstIdentifier_; }
    // In the order they were added.
    const std::vector<AssetResource>& resources() const { return resources_; }
    // The type of the asset's main file (its photo, video or photo proxy), such as `imaging::type::heic`;
    // empty when it has none.
    std::string uniformTypeIdentifier() const;

    bool operator==(const Asset&) const = default;

private:
    friend class LibraryStore;
    friend class FetchedRows;
    Asset() = default;

    std::string localIdentifier_;
    MediaType mediaType_ = MediaType::unknown;
    MediaSubtype mediaSubtypes_ = MediaSubtype::none;
    foundation::Date creationDate_;
    std::optional<location::Location> location_;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double duration_ = 0;
    bool favorite_ = false;
    std::string burstIdentifier_;
    std::vector<AssetResource> resources_;
};

}  // namespace photos
