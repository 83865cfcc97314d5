// Raw-value conversions of the photo library's small enumerations.
#include "platform/photos/AccessLevel.h"
#include "platform/photos/AuthorizationStatus.h"
#include "platform/photos/MediaType.h"
#include "platform/photos/ResourceType.h"

namespace photos {

// The range check comes first because the cast itself accepts any int: 4 converts, 5 gives
// nothing.
std::optional<AuthorizationStatus> authorization_status::fromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<AuthorizationStatus>(raw);
}

// Zero is refused here, unlike in the authorization and media conversions; only 1 and 2 pass.
std::optional<AccessLevel> access_level::fromRaw(int raw) {
    if (raw < 1 || raw > 2) return std::nullopt;
    return static_cast<AccessLevel>(raw);
}

std::optional<MediaType> media_type::fromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<MediaType>(raw);
}

// The accepted values have gaps, so they are listed instead of range-checked: 4 passes, 3 does
// not.
std::optional<ResourceType> resource_type::fromRaw(int raw) {
    switch (raw) {
    case 1:
    case 2:
    case 4:
    case 9:
    case 19: return static_cast<ResourceType>(raw);
    default: return std::nullopt;
    }
}

bool resource_type::isStill(ResourceType type) {
    return type == ResourceType::photo || type == ResourceType::photoProxy;
}

}  // namespace photos
