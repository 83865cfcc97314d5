/*
 * Picks the type of the first photo or video in stored order; the first photo proxy counts only
 * when there is neither.
 */
#include "platform/photos/Asset.h"

namespace photos {

std::string Asset::uniformTypeIdentifier() const {
    const AssetResource* proxy = nullptr;
    for (const auto& resource : resources_) {
        if (resource.type() == ResourceType::photo || resource.type() == ResourceType::video) {
            return resource.uniformTypeIdentifier();
        }
        if (!proxy && resource.type() == ResourceType::photoProxy) proxy = &resource;
    }
    return proxy ? proxy->uniformTypeIdentifier() : std::string();
}

}  // namespace photos
