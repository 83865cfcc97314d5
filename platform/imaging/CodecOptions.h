// Reading the encoding choices of a destination's properties.
#pragma once

#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/PropertyKeys.h"

#include <algorithm>
#include <cmath>

namespace imaging {

// The entry under the key, or a null value; reads nested dictionaries without adding entries.
inline const foundation::Value& entry(const foundation::ValueDictionary& properties, const char* key) {
    static const foundation::Value null;
    const foundation::Value* value = properties.find(key);
    return value ? *value : null;
}

// LossyCompressionQuality as a codec quality from 1 to 100; JPEG and HEIF use 90 by default.
inline int lossyQuality(const foundation::ValueDictionary& properties) {
    const foundation::Value* value = properties.find(property::lossyCompressionQuality);
    const auto quality = value ? value->doubleValue() : std::nullopt;
    if (!quality || !std::isfinite(*quality)) return 90;
    return std::clamp(static_cast<int>(std::lround(*quality * 100)), 1, 100);
}

}  // namespace imaging
