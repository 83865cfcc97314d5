/*
 * Turns raw integers into delivery modes, refusing unknown ones.
 */
#include "platform/photos/ImageRequestOptions.h"

namespace photos {

std::optional<ImageRequestDeliveryMode> image_request_delivery_mode::fromRaw(int raw) {
    // Bounds match the enum's values: 2 gives fastFormat, 3 nothing.
    if (raw >= 0 && raw <= 2) return static_cast<ImageRequestDeliveryMode>(raw);
    return std::nullopt;
}

}  // namespace photos
