#pragma once
// The role of one file of an asset.

#include <optional>

namespace photos {

enum class ResourceType : int {
    // The asset's still image.
    photo = 1,
    video = 2,
    // Another rendition of the still, such as the RAW file beside a processed photo.
    alternatePhoto = 4,
    // The movie of a Live Photo.
    pairedVideo = 9,
    // A still delivered early, to be replaced by the finished photo later.
    photoProxy = 19,
};

namespace resource_type {
std::optional<ResourceType> fromRaw(int raw);
// A still picture of the asset: its photo, or the proxy delivered before it.
bool isStill(ResourceType type);
}  // namespace resource_type

}  // namespace photos
